/*
 * Moves an upright capsule through the physics world by sweeps, and keeps a kinematic body at the
 * same place. Move first pushes the capsule out of overlaps, then Try goes up, sideways and down,
 * with Sweeper doing the casts and the sliding. The outcome (centre, flags, ground normal) is
 * stored only once an attempt is accepted, and wasGrounded_ carries over to let the next Move step
 * up or snap down. A character standing still skips all this while its surroundings are unchanged.
 */
#include "platform/physics/CharacterMotor.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace rs {

namespace {

// Bounds the work in tight corners; motion left after the last slide is dropped.
constexpr int kMaxSlides = 4;
constexpr int kMaxDepenetrations = 4;
// Shorter motions count as none, which also keeps Slide from dividing by a length near zero.
constexpr float kMinMove = 1e-5f;
// Contacts whose normal points further down than this are ceilings.
constexpr float kCeilingNormalY = -0.1f;
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Side flattens the normals of surfaces that can't be walked on; Down stops at the first walkable
// ground.
enum class PassMode { Side, Down };

// Holds what the casts of one attempt need. Its methods are const and work on positions passed in,
// so the motor's own state stays untouched.
struct Sweeper {
    const PhysicsWorld& world;
    QueryFilter filter;
    float radius;
    float height;
    float skin;
    float cosSlope;
    float stepTopY;  // contacts above this height are never ground, whatever their normal

    struct Result {
        bool hit = false;
        float travel = 0.0f;  // how far to go along the direction, keeping the skin gap
        glm::vec3 normal{0.0f};
        glm::vec3 point{0.0f};
    };

    // Looks one skin width beyond `len`, so that a surface just past the end still keeps its gap.
    // Head on, with len 1, skin 0.02 and a hit at fraction 0.5, travel is 0.51 - 0.02 = 0.49.
    Result Sweep(const glm::vec3& pos, const glm::vec3& dir, float len) const {
        Result r;
        r.travel = len;
        auto hit = world.SweepCapsule(radius, height, pos, pos + dir * (len + skin), filter);
        if (!hit) return r;
        r.hit = true;
        r.normal = hit->normal;
        r.point = hit->point;
        // Back off far enough along the motion to leave the skin gap along the normal.
        float approach = std::max(-glm::dot(dir, r.normal), 0.2f);
        // The floor of 0.2 limits the back-off to five skin widths on grazing hits. A negative
        // travel, down to -skin, backs the capsule off when it starts inside the gap.
        r.travel = std::clamp(hit->fraction * (len + skin) - skin / approach, -skin, len);
        return r;
    }

    // A steep contact on the lower cap may be the edge of a flat top (a stair, a kerb), in
    // front of the capsule when stepping up or behind it when stepping down: the surface
    // just beside the contact, on either side, tells.
    bool EdgeOfWalkableTop(const glm::vec3& capsuleCentre, const glm::vec3& contact, glm::vec3& topNormal) const {
        // The probes lie 0.02 to either side of the contact, along the horizontal line from the
        // capsule's axis. Each ray starts 0.05 above the contact and reaches 0.05 below it; the
        // surface must be walkable and within 0.02 of the contact's height.
        glm::vec3 across(contact.x - capsuleCentre.x, 0.0f, contact.z - capsuleCentre.z);
        float len = glm::length(across);
        // A contact straight below or above the axis gives no direction to probe in.
        if (len < 1e-4f) return false;
        across *= 0.02f / len;
        for (const glm::vec3& side : {across, -across}) {
            auto hit = world.Raycast(contact + side + glm::vec3(0.0f, 0.05f, 0.0f), -kUp, 0.1f, filter);
            if (hit && hit->normal.y >= cosSlope && std::abs(hit->point.y - contact.y) < 0.02f) {
                topNormal = hit->normal;
                return true;
            }
        }
        return false;
    }

    // Moves along `motion`, sliding along each surface met; walkable ground ends a down pass.
    glm::vec3 Slide(glm::vec3 pos, const glm::vec3& motion, PassMode mode, unsigned& flags, glm::vec3& ground,
                    bool* firstHitSteep) const {
        glm::vec3 remaining = motion;
        glm::vec3 prevNormal(0.0f);
        bool havePrev = false;
        for (int i = 0; i < kMaxSlides; ++i) {
            float len = glm::length(remaining);
            if (len < kMinMove) break;
            glm::vec3 dir = remaining / len;
            Result s = Sweep(pos, dir, len);
            if (!s.hit) {
                pos += remaining;
                break;
            }
            pos += dir * s.travel;
            glm::vec3 n = s.normal;
            // The height test keeps the top of an obstacle higher than a step from counting as
            // ground, even where it is level.
            bool withinStep = s.point.y <= stepTopY;
            bool walkable = n.y >= cosSlope && withinStep;
            glm::vec3 groundNormal = n;
            if (!walkable && mode == PassMode::Down && withinStep && n.y > 0.0f)
                walkable = EdgeOfWalkableTop(pos, s.point, groundNormal);
            if (walkable) {
                flags |= CollidedBelow;
                ground = groundNormal;
            } else if (n.y < kCeilingNormalY) {
                flags |= CollidedAbove;
            } else {
                flags |= CollidedSides;
            }
            // Try uses this to learn whether the way down first met something that can't be stood
            // on.
            if (i == 0 && firstHitSteep) *firstHitSteep = !walkable;
            if (mode == PassMode::Down && walkable) break;

            // Walls and slopes too steep to walk are slid along horizontally: pushing into
            // them never lifts the character.
            glm::vec3 slideNormal = n;
            if (mode == PassMode::Side && !walkable) {
                glm::vec3 flat(n.x, 0.0f, n.z);
                if (glm::length(flat) > 1e-3f) slideNormal = glm::normalize(flat);
            }
            // A backward correction does not add to the distance still to go.
            remaining = dir * (len - std::max(s.travel, 0.0f));
            // Removes the part that runs into the surface: (0.6, 0, 0.8) against the normal (-1,
            // 0, 0) leaves (0, 0, 0.8).
            remaining -= slideNormal * glm::dot(remaining, slideNormal);
            // In a corner, follow the crease of the two planes rather than bounce between them.
            if (havePrev && glm::dot(remaining, prevNormal) < 0.0f) {
                glm::vec3 crease = glm::cross(prevNormal, slideNormal);
                float creaseLen = glm::length(crease);
                // Parallel planes have no crease to follow, so the slide ends here.
                if (creaseLen < 1e-4f) break;
                crease /= creaseLen;
                remaining = crease * glm::dot(remaining, crease);
            }
            // Stops once the deflected motion no longer advances along the requested one, so
            // corners can't send the character backwards or make it jitter.
            if (glm::dot(remaining, motion) <= 0.0f) break;
            prevNormal = slideNormal;
            havePrev = true;
        }
        return pos;
    }
};

}  // namespace

// centre_ is the capsule's middle, the given position plus the center offset; the body and the
// sweeps both use it. A position that is not finite becomes the origin.
CharacterMotor::CharacterMotor(PhysicsWorld& world, const CharacterMotorSettings& settings, const glm::vec3& position)
    : world_(&world), worldLife_(world.LifeToken()), settings_(Sanitised(settings)) {
    centre_ = (Finite(position) ? position : glm::vec3(0.0f)) + settings_.center;
    BodyDesc desc;
    desc.shape = ShapeDesc::Capsule(settings_.radius, settings_.height);
    desc.kind = BodyKind::Kinematic;
    desc.layer = settings_.layer;
    desc.tag = settings_.tag;
    desc.user = settings_.user;
    desc.position = centre_;
    body_ = world.AddBody(desc);
}

CharacterMotor::~CharacterMotor() {
    // The world may be destroyed before the motor, so its pointer is used only after WorldAlive().
    if (WorldAlive() && body_.IsValid()) world_->RemoveBody(body_);
}

// Returns a usable copy of the settings. The radius is settled first because the height and skin
// limits derive from it, and the height comes before the step limit for the same reason.
CharacterMotorSettings CharacterMotor::Sanitised(const CharacterMotorSettings& in) const {
    CharacterMotorSettings s = in;
    // The negated comparison also catches NaN, which fails every ordering test.
    if (!(s.radius > 0.0f) || !std::isfinite(s.radius)) {
        Log::Warning("CharacterMotor: radius {} is not positive; using 0.5", s.radius);
        s.radius = 0.5f;
    }
    // The caps alone take up two radii: radius 0.5 with height 0.6 becomes height 1.
    if (!std::isfinite(s.height) || s.height < 2.0f * s.radius) s.height = 2.0f * s.radius;  // a sphere
    if (!(s.skinWidth >= 0.001f) || !std::isfinite(s.skinWidth) || s.skinWidth > 0.5f * s.radius) {
        float fixedSkin = std::clamp(std::isfinite(s.skinWidth) ? s.skinWidth : 0.02f, 0.001f, 0.5f * s.radius);
        Log::Warning("CharacterMotor: skin width {} is outside [0.001, radius/2]; using {}", s.skinWidth, fixedSkin);
        s.skinWidth = fixedSkin;
    }
    if (!std::isfinite(s.stepOffset) || s.stepOffset < 0.0f || s.stepOffset > s.height) {
        float fixedStep = std::isfinite(s.stepOffset) ? std::clamp(s.stepOffset, 0.0f, s.height) : 0.0f;
        Log::Warning("CharacterMotor: step offset {} is outside [0, height]; using {}", s.stepOffset, fixedStep);
        s.stepOffset = fixedStep;
    }
    if (!std::isfinite(s.slopeLimit)) s.slopeLimit = 45.0f;
    s.slopeLimit = std::clamp(s.slopeLimit, 0.0f, 90.0f);
    if (!Finite(s.center)) s.center = glm::vec3(0.0f);
    if (s.layer < 0 || s.layer > 31) {
        Log::Warning("CharacterMotor: layer {} is outside 0-31; using 0", s.layer);
        s.layer = 0;
    }
    return s;
}

void CharacterMotor::SetSettings(const CharacterMotorSettings& settings) {
    // The position is taken under the old settings and the centre rebuilt from it, so a new offset
    // shifts the capsule around the same position.
    glm::vec3 position = Position();
    CharacterMotorSettings old = settings_;
    settings_ = Sanitised(settings);
    centre_ = position + settings_.center;
    resting_ = false;
    if (!WorldAlive() || !body_.IsValid()) return;
    // The shape is replaced only when its size changes; a new center needs just the pose update at
    // the end.
    if (old.radius != settings_.radius || old.height != settings_.height)
        world_->SetShape(body_, ShapeDesc::Capsule(settings_.radius, settings_.height), glm::vec3(1.0f));
    world_->SetLayer(body_, settings_.layer);
    world_->SetTag(body_, settings_.tag);
    world_->SetUser(body_, settings_.user);
    SyncBody();
}

// Triggers and dynamic bodies don't block the character. Its own body is left out because the
// sweeps start inside it.
QueryFilter CharacterMotor::Filter() const {
    QueryFilter f;
    f.layerMask = settings_.collisionMask;
    f.triggers = TriggerQuery::Ignore;
    f.includeDynamic = false;
    f.ignore = body_;
    return f;
}

void CharacterMotor::SyncBody() {
    if (WorldAlive() && body_.IsValid()) world_->SetPose(body_, centre_, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// Teleports without sweeping. Clearing the ground state means the next Move neither steps up nor
// snaps down on the strength of ground at the old place.
void CharacterMotor::SetPosition(const glm::vec3& position) {
    if (!Finite(position)) {
        Log::Warning("CharacterMotor: SetPosition with a position that is not finite ignored");
        return;
    }
    centre_ = position + settings_.center;
    resting_ = false;
    flags_ = CollisionNone;
    wasGrounded_ = false;
    groundNormal_ = kUp;
    lastDisplacement_ = glm::vec3(0.0f);
    SyncBody();
}

void CharacterMotor::Depenetrate() {
    // Something may have moved into the capsule since the last Move (a kinematic body, a
    // teleport); push out along the deepest contact first.
    for (int i = 0; i < kMaxDepenetrations; ++i) {
        // The contacts are queried again after each push, since leaving one collider can change
        // the overlap with others. The extra 1e-3 leaves the capsule clear of the surface rather
        // than touching it.
        auto contacts = world_->CapsulePenetrations(settings_.radius, settings_.height, centre_, Filter());
        if (contacts.empty()) break;
        centre_ += contacts.front().normal * (contacts.front().depth + 1e-3f);
    }
}

// Works out one complete move from centre_ without storing it, so Move can discard the result and
// try again from the same start. The order matters: the lift must come before the sideways pass to
// clear a step, and the down pass then takes the lift back.
CharacterMotor::Attempt CharacterMotor::Try(const glm::vec3& d, bool stepUp) const {
    const CharacterMotorSettings& s = settings_;
    // A standing capsule hovers one skin width up: with centre height 1.02, height 2 and skin 0.02
    // the ground is at 0. A step offset of 0.3 then accepts ground contacts up to 0.3.
    float footY = centre_.y - 0.5f * s.height - s.skinWidth;  // where the ground is when standing
    // The small slack on the cosine lets a slope exactly at the limit count as walkable.
    Sweeper sweeper{*world_, Filter(), s.radius, s.height, s.skinWidth,
                    std::cos(glm::radians(s.slopeLimit)) - 1e-4f, footY + s.stepOffset};
    Attempt a;
    glm::vec3 pos = centre_;

    float rise = std::max(d.y, 0.0f);
    float lift = stepUp ? std::max(0.0f, s.stepOffset - s.skinWidth) : 0.0f;
    if (rise + lift > kMinMove) {
        auto up = sweeper.Sweep(pos, kUp, rise + lift);
        pos.y += std::max(up.travel, 0.0f);
        // Bumping the head during the lift for a step is not reported; only upward motion the
        // caller asked for can set this flag.
        if (up.hit && rise > 0.0f) a.flags |= CollidedAbove;
    }

    pos = sweeper.Slide(pos, glm::vec3(d.x, 0.0f, d.z), PassMode::Side, a.flags, a.groundNormal, nullptr);

    // Measured from the starting centre, so the lift is undone too: after a lift of 0.28 with d.y
    // = -0.1, the down pass covers 0.38.
    float targetY = centre_.y + d.y;
    bool firstSteep = false;
    if (pos.y - targetY > kMinMove)
        pos = sweeper.Slide(pos, glm::vec3(0.0f, targetY - pos.y, 0.0f), PassMode::Down, a.flags, a.groundNormal,
                            &firstSteep);

    // Keep walking characters on the ground over small drops instead of letting them hop off.
    if (!(a.flags & CollidedBelow) && wasGrounded_ && d.y <= 0.0f && s.stepOffset > kMinMove) {
        // The probe reaches one step offset below the end of the move. Finding nothing there, or
        // only a steep surface, leaves the character falling; upward motion skips the probe, so a
        // jump can leave the ground.
        auto snap = sweeper.Sweep(pos, -kUp, s.stepOffset);
        if (snap.hit && snap.normal.y >= sweeper.cosSlope) {
            pos.y -= std::max(snap.travel, 0.0f);
            a.flags |= CollidedBelow;
            a.groundNormal = snap.normal;
        }
    }
    // True only if the steep surface also held the capsule above its target height, meaning that
    // the lift gained height on it.
    a.landedOnSteep = stepUp && firstSteep && pos.y > targetY + kMinMove;
    a.centre = pos;
    return a;
}

// Returns the contact flags of this move. When the displacement is not finite or the world is
// gone, nothing moves and the previous flags are returned.
unsigned CharacterMotor::Move(const glm::vec3& displacement) {
    if (!Finite(displacement)) {
        Log::Warning("CharacterMotor: Move with a displacement that is not finite ignored");
        return flags_;
    }
    if (!WorldAlive()) {
        Log::Warning("CharacterMotor: Move after its physics world was destroyed ignored");
        return flags_;
    }
    bool lateral = glm::length(glm::vec2(displacement.x, displacement.z)) > kMinMove;
    // Covers standing still under a small downward push: with a step offset of 0.3, a drop of 0.1
    // qualifies and 0.5 does not.
    const bool restingMove = !lateral && displacement.y <= 0.0f && -displacement.y <= settings_.stepOffset;
    glm::vec3 lo, hi;
    if (restingMove && resting_) {
        RestBox(lo, hi);
        // The same count of unchanged colliders as when the character came to rest means that its
        // surroundings are as they were, so the earlier flags still hold and no sweeps are needed.
        if (world_->CountUnchangedInBox(lo, hi, Filter(), restClock_) == restCount_) {
            lastDisplacement_ = glm::vec3(0.0f);
            return flags_;
        }
    }
    resting_ = false;
    glm::vec3 start = centre_;
    Depenetrate();
    // Only a grounded character moving sideways is lifted, so one in the air can't climb onto
    // ledges. A step offset no larger than the skin would give no lift.
    bool stepUp = wasGrounded_ && lateral && settings_.stepOffset > settings_.skinWidth;
    Attempt a = Try(displacement, stepUp);
    // Stepping up onto a slope too steep to stand on would let the character climb it.
    if (a.landedOnSteep) a = Try(displacement, false);

    centre_ = a.centre;
    flags_ = a.flags;
    groundNormal_ = (flags_ & CollidedBelow) ? a.groundNormal : kUp;
    wasGrounded_ = IsGrounded();
    // Measured from before Depenetrate, so being pushed out of an overlap counts as movement.
    lastDisplacement_ = centre_ - start;
    SyncBody();
    // Rest begins only after a full move that ended grounded and shifted no axis by more than
    // kMinMove.
    if (restingMove && IsGrounded() && glm::all(glm::lessThanEqual(glm::abs(lastDisplacement_), glm::vec3(kMinMove)))) {
        RestBox(lo, hi);
        restClock_ = world_->ChangeClock();
        restCount_ = world_->CountUnchangedInBox(lo, hi, Filter(), restClock_);
        // A negative count is not accepted as rest, so the next Move sweeps again.
        resting_ = restCount_ >= 0;
    }
    return flags_;
}

// The box must cover whatever could affect a resting move, hence the step offset, two skins and a
// margin. For radius 0.5, height 2, step 0.3 and skin 0.02 it extends 0.89 sideways and 1.39 up
// and down from the centre.
void CharacterMotor::RestBox(glm::vec3& lo, glm::vec3& hi) const {
    const glm::vec3 reach(settings_.radius + settings_.stepOffset + 2.0f * settings_.skinWidth + 0.05f);
    const glm::vec3 half(reach.x, 0.5f * settings_.height + settings_.stepOffset + 2.0f * settings_.skinWidth + 0.05f,
                         reach.z);
    lo = centre_ - half;
    hi = centre_ + half;
}

}  // namespace rs
