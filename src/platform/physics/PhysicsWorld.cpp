/*
 * Runs the physics world on Bullet: it stores bodies, steps the simulation, finds trigger overlaps
 * and answers ray, sphere and capsule queries. Bodies live in reusable slots addressed by index
 * and generation, and each owns its Bullet shape and rigid body. Changes to pose, shape, kind,
 * trigger flag or layer stamp the body from one change clock, which trigger detection and
 * CountUnchangedInBox compare against. Step simulates first, then compares the trigger overlaps
 * with the previous ones and queues Enter and Exit events until they are taken. Queries share one
 * filter, Accept, in place of Bullet's group and mask test.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/engine/Log.h"

namespace rs {

namespace {

// Touching within this distance counts as overlapping; convex contact tests are not exact.
constexpr btScalar kTouchTolerance = btScalar(1e-4);
// Smallest extent a shape is built with: zero-thickness boxes and zero-scaled objects
// still get a valid body.
constexpr float kMinExtent = 1e-4f;
// A ray asked for "infinitely" far is cut here.
constexpr float kMaxRayLength = 1e6f;

btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// Bullet's constructor takes x, y, z, w while glm's takes w first, so the argument order differs
// between the two directions.
btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Bullet expects unit quaternions. A non-finite or nearly zero one becomes the identity, and
// others are scaled: w = 2 with x, y, z = 0 has length 2 and becomes w = 1.
glm::quat SafeRotation(const glm::quat& q) {
    float len = glm::length(q);
    if (!Finite(q) || len < 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return q / len;
}

const char* KindName(BodyKind kind) {
    switch (kind) {
        case BodyKind::Static: return "static";
        case BodyKind::Kinematic: return "kinematic";
        case BodyKind::Dynamic: return "dynamic";
    }
    // Reached only for a value outside the enum.
    return "?";
}

}  // namespace

// Like the other factories, sets the fields its shape type reads and leaves the rest at their
// defaults. Nothing is checked here; BuildShape does that when a body is made.
ShapeDesc ShapeDesc::Box(glm::vec3 size, glm::vec3 center) {
    ShapeDesc s;
    s.type = ShapeType::Box;
    s.size = size;
    s.center = center;
    return s;
}

ShapeDesc ShapeDesc::Sphere(float radius, glm::vec3 center) {
    ShapeDesc s;
    s.type = ShapeType::Sphere;
    s.radius = radius;
    s.center = center;
    return s;
}

// `height` is the total with both caps, since BuildShape takes the radius off each half of it.
ShapeDesc ShapeDesc::Capsule(float radius, float height, glm::vec3 center) {
    ShapeDesc s;
    s.type = ShapeType::Capsule;
    s.radius = radius;
    s.height = height;
    s.center = center;
    return s;
}

ShapeDesc ShapeDesc::Mesh(std::shared_ptr<const TriangleMeshData> mesh) {
    ShapeDesc s;
    s.type = ShapeType::Mesh;
    s.mesh = std::move(mesh);
    return s;
}

struct PhysicsWorld::Impl {
    // A built collision shape with the scaled dimensions the queries need.
    struct Shape {
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btTriangleMesh> triangles;  // referenced by a mesh shape
        ShapeType type = ShapeType::Box;
        btVector3 offset{0, 0, 0};  // scaled centre offset
        // Filled for boxes only; `radius` is filled for spheres and capsules, and a mesh uses
        // neither.
        btVector3 halfExtents{0, 0, 0};
        btScalar radius = 0;
        btScalar halfSegment = 0;  // capsule: half the distance between its cap centres
    };

    struct Body {
        BodyId id;
        // Taken from a counter that only goes up, so unlike a slot index it is not used again
        // after a removal. It also gives the order in which bodies were added, which sorts sphere
        // overlaps and decides which of two triggers plays the trigger.
        std::uint64_t serial = 0;
        BodyKind kind = BodyKind::Static;
        bool trigger = false;
        int layer = 0;
        std::string tag;
        std::uint64_t user = 0;
        float mass = 1.0f;
        bool useGravity = true;
        ShapeDesc shapeDesc;
        glm::vec3 scale{1.0f};
        // Declared before `rb`, which points at the shape, so that the rigid body is destroyed
        // first.
        Shape shape;
        std::unique_ptr<btRigidBody> rb;
        bool moved = false;  // a static body whose pose was set after it was added
        std::uint64_t changed = 0;  // the world's change clock when pose, shape or filter last changed

        // Once a static body has been moved it counts as moving for good, since nothing clears
        // `moved`. That lets a static zone carried by its object meet other static bodies.
        bool Moves() const { return kind != BodyKind::Static || moved; }
    };

    // The slot outlives its body, and the generation goes up each time the slot is filled again.
    // An id kept from an earlier body then no longer matches.
    struct Slot {
        std::uint32_t generation = 0;
        std::unique_ptr<Body> body;
    };

    // An overlap with at least one trigger, keyed by the two bodies' serials (lower first).
    struct Pair {
        std::uint64_t serialA = 0, serialB = 0;
        BodyId trigger, other;
        // Order and equality look at the serials alone. The sort, the binary search and the set
        // differences in ComputeTriggerEvents depend on the two agreeing.
        bool operator<(const Pair& o) const {
            return serialA != o.serialA ? serialA < o.serialA : serialB < o.serialB;
        }
        bool operator==(const Pair& o) const { return serialA == o.serialA && serialB == o.serialB; }
    };

    // The order of these members matters: each is built from those above it, and the world, which
    // uses them all, is destroyed before them.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
    std::uint64_t nextSerial = 1;
    std::size_t count = 0;
    std::vector<Pair> overlaps;  // sorted
    std::vector<Pair> overlapsNow;  // the step's scratch list, kept for its storage
    // Events gather here over any number of steps until TakeTriggerEvents empties the list.
    std::vector<TriggerEvent> pending;
    // A counter, not a time. It starts at 0, so the first change is stamped 1.
    std::uint64_t changeClock = 0;
    std::uint64_t triggerClock = 0;  // changeClock when the trigger overlaps were last computed
    static const std::string kEmpty;

    // Each change gets a stamp of its own, so `changed > since` holds exactly for changes made
    // after the clock was read as `since`.
    void Changed(Body& b) { b.changed = ++changeClock; }

    Impl() {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Static colliders only change their bounds when moved; SetPose refreshes them then.
        world.setForceUpdateAllAabbs(false);
    }

    // The slots are declared after the world and so are destroyed before it. Taking the bodies out
    // here keeps the world from holding pointers to freed ones.
    ~Impl() {
        for (auto& slot : slots)
            if (slot.body) world.removeRigidBody(slot.body->rb.get());
    }

    Body* Get(BodyId id) const {
        // Also turns down ids from an earlier use of the slot. With a body added as 3:1 and
        // removed, and slot 3 filled again as 3:2, the old id 3:1 gives null.
        if (!id.IsValid() || id.index >= slots.size()) return nullptr;
        const Slot& s = slots[id.index];
        if (s.generation != id.generation || !s.body) return nullptr;
        return s.body.get();
    }

    // For calls that change a body: a dead id is worth a warning there. The getters use Get and
    // return a default without logging.
    Body* Need(BodyId id, const char* op) const {
        Body* b = Get(id);
        if (!b) Log::Warning("PhysicsWorld: {} on a body that does not exist (id {}:{})", op, id.index, id.generation);
        return b;
    }

    // AddBody stores the Body in Bullet's user pointer. Query probes have none set, so they give
    // null.
    static Body* Of(const btCollisionObject* obj) {
        return obj ? static_cast<Body*>(obj->getUserPointer()) : nullptr;
    }

    static bool Accept(const Body* b, const QueryFilter& f) {
        if (!b || b->id == f.ignore) return false;
        // The shift relies on the layer being 0 to 31, which AddBody and SetLayer enforce. A body
        // on layer 3 has bit 8, so a mask of 7 leaves it out.
        if (!(f.layerMask & (1u << b->layer))) return false;
        if (b->trigger && f.triggers == TriggerQuery::Ignore) return false;
        if (b->kind == BodyKind::Dynamic && !f.includeDynamic) return false;
        return true;
    }

    // Whether a world point lies inside a convex body: rays starting there pass through it.
    static bool Contains(const Body& b, const btVector3& worldPoint) {
        // The Bullet body's origin is the centre of the shape, since BodyTransform has added the
        // offset, so the tests below can measure from zero.
        btVector3 p = b.rb->getWorldTransform().invXform(worldPoint);
        const Shape& s = b.shape;
        switch (s.type) {
            case ShapeType::Box:
                return std::abs(p.x()) <= s.halfExtents.x() && std::abs(p.y()) <= s.halfExtents.y() &&
                       std::abs(p.z()) <= s.halfExtents.z();
            case ShapeType::Sphere: return p.length2() <= s.radius * s.radius;
            case ShapeType::Capsule: {
                // The nearest point on the capsule's inner segment. With a half segment and radius
                // of 0.5, the point (0, 0.9, 0) clamps to y = 0.5 and lies 0.4 away, so it is
                // inside.
                btScalar y = std::clamp(p.y(), -s.halfSegment, s.halfSegment);
                return (p - btVector3(0, y, 0)).length2() <= s.radius * s.radius;
            }
            // A triangle mesh is a surface with no inside, so rays may start anywhere around it.
            case ShapeType::Mesh: return false;
        }
        return false;
    }

    // Returns false with the reason in `why`. `out` may be partly filled by then, so callers build
    // into a fresh Shape and drop it on failure.
    static bool BuildShape(const ShapeDesc& d, glm::vec3 scale, Shape& out, std::string& why) {
        if (!Finite(d.center) || !Finite(d.size) || !std::isfinite(d.radius) || !std::isfinite(d.height) ||
            !Finite(scale)) {
            why = "a dimension is not a finite number";
            return false;
        }
        glm::vec3 absScale = glm::max(glm::abs(scale), glm::vec3(kMinExtent));
        out.type = d.type;
        // The offset keeps the sign of the scale while the sizes use its absolute value: a centre
        // of (1, 0, 0) at scale -2 goes to (-2, 0, 0), yet the shape itself keeps positive
        // extents.
        out.offset = ToBt(d.center * scale);
        switch (d.type) {
            case ShapeType::Box: {
                // A side of 2 at scale 3 gives a half extent of 3. The lower bound is applied
                // again because the size itself may be zero.
                glm::vec3 half = glm::max(glm::abs(d.size) * absScale * 0.5f, glm::vec3(kMinExtent));
                out.halfExtents = ToBt(half);
                out.shape = std::make_unique<btBoxShape>(out.halfExtents);
                return true;
            }
            case ShapeType::Sphere: {
                if (d.radius <= 0.0f) {
                    why = fmt::format("sphere radius {} is not positive", d.radius);
                    return false;
                }
                // A sphere cannot be stretched along one axis, so the largest scale counts: radius
                // 0.5 at scale (1, 2, 3) becomes 1.5.
                out.radius = d.radius * std::max({absScale.x, absScale.y, absScale.z});
                out.shape = std::make_unique<btSphereShape>(out.radius);
                return true;
            }
            case ShapeType::Capsule: {
                if (d.radius <= 0.0f) {
                    why = fmt::format("capsule radius {} is not positive", d.radius);
                    return false;
                }
                out.radius = d.radius * std::max(absScale.x, absScale.z);
                btScalar height = std::max(0.0f, d.height) * absScale.y;
                // Radius 0.5 and height 2 at scale 1 give 1 - 0.5 = 0.5, a segment of length 1
                // between the cap centres. A height below the diameter gives 0, and the capsule is
                // then a sphere.
                out.halfSegment = std::max(btScalar(0), height * btScalar(0.5) - out.radius);
                out.shape = std::make_unique<btCapsuleShape>(out.radius, out.halfSegment * 2);
                return true;
            }
            case ShapeType::Mesh: {
                if (!d.mesh || d.mesh->indices.empty()) {
                    why = "the triangle mesh is empty";
                    return false;
                }
                const auto& v = d.mesh->vertices;
                const auto& idx = d.mesh->indices;
                if (idx.size() % 3 != 0) {
                    why = fmt::format("the triangle mesh has {} indices, not a multiple of 3", idx.size());
                    return false;
                }
                auto tris = std::make_unique<btTriangleMesh>(true, false);
                for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
                    // One index out of range rejects the whole mesh, whereas a degenerate triangle
                    // is merely left out.
                    if (idx[i] >= v.size() || idx[i + 1] >= v.size() || idx[i + 2] >= v.size()) {
                        why = fmt::format("triangle {} indexes past the {} vertices", i / 3, v.size());
                        return false;
                    }
                    btVector3 a = ToBt(v[idx[i]] * scale), b = ToBt(v[idx[i + 1]] * scale),
                              c = ToBt(v[idx[i + 2]] * scale);
                    // The cross product is twice the triangle's area long, so after scaling an
                    // area below 5e-7 is dropped. Such a triangle has no dependable normal.
                    if ((b - a).cross(c - a).length2() < btScalar(1e-12)) continue;  // degenerate
                    tris->addTriangle(a, b, c, false);
                }
                if (tris->getNumTriangles() == 0) {
                    why = "every triangle of the mesh is degenerate";
                    return false;
                }
                // The shape keeps the raw pointer to `tris`. Moving the owning pointer on the next
                // line does not move the object, so that pointer stays valid.
                out.shape = std::make_unique<btBvhTriangleMeshShape>(tris.get(), true);
                out.triangles = std::move(tris);
                return true;
            }
        }
        why = "unknown shape type";
        return false;
    }

    // Places the Bullet body at the shape's centre, where Bullet expects the origin. The offset
    // turns with the object: (0, 1, 0) under a quarter turn about Z puts the centre at (-1, 0, 0)
    // from the position. Position() undoes this.
    btTransform BodyTransform(const Body& b, const glm::vec3& position, const glm::quat& rotation) const {
        btTransform t(ToBt(rotation), ToBt(position));
        return t * btTransform(btQuaternion::getIdentity(), b.shape.offset);
    }

    // Kind, trigger flag, mass and gravity are applied while the body is out of the world,
    // because its broadphase group depends on them.
    void Insert(Body& b) {
        Changed(b);
        btRigidBody* rb = b.rb.get();
        // A body put back in still carries the flags of its former kind, so these are cleared
        // before the new ones are added.
        int flags = rb->getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
        int group = btBroadphaseProxy::DefaultFilter;
        int mask = btBroadphaseProxy::DefaultFilter | btBroadphaseProxy::StaticFilter |
                   btBroadphaseProxy::KinematicFilter;
        switch (b.kind) {
            case BodyKind::Static:
                flags |= btCollisionObject::CF_STATIC_OBJECT;
                rb->setMassProps(0, btVector3(0, 0, 0));
                group = btBroadphaseProxy::StaticFilter;
                // Static and kinematic bodies pair with the default group alone, which is that of
                // solid dynamic bodies, so no pairs are kept between bodies the simulation cannot
                // push.
                mask = btBroadphaseProxy::DefaultFilter;
                break;
            case BodyKind::Kinematic:
                flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
                rb->setMassProps(0, btVector3(0, 0, 0));
                group = btBroadphaseProxy::KinematicFilter;
                mask = btBroadphaseProxy::DefaultFilter;
                break;
            case BodyKind::Dynamic: {
                btVector3 inertia(0, 0, 0);
                b.shape.shape->calculateLocalInertia(b.mass, inertia);
                rb->setMassProps(b.mass, inertia);
                // Continuous collision keeps small fast bodies from tunnelling through thin floors.
                btVector3 mn, mx;
                b.shape.shape->getAabb(btTransform::getIdentity(), mn, mx);
                btVector3 ext = mx - mn;
                btScalar smallest = std::min({ext.x(), ext.y(), ext.z()});
                // For a cube of side 1 the sweep starts when a step would move it more than 0.5,
                // and it uses a sphere of radius 0.4, which fits inside the body.
                rb->setCcdMotionThreshold(smallest * btScalar(0.5));
                rb->setCcdSweptSphereRadius(smallest * btScalar(0.4));
                break;
            }
        }
        if (b.trigger) {
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            // Trigger overlaps come from contact tests after each step; no broadphase pairs needed.
            group = btBroadphaseProxy::SensorTrigger;
            // With an empty mask the solver does not see the trigger. Queries still find it, since
            // their callbacks replace the group and mask test with their own.
            mask = 0;
        }
        // Has to follow setMassProps, which itself sets or clears the static flag according to the
        // mass. A kinematic body, with mass 0, would otherwise be left marked static.
        rb->setCollisionFlags(flags);
        rb->updateInertiaTensor();
        // Set before addRigidBody, which gives the world's gravity to a dynamic body that lacks
        // this flag.
        rb->setFlags(b.useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
        // A kinematic body must not fall asleep, or Bullet would stop deriving its velocity from
        // its poses. The forced setter is needed because the plain one does not leave
        // DISABLE_DEACTIVATION, so a body turned dynamic could not sleep again.
        if (b.kind == BodyKind::Kinematic)
            rb->forceActivationState(DISABLE_DEACTIVATION);
        else
            rb->forceActivationState(ACTIVE_TAG);
        world.addRigidBody(rb, group, mask);
        if (b.kind == BodyKind::Dynamic) {
            rb->setGravity(b.useGravity ? world.getGravity() : btVector3(0, 0, 0));
            rb->activate(true);
        }
    }

    // For changes Bullet reads when a body is added: kind, trigger flag and mass. Neighbours are
    // woken on both sides of the change, as they may have been resting on a body that no longer
    // holds them.
    void Reinsert(Body& b) {
        WakeAround(*b.rb);
        world.removeRigidBody(b.rb.get());
        Insert(b);
        WakeAround(*b.rb);
    }

    // Sleeping dynamic bodies do not notice a collider moving or vanishing under them.
    void WakeAround(const btCollisionObject& obj) {
        struct Waker : btBroadphaseAabbCallback {
            const btCollisionObject* self;
            bool process(const btBroadphaseProxy* proxy) override {
                auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
                // Static and kinematic bodies are passed over, since waking has a use only for
                // bodies the simulation moves.
                if (o != self && !o->isStaticOrKinematicObject()) o->activate(true);
                return true;
            }
        } waker;
        waker.self = &obj;
        btVector3 mn, mx;
        obj.getCollisionShape()->getAabb(obj.getWorldTransform(), mn, mx);
        // The margin reaches bodies that rest on the object with a small gap between their bounds.
        btVector3 margin(0.05f, 0.05f, 0.05f);
        broadphase.aabbTest(mn - margin, mx + margin, waker);
    }

    // A removed body's overlaps end without Exit events, and its queued events are dropped too.
    // Code that counts bodies in a zone has to allow for that.
    void ForgetOverlaps(BodyId id) {
        std::erase_if(overlaps, [&](const Pair& p) { return p.trigger == id || p.other == id; });
        std::erase_if(pending, [&](const TriggerEvent& e) { return e.trigger == id || e.other == id; });
    }

    // Every body touching `obj`, through one contact test.
    template <class Fn>
    void ForEachTouching(btCollisionObject* obj, const QueryFilter& filter, Fn&& fn) {
        // `fn` is called once for each contact point, so one body can come up several times and
        // callers deal with the repeats. The distance is signed, negative when the shapes
        // penetrate, and each caller sets its own limit.
        struct Callback : btCollisionWorld::ContactResultCallback {
            const btCollisionObject* self;
            const QueryFilter* filter;
            std::remove_reference_t<Fn>* fn;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                return o != self && Accept(Of(o), *filter);
            }
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                     const btCollisionObjectWrapper* w1, int, int) override {
                bool selfIsA = w0->getCollisionObject() == self;
                const btCollisionObject* other = selfIsA ? w1->getCollisionObject() : w0->getCollisionObject();
                // The normal on B points towards A; turn it to point towards the tested object.
                btVector3 n = selfIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
                (*fn)(Of(other), cp.getDistance(), n);
                return 0;
            }
        } cb;
        cb.self = obj;
        cb.filter = &filter;
        cb.fn = &fn;
        world.contactTest(obj, cb);
    }

    // Gives the same pair whichever of two triggers is being tested. For triggers with serials 4
    // and 7, both tests yield the key (4, 7) with 4 as the trigger, so the duplicate can be
    // removed later.
    static Pair PairOf(const Body& t, const Body& other) {
        Pair p;
        // Of two triggers, the one added first plays the trigger.
        bool otherPlaysTrigger = other.trigger && other.serial < t.serial;
        p.trigger = otherPlaysTrigger ? other.id : t.id;
        p.other = otherPlaysTrigger ? t.id : other.id;
        p.serialA = std::min(t.serial, other.serial);
        p.serialB = std::max(t.serial, other.serial);
        return p;
    }

    // A body the simulation may have moved, or one posed, reshaped or refiltered since `since`.
    static bool ChangedSince(const Body& b, std::uint64_t since) {
        return b.kind == BodyKind::Dynamic || b.changed > since;
    }

    // Overlaps of every trigger with what moves. A pair neither of whose bodies changed since
    // the last step keeps its last answer without a narrow phase: a car waiting in a zone
    // costs nothing while it waits.
    void ComputeTriggerEvents() {
        // The callback adds to the same list through `impl->overlapsNow`; `now` is just a shorter
        // name for it.
        std::vector<Pair>& now = overlapsNow;
        now.clear();
        const std::uint64_t since = triggerClock;
        struct Callback : btCollisionWorld::ContactResultCallback {
            Impl* impl;
            Body* t;
            std::uint64_t since;
            bool tChanged;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                const Body* b = Of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
                if (!b || b == t || b->id == t->id) return false;
                // Two bodies that never move never trigger each other.
                if (!t->Moves() && !b->Moves()) return false;
                // Stands in for the narrow phase: the old answer is copied over and Bullet is told
                // not to test the pair. The binary search works because `overlaps` is kept sorted.
                if (!tChanged && !ChangedSince(*b, since)) {
                    const Pair p = PairOf(*t, *b);
                    if (std::binary_search(impl->overlaps.begin(), impl->overlaps.end(), p)) impl->overlapsNow.push_back(p);
                    return false;
                }
                return true;
            }
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                     const btCollisionObjectWrapper* w1, int, int) override {
                const btCollisionObject* other =
                    w0->getCollisionObject() == t->rb.get() ? w1->getCollisionObject() : w0->getCollisionObject();
                // Triggers need a real overlap: a zone resting on a floor is not inside it.
                const Body* b = Of(other);
                // Counts from a depth of 0.0001. A pair is added once for each contact point, and
                // the repeats go after the sort.
                if (b && cp.getDistance() <= -kTouchTolerance) impl->overlapsNow.push_back(PairOf(*t, *b));
                return 0;
            }
        } cb;
        cb.impl = this;
        cb.since = since;
        for (auto& slot : slots) {
            Body* t = slot.body.get();
            if (!t || !t->trigger) continue;
            cb.t = t;
            cb.tChanged = ChangedSince(*t, since);
            world.contactTest(t->rb.get(), cb);
        }
        // Taken after the tests, so later changes get a higher stamp and are tested again in the
        // next step.
        triggerClock = changeClock;
        // Sorting brings duplicates together for std::unique and is required by the set
        // differences below.
        std::sort(now.begin(), now.end());
        now.erase(std::unique(now.begin(), now.end()), now.end());

        if (now == overlaps) return;
        std::vector<Pair> entered, exited;
        // With the pairs {A, B} before and {B, C} now, C has entered and A has exited, while B
        // causes no event. Enter events are queued ahead of the step's Exit events.
        std::set_difference(now.begin(), now.end(), overlaps.begin(), overlaps.end(), std::back_inserter(entered));
        std::set_difference(overlaps.begin(), overlaps.end(), now.begin(), now.end(), std::back_inserter(exited));
        auto event = [&](const Pair& p, TriggerEvent::Type type) { pending.push_back({type, p.trigger, p.other}); };
        for (const Pair& p : entered) event(p, TriggerEvent::Type::Enter);
        for (const Pair& p : exited) event(p, TriggerEvent::Type::Exit);
        // Makes the new list the current one and leaves the old storage to be reused in the next
        // step.
        overlaps.swap(now);
    }

    // Checks a ray and turns it into end points. `length` is also an output: an infinite one is
    // cut to the maximum here, and callers must use the changed value to turn a hit fraction into
    // a distance.
    bool RayInput(const glm::vec3& origin, const glm::vec3& direction, float& length, btVector3& from,
                  btVector3& to) const {
        if (!Finite(origin) || !Finite(direction) || std::isnan(length)) {
            Log::Warning("PhysicsWorld: ray cast with a value that is not a finite number; no hit");
            return false;
        }
        float dirLen = glm::length(direction);
        if (dirLen < 1e-8f) {
            Log::Warning("PhysicsWorld: ray cast with a zero direction; no hit");
            return false;
        }
        // A ray of no length misses without a warning, unlike the bad values above.
        if (length <= 0.0f) return false;
        length = std::min(length, kMaxRayLength);
        from = ToBt(origin);
        // The direction need not be a unit vector: (0, 0, 2) with length 5 ends 5 units along Z.
        to = ToBt(origin + direction / dirLen * length);
        return true;
    }

    // Boxes, spheres and capsules are intersected exactly here, which is both faster and more
    // precise than Bullet's general convex cast; triangle meshes go through Bullet.
    struct RayCallback : btCollisionWorld::RayResultCallback {
        btVector3 from, to;
        const QueryFilter* filter = nullptr;
        bool all = false;
        struct Hit {
            const btCollisionObject* obj;
            btScalar fraction;
            btVector3 normal;
        };
        // Mutable because hits on primitives are recorded inside needsCollision, which Bullet
        // declares const.
        mutable std::vector<Hit> hits;  // every hit when `all`
        mutable btScalar best = 1;
        mutable Hit nearest{nullptr, 1, btVector3(0, 0, 0)};  // otherwise only the nearest

        void Record(const btCollisionObject* obj, btScalar fraction, const btVector3& normal) const {
            if (all) {
                hits.push_back({obj, fraction, normal});
            } else if (fraction < best) {
                best = fraction;
                nearest = {obj, fraction, normal};
            }
        }

        // Does more than filter: primitives are intersected here and false is returned so that
        // Bullet does not test them again. For a mesh it returns true, and the hits arrive through
        // addSingleResult.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const Body* b = Of(obj);
            if (!Accept(b, *filter) || Contains(*b, from)) return false;
            if (b->shape.type == ShapeType::Mesh) return true;
            // The ray is taken into the body's frame; the transposed basis is the inverse
            // rotation. Rigid transforms keep lengths, so the fraction found there holds for the
            // world ray as it is.
            const btTransform& t = obj->getWorldTransform();
            btScalar fraction;
            btVector3 localNormal;
            if (IntersectPrimitive(b->shape, t.invXform(from), t.getBasis().transpose() * (to - from), fraction,
                                   localNormal))
                Record(obj, fraction, (t.getBasis() * localNormal).normalized());
            return false;
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                             : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            if (n.length2() > btScalar(1e-12)) n.normalize();
            Record(r.m_collisionObject, r.m_hitFraction, n);
            // When only the nearest hit is wanted, this lets Bullet discard triangles beyond the
            // best one so far. With `all` the fraction stays at 1, so nothing on the ray is cut
            // off.
            if (!all) m_closestHitFraction = best;
            return m_closestHitFraction;
        }
    };

    // Ray p + t*d, t in [0, 1], against a primitive in its own frame; the origin is outside.
    static bool IntersectPrimitive(const Shape& s, const btVector3& p, const btVector3& d, btScalar& t,
                                   btVector3& normal) {
        switch (s.type) {
            case ShapeType::Box: {
                // Clips the ray against the three pairs of faces: tMin is the latest entry and
                // tMax the earliest exit. With half extent 1, p.x = -3 and d.x = 4, it enters at
                // (-1 + 3) / 4 = 0.5 and leaves at 1, so the hit is at 0.5 with normal -X.
                btScalar tMin = 0, tMax = 1;
                int axis = -1;
                for (int i = 0; i < 3; ++i) {
                    btScalar h = s.halfExtents[i];
                    // The ray runs parallel to these faces, so dividing would be meaningless. It
                    // misses unless it already lies between them.
                    if (std::abs(d[i]) < btScalar(1e-12)) {
                        if (p[i] < -h || p[i] > h) return false;
                        continue;
                    }
                    btScalar t0 = (-h - p[i]) / d[i], t1 = (h - p[i]) / d[i];
                    if (t0 > t1) std::swap(t0, t1);
                    if (t0 > tMin) {
                        tMin = t0;
                        axis = i;
                    }
                    tMax = std::min(tMax, t1);
                    if (tMin > tMax) return false;
                }
                // No face is crossed after the start of the ray, so there is no entry point and no
                // normal to report.
                if (axis < 0) return false;
                t = tMin;
                normal = btVector3(0, 0, 0);
                // The face entered looks back against the ray.
                normal[axis] = d[axis] > 0 ? -1 : 1;
                return true;
            }
            case ShapeType::Sphere: return IntersectSphere(p, d, btVector3(0, 0, 0), s.radius, t, normal);
            case ShapeType::Capsule: {
                bool hit = false;
                // Above any valid fraction, so the first real hit replaces it. The side and both
                // caps compete, and the smallest fraction wins.
                btScalar bestT = 2;
                btVector3 bestN;
                // The side: an infinite cylinder about Y, kept where it lies between the caps.
                btScalar a = d.x() * d.x() + d.z() * d.z();
                // A ray along the capsule's axis cannot meet the side from outside, so only the
                // caps are left to test.
                if (a > btScalar(1e-12)) {
                    btScalar b = p.x() * d.x() + p.z() * d.z();
                    btScalar c = p.x() * p.x() + p.z() * p.z() - s.radius * s.radius;
                    btScalar disc = b * b - a * c;
                    if (disc >= 0) {
                        // The nearer root of a*t*t + 2*b*t + c. For radius 0.5, p = (-2, 0, 0) and
                        // d = (4, 0, 0): a = 16, b = -8, c = 3.75, the discriminant is 4, and t =
                        // (8 - 2) / 16 = 0.375, which is x = -0.5.
                        btScalar tc = (-b - std::sqrt(disc)) / a;
                        btScalar y = p.y() + tc * d.y();
                        if (tc >= 0 && tc <= 1 && std::abs(y) <= s.halfSegment) {
                            bestT = tc;
                            btVector3 q = p + d * tc;
                            // The point lies on the cylinder, so dividing by the radius gives a
                            // unit normal without a square root.
                            bestN = btVector3(q.x(), 0, q.z()) / s.radius;
                            hit = true;
                        }
                    }
                }
                // Whole spheres are tested although just their outer halves belong to the surface.
                // The inner halves lie within the capsule, so a ray from outside has met the real
                // surface at a smaller fraction first.
                for (btScalar cy : {s.halfSegment, -s.halfSegment}) {
                    btScalar tc;
                    btVector3 n;
                    if (IntersectSphere(p, d, btVector3(0, cy, 0), s.radius, tc, n) && tc < bestT) {
                        bestT = tc;
                        bestN = n;
                        hit = true;
                    }
                }
                if (!hit) return false;
                t = bestT;
                normal = bestN;
                return true;
            }
            case ShapeType::Mesh: return false;
        }
        return false;
    }

    static bool IntersectSphere(const btVector3& p, const btVector3& d, const btVector3& c, btScalar r, btScalar& t,
                                btVector3& normal) {
        btVector3 m = p - c;
        btScalar a = d.length2();
        // A ray with almost no length would lead to a division by zero below.
        if (a < btScalar(1e-12)) return false;
        btScalar b = m.dot(d);
        btScalar cc = m.length2() - r * r;
        btScalar disc = b * b - a * cc;
        if (disc < 0) return false;
        // The smaller root is the entry point; a negative one means the sphere is behind the
        // start. With radius 1, p = (-3, 0, 0) and d = (4, 0, 0), it is (12 - 4) / 16 = 0.5, at x
        // = -1.
        btScalar tc = (-b - std::sqrt(disc)) / a;
        if (tc < 0 || tc > 1) return false;
        t = tc;
        normal = (m + d * tc) / r;
        return true;
    }

    // The nearest hit, without allocating.
    bool Nearest(const glm::vec3& origin, const glm::vec3& direction, float length, const QueryFilter& filter,
                 RayHit& out) const {
        btVector3 from, to;
        if (!RayInput(origin, direction, length, from, to)) return false;
        RayCallback cb;
        cb.from = from;
        cb.to = to;
        cb.filter = &filter;
        // Triangles seen from behind are ignored, so a ray can leave a closed mesh it started in.
        cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
        world.rayTest(from, to, cb);
        const Body* b = Of(cb.nearest.obj);
        // Nothing was recorded. `out` is left alone, and Physics::RaycastCollider counts on that
        // to tell a miss from a hit on a bare body.
        if (!b) return false;
        out.body = b->id;
        out.user = b->user;
        out.point = ToGlm(from.lerp(to, cb.nearest.fraction));
        out.normal = ToGlm(cb.nearest.normal);
        // `length` has been cut by RayInput, so this stays finite for an infinite ray.
        out.distance = cb.nearest.fraction * length;
        return true;
    }

    std::vector<RayHit> Ray(const glm::vec3& origin, const glm::vec3& direction, float length,
                                const QueryFilter& filter, bool all) const {
        if (!all) {
            RayHit hit;
            if (!Nearest(origin, direction, length, filter, hit)) return {};
            return {hit};
        }
        btVector3 from, to;
        if (!RayInput(origin, direction, length, from, to)) return {};
        RayCallback cb;
        cb.from = from;
        cb.to = to;
        cb.filter = &filter;
        cb.all = all;
        cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
        world.rayTest(from, to, cb);

        std::vector<RayHit> out;
        for (const auto& h : cb.hits) {
            const Body* b = Of(h.obj);
            if (!b) continue;
            RayHit hit;
            hit.body = b->id;
            hit.user = b->user;
            hit.point = ToGlm(from.lerp(to, h.fraction));
            hit.normal = ToGlm(h.normal);
            hit.distance = h.fraction * length;
            // A primitive records at most one hit, but a mesh can record one for each triangle
            // crossed. The nearest for each body is kept.
            auto same = std::find_if(out.begin(), out.end(), [&](const RayHit& o) { return o.body == hit.body; });
            if (same == out.end())
                out.push_back(hit);
            else if (hit.distance < same->distance)
                *same = hit;
        }
        std::sort(out.begin(), out.end(), [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
        return out;
    }
};

const std::string PhysicsWorld::Impl::kEmpty;

// The value in `life_` has no meaning; weak pointers taken from it expire when the world goes,
// which tells their holders not to use it.
PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()), life_(std::make_shared<const int>(0)) {}

// Defined here because destroying the unique_ptr needs the complete Impl type.
PhysicsWorld::~PhysicsWorld() = default;

// Returns an invalid id if the shape cannot be built; other bad values are corrected. The shape is
// built before a slot is taken, so a failed call leaves the world untouched.
BodyId PhysicsWorld::AddBody(const BodyDesc& desc) {
    auto body = std::make_unique<Impl::Body>();
    Impl::Body& b = *body;
    b.kind = desc.kind;
    b.trigger = desc.trigger;
    b.layer = desc.layer;
    b.tag = desc.tag;
    b.user = desc.user;
    b.mass = desc.mass;
    b.useGravity = desc.useGravity;
    b.shapeDesc = desc.shape;
    b.scale = desc.scale;

    std::string why;
    if (!Impl::BuildShape(desc.shape, desc.scale, b.shape, why)) {
        Log::Error("PhysicsWorld: cannot add a body tagged \"{}\": {}", desc.tag, why);
        return {};
    }
    if (b.layer < 0 || b.layer > 31) {
        Log::Warning("PhysicsWorld: layer {} is outside 0-31; the body goes on layer 0", b.layer);
        b.layer = 0;
    }
    if (b.kind == BodyKind::Dynamic && desc.shape.type == ShapeType::Mesh) {
        Log::Warning("PhysicsWorld: a triangle mesh cannot be simulated; the body tagged \"{}\" is kinematic",
                     desc.tag);
        b.kind = BodyKind::Kinematic;
    }
    // Written as a negated comparison so that NaN is caught as well. Other kinds are corrected
    // without a warning, as their mass matters only if they turn dynamic later.
    if (!(b.mass > 0.0f) || !std::isfinite(b.mass)) {
        if (b.kind == BodyKind::Dynamic) Log::Warning("PhysicsWorld: mass {} is not positive; using 1", b.mass);
        b.mass = 1.0f;
    }
    glm::vec3 position = Finite(desc.position) ? desc.position : glm::vec3(0.0f);
    if (!Finite(desc.position)) Log::Warning("PhysicsWorld: body position is not finite; placed at the origin");

    // Created with mass 0 and no motion state. Insert sets the real mass and flags, and poses are
    // read straight from the body.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, b.shape.shape.get());
    b.rb = std::make_unique<btRigidBody>(info);
    btTransform t = impl_->BodyTransform(b, position, SafeRotation(desc.rotation));
    b.rb->setWorldTransform(t);
    // Both poses start equal; otherwise a kinematic body's first step would derive a velocity from
    // a jump out of the origin.
    b.rb->setInterpolationWorldTransform(t);

    std::uint32_t index;
    if (!impl_->freeSlots.empty()) {
        index = impl_->freeSlots.back();
        impl_->freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(impl_->slots.size());
        impl_->slots.emplace_back();
    }
    Impl::Slot& slot = impl_->slots[index];
    // Skips 0 when the counter wraps, so 0xFFFFFFFF is followed by 1 and a fresh slot starts at 1.
    // No live body has generation 0.
    slot.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
    b.id = {index, slot.generation};
    b.serial = impl_->nextSerial++;
    // The Body sits behind a unique_ptr, so its address holds when it is moved into the slot and
    // when the slot vector grows.
    b.rb->setUserPointer(&b);
    b.rb->setUserIndex(static_cast<int>(index));
    slot.body = std::move(body);
    ++impl_->count;
    impl_->Insert(b);
    impl_->WakeAround(*b.rb);
    return b.id;
}

void PhysicsWorld::RemoveBody(BodyId id) {
    Impl::Body* b = impl_->Need(id, "RemoveBody");
    if (!b) return;
    // Done while the body still has its bounds, so sleepers resting on it wake and can fall.
    impl_->WakeAround(*b->rb);
    impl_->world.removeRigidBody(b->rb.get());
    impl_->ForgetOverlaps(id);
    Impl::Slot& slot = impl_->slots[id.index];
    slot.body.reset();
    // The generation is not raised until the slot is filled again. Until then old ids fail because
    // the slot is empty.
    impl_->freeSlots.push_back(id.index);
    --impl_->count;
}

bool PhysicsWorld::IsAlive(BodyId id) const { return impl_->Get(id) != nullptr; }

std::size_t PhysicsWorld::BodyCount() const { return impl_->count; }

void PhysicsWorld::SetPose(BodyId id, const glm::vec3& position, const glm::quat& rotation) {
    Impl::Body* b = impl_->Need(id, "SetPose");
    if (!b) return;
    if (!Finite(position)) {
        Log::Warning("PhysicsWorld: SetPose with a position that is not finite; the body stays where it is");
        return;
    }
    // A bad rotation is replaced by the identity, while a bad position above refuses the whole
    // call.
    btTransform t = impl_->BodyTransform(*b, position, SafeRotation(rotation));
    btRigidBody* rb = b->rb.get();
    if (b->kind == BodyKind::Static && !(t == rb->getWorldTransform())) b->moved = true;
    // Wakes sleepers at the old place, and the call at the end does the same at the new one.
    if (b->kind != BodyKind::Kinematic) impl_->WakeAround(*rb);
    rb->setWorldTransform(t);
    // A kinematic body keeps its last stepped pose as the interpolation pose, from which the
    // next step derives the velocity it pushes dynamic bodies with.
    if (b->kind != BodyKind::Kinematic) rb->setInterpolationWorldTransform(t);
    if (b->kind == BodyKind::Dynamic) rb->activate(true);
    // Queries made before the next step find bodies through these bounds, so they have to follow
    // the pose at once.
    impl_->world.updateSingleAabb(rb);
    impl_->Changed(*b);
    if (b->kind != BodyKind::Kinematic) impl_->WakeAround(*rb);
}

glm::vec3 PhysicsWorld::Position(BodyId id) const {
    Impl::Body* b = impl_->Get(id);
    if (!b) return glm::vec3(0.0f);
    const btTransform& t = b->rb->getWorldTransform();
    // Takes the turned offset off again, so the result is the object's position and not the
    // shape's centre.
    return ToGlm(t.getOrigin() - t.getBasis() * b->shape.offset);
}

glm::quat PhysicsWorld::Rotation(BodyId id) const {
    Impl::Body* b = impl_->Get(id);
    if (!b) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return ToGlm(b->rb->getWorldTransform().getRotation());
}

bool PhysicsWorld::SetShape(BodyId id, const ShapeDesc& shape, const glm::vec3& scale) {
    Impl::Body* b = impl_->Need(id, "SetShape");
    if (!b) return false;
    // Built apart from the current shape, so a failure leaves the body as it was.
    Impl::Shape built;
    std::string why;
    if (!Impl::BuildShape(shape, scale, built, why)) {
        Log::Error("PhysicsWorld: cannot change the shape of the body tagged \"{}\": {}; it keeps its old shape",
                   b->tag, why);
        return false;
    }
    if (shape.type == ShapeType::Mesh && b->kind == BodyKind::Dynamic) {
        Log::Warning("PhysicsWorld: a triangle mesh cannot be simulated; the body tagged \"{}\" is kinematic", b->tag);
        b->kind = BodyKind::Kinematic;
    }
    // Has to be read before the shape is replaced, because Position subtracts the offset of the
    // current shape.
    glm::vec3 position = Position(id);
    glm::quat rotation = Rotation(id);
    // The next line frees the old shape, so the body leaves the world first and nothing in the
    // broadphase refers to it meanwhile.
    impl_->world.removeRigidBody(b->rb.get());
    b->shape = std::move(built);
    b->shapeDesc = shape;
    b->scale = scale;
    b->rb->setCollisionShape(b->shape.shape.get());
    // Worked out with the new offset: the object's position stays put and the shape's centre
    // moves.
    btTransform t = impl_->BodyTransform(*b, position, rotation);
    b->rb->setWorldTransform(t);
    b->rb->setInterpolationWorldTransform(t);
    impl_->Insert(*b);
    impl_->WakeAround(*b->rb);
    return true;
}

void PhysicsWorld::SetKind(BodyId id, BodyKind kind) {
    Impl::Body* b = impl_->Need(id, "SetKind");
    if (!b || b->kind == kind) return;
    if (kind == BodyKind::Dynamic && b->shape.type == ShapeType::Mesh) {
        Log::Warning("PhysicsWorld: a triangle mesh cannot be simulated; the body tagged \"{}\" stays {}", b->tag,
                     KindName(b->kind));
        return;
    }
    b->kind = kind;
    // Speed gained in simulation would otherwise stay with a body that is now posed from outside.
    if (kind != BodyKind::Dynamic) {
        b->rb->setLinearVelocity(btVector3(0, 0, 0));
        b->rb->setAngularVelocity(btVector3(0, 0, 0));
    }
    // Keeps the next step from reading an old difference between the two poses as kinematic
    // velocity.
    b->rb->setInterpolationWorldTransform(b->rb->getWorldTransform());
    impl_->Reinsert(*b);
}

// A trigger that is turned off is no longer tested itself, so its overlaps with solid bodies end
// as Exit events in the next step.
void PhysicsWorld::SetTrigger(BodyId id, bool trigger) {
    Impl::Body* b = impl_->Need(id, "SetTrigger");
    if (!b || b->trigger == trigger) return;
    b->trigger = trigger;
    impl_->Reinsert(*b);
}

void PhysicsWorld::SetLayer(BodyId id, int layer) {
    Impl::Body* b = impl_->Need(id, "SetLayer");
    if (!b) return;
    if (layer < 0 || layer > 31) {
        Log::Warning("PhysicsWorld: layer {} is outside 0-31; the body stays on layer {}", layer, b->layer);
        return;
    }
    // Layers matter to Accept alone and not to Bullet's groups, so the body stays in the world.
    // The stamp still advances, because queries may now answer differently.
    if (b->layer != layer) impl_->Changed(*b);
    b->layer = layer;
}

void PhysicsWorld::SetTag(BodyId id, std::string tag) {
    // No stamp here: filters do not look at tags, so query results stay the same.
    if (Impl::Body* b = impl_->Need(id, "SetTag")) b->tag = std::move(tag);
}

void PhysicsWorld::SetUser(BodyId id, std::uint64_t user) {
    if (Impl::Body* b = impl_->Need(id, "SetUser")) b->user = user;
}

// Like the other getters, returns a default for a dead id. Static is also a real answer, so use
// IsAlive to tell the two apart.
BodyKind PhysicsWorld::Kind(BodyId id) const {
    Impl::Body* b = impl_->Get(id);
    return b ? b->kind : BodyKind::Static;
}

bool PhysicsWorld::IsTrigger(BodyId id) const {
    Impl::Body* b = impl_->Get(id);
    return b && b->trigger;
}

int PhysicsWorld::Layer(BodyId id) const {
    Impl::Body* b = impl_->Get(id);
    return b ? b->layer : 0;
}

// Returns a reference into the body, valid until its tag is set again or the body is removed.
const std::string& PhysicsWorld::Tag(BodyId id) const {
    Impl::Body* b = impl_->Get(id);
    return b ? b->tag : Impl::kEmpty;
}

std::uint64_t PhysicsWorld::User(BodyId id) const {
    Impl::Body* b = impl_->Get(id);
    return b ? b->user : 0;
}

void PhysicsWorld::SetLinearVelocity(BodyId id, const glm::vec3& velocity) {
    Impl::Body* b = impl_->Need(id, "SetLinearVelocity");
    // Other kinds and non-finite values are ignored without a log entry. Only a dead id is
    // reported.
    if (!b || b->kind != BodyKind::Dynamic || !Finite(velocity)) return;
    b->rb->setLinearVelocity(ToBt(velocity));
    // A sleeping body is not integrated, so the new velocity would have no effect without waking
    // it.
    b->rb->activate(true);
}

glm::vec3 PhysicsWorld::LinearVelocity(BodyId id) const {
    Impl::Body* b = impl_->Get(id);
    return b ? ToGlm(b->rb->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(BodyId id, const glm::vec3& velocity) {
    Impl::Body* b = impl_->Need(id, "SetAngularVelocity");
    if (!b || b->kind != BodyKind::Dynamic || !Finite(velocity)) return;
    b->rb->setAngularVelocity(ToBt(velocity));
    b->rb->activate(true);
}

glm::vec3 PhysicsWorld::AngularVelocity(BodyId id) const {
    Impl::Body* b = impl_->Get(id);
    return b ? ToGlm(b->rb->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
    Impl::Body* b = impl_->Need(id, "SetMass");
    if (!b) return;
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Warning("PhysicsWorld: mass {} is not positive; the body keeps mass {}", mass, b->mass);
        return;
    }
    // Collider::SyncBody calls this on each sync, so an unchanged mass must not lead to a
    // reinsertion.
    if (b->mass == mass) return;
    b->mass = mass;
    // Inertia depends on the mass and is worked out in Insert. For other kinds the value is just
    // stored until they turn dynamic.
    if (b->kind == BodyKind::Dynamic) impl_->Reinsert(*b);
}

void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
    Impl::Body* b = impl_->Need(id, "SetUseGravity");
    if (!b || b->useGravity == useGravity) return;
    b->useGravity = useGravity;
    // Both parts are needed: the flag governs what the world hands out later, and the vector below
    // is what acts on the body now.
    b->rb->setFlags(useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
    if (b->kind == BodyKind::Dynamic) {
        b->rb->setGravity(useGravity ? impl_->world.getGravity() : btVector3(0, 0, 0));
        b->rb->activate(true);
    }
}

void PhysicsWorld::AddImpulse(BodyId id, const glm::vec3& impulse) {
    Impl::Body* b = impl_->Need(id, "AddImpulse");
    if (!b || b->kind != BodyKind::Dynamic || !Finite(impulse)) return;
    // The velocity changes by impulse over mass: 10 on a body of mass 2 adds 5 units per second.
    b->rb->applyCentralImpulse(ToBt(impulse));
    b->rb->activate(true);
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    if (!Finite(gravity)) {
        Log::Warning("PhysicsWorld: gravity is not finite; unchanged");
        return;
    }
    impl_->world.setGravity(ToBt(gravity));
    // Bullet hands a new gravity to active bodies alone, so sleeping ones get it here and are
    // woken to react to it.
    for (auto& slot : impl_->slots)
        if (slot.body && slot.body->kind == BodyKind::Dynamic && slot.body->useGravity) {
            slot.body->rb->setGravity(ToBt(gravity));
            slot.body->rb->activate(true);
        }
}

glm::vec3 PhysicsWorld::Gravity() const { return ToGlm(impl_->world.getGravity()); }

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        Log::Warning("PhysicsWorld: step of {} s ignored", dt);
        return;
    }
    // With 0 substeps Bullet takes exactly one step of `dt` and keeps no remainder, so the caller
    // is in charge of a fixed rate.
    impl_->world.stepSimulation(dt, 0, dt);
    impl_->ComputeTriggerEvents();
}

std::vector<TriggerEvent> PhysicsWorld::TakeTriggerEvents() { return std::exchange(impl_->pending, {}); }

void PhysicsWorld::DispatchTriggerEvents(const std::function<void(const TriggerEvent&)>& fn) {
    // The list is taken out first, so handlers may add or remove bodies, or queue new events,
    // without disturbing this loop.
    std::vector<TriggerEvent> events = TakeTriggerEvents();
    // Checked for each event, as an earlier handler may have removed one of the bodies and
    // ForgetOverlaps no longer reaches this list.
    for (const TriggerEvent& e : events)
        if (IsAlive(e.trigger) && IsAlive(e.other)) fn(e);
}

std::optional<RayHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float length,
                                                std::uint32_t layerMask, TriggerQuery triggers) const {
    QueryFilter filter;
    filter.layerMask = layerMask;
    filter.triggers = triggers;
    return Raycast(origin, direction, length, filter);
}

std::optional<RayHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float length,
                                                const QueryFilter& filter) const {
    RayHit hit;
    if (!impl_->Nearest(origin, direction, length, filter, hit)) return std::nullopt;
    return hit;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float length,
                           const QueryFilter& filter, RayHit& hit) const {
    return impl_->Nearest(origin, direction, length, filter, hit);
}

std::vector<RayHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float length,
                                                 std::uint32_t layerMask, TriggerQuery triggers) const {
    QueryFilter filter;
    filter.layerMask = layerMask;
    filter.triggers = triggers;
    return impl_->Ray(origin, direction, length, filter, true);
}

std::vector<BodyId> PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius, std::uint32_t layerMask,
                                                TriggerQuery triggers) const {
    if (!Finite(centre) || !std::isfinite(radius) || radius < 0.0f) {
        Log::Warning("PhysicsWorld: OverlapSphere with centre ({}, {}, {}) and radius {} ignored", centre.x, centre.y,
                     centre.z, radius);
        return {};
    }
    // A radius of 0 is allowed and becomes a tiny sphere, which makes the call a point test.
    btSphereShape sphere(std::max(radius, kMinExtent));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    QueryFilter filter;
    filter.layerMask = layerMask;
    filter.triggers = triggers;
    std::vector<const Impl::Body*> found;
    impl_->ForEachTouching(&probe, filter, [&](const Impl::Body* b, btScalar distance, const btVector3&) {
        // Touching counts here, within the tolerance, whereas triggers ask for real penetration.
        // The search drops further contact points of a body already found.
        if (b && distance <= kTouchTolerance && std::find(found.begin(), found.end(), b) == found.end())
            found.push_back(b);
    });
    // Contact tests report in no useful order; sorting by serial gives the order in which the
    // bodies were added.
    std::sort(found.begin(), found.end(), [](const Impl::Body* a, const Impl::Body* b) { return a->serial < b->serial; });
    std::vector<BodyId> out;
    out.reserve(found.size());
    for (const Impl::Body* b : found) out.push_back(b->id);
    return out;
}

int PhysicsWorld::CountUnchangedInBox(const glm::vec3& lo, const glm::vec3& hi, const QueryFilter& filter,
                                      std::uint64_t since) const {
    struct Counter : btBroadphaseAabbCallback {
        const QueryFilter* filter;
        std::uint64_t since;
        int count = 0;
        bool process(const btBroadphaseProxy* proxy) override {
            const Impl::Body* b = Impl::Of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            if (!Impl::Accept(b, *filter)) return true;
            // Motion from the simulation does not advance `changed`, so for a dynamic body an old
            // stamp does not show that it stood still.
            if (b->changed > since) {
                count = -1;
                return false;
            }
            ++count;
            return true;
        }
    } counter;
    counter.filter = &filter;
    counter.since = since;
    // Looks at the bodies' bounds in the broadphase and not at their shapes, so a body can be
    // counted without touching the box.
    impl_->broadphase.aabbTest(ToBt(lo), ToBt(hi), counter);
    return counter.count;
}

// Keep this value and pass it as `since` later: changes made after the call carry higher stamps.
std::uint64_t PhysicsWorld::ChangeClock() const { return impl_->changeClock; }

std::optional<SweepHit> PhysicsWorld::SweepCapsule(float radius, float height, const glm::vec3& from,
                                                   const glm::vec3& to, const QueryFilter& filter) const {
    if (!Finite(from) || !Finite(to) || !(radius > 0.0f) || !std::isfinite(height)) {
        Log::Warning("PhysicsWorld: capsule sweep with bad input ignored");
        return std::nullopt;
    }
    btVector3 a = ToBt(from), b = ToBt(to);
    btVector3 motion = b - a;
    // A motion shorter than 1e-7 has no dependable direction and counts as meeting nothing.
    if (motion.length2() < btScalar(1e-14)) return std::nullopt;
    // Bullet wants the length between the cap centres: height 2 and radius 0.5 give 1.
    btCapsuleShape capsule(radius, std::max(0.0f, height - 2.0f * radius));

    struct Callback : btCollisionWorld::ConvexResultCallback {
        const QueryFilter* filter;
        btVector3 dir;
        const btCollisionObject* obj = nullptr;
        btVector3 normal{0, 0, 0}, point{0, 0, 0};
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return Impl::Accept(Impl::Of(static_cast<const btCollisionObject*>(proxy->m_clientObject)), *filter);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                             : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            if (n.length2() < btScalar(1e-12)) return m_closestHitFraction;
            n.normalize();
            // Surfaces the shape moves along or away from do not stop it; this is what lets a
            // mover that rests against a floor or wall slide along or leave it.
            if (n.dot(dir) > btScalar(-1e-4)) return m_closestHitFraction;
            if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            obj = r.m_hitCollisionObject;
            normal = n;
            point = r.m_hitPointLocal;
            return r.m_hitFraction;
        }
    } cb;
    cb.filter = &filter;
    cb.dir = motion.normalized();
    impl_->world.convexSweepTest(&capsule, btTransform(btQuaternion::getIdentity(), a),
                                 btTransform(btQuaternion::getIdentity(), b), cb);
    const Impl::Body* body = Impl::Of(cb.obj);
    if (!body) return std::nullopt;
    SweepHit hit;
    hit.body = body->id;
    // The part of the way from `from` to `to` that is free: 0.25 on a sweep of 4 units means
    // contact after 1 unit.
    hit.fraction = cb.m_closestHitFraction;
    hit.point = ToGlm(cb.point);
    hit.normal = ToGlm(cb.normal);
    return hit;
}

std::vector<PenetrationContact> PhysicsWorld::CapsulePenetrations(float radius, float height, const glm::vec3& centre,
                                                                  const QueryFilter& filter) const {
    // Bad input gives an empty list without a warning, unlike SweepCapsule.
    if (!Finite(centre) || !(radius > 0.0f) || !std::isfinite(height)) return {};
    btCapsuleShape capsule(radius, std::max(0.0f, height - 2.0f * radius));
    btCollisionObject probe;
    probe.setCollisionShape(&capsule);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    std::vector<PenetrationContact> out;
    impl_->ForEachTouching(&probe, filter, [&](const Impl::Body* b, btScalar distance, const btVector3& n) {
        // The normal points from the body to the capsule and the depth is turned positive, so
        // moving the capsule by normal times depth resolves that contact. A body can appear once
        // for each contact point.
        if (b && distance < -kTouchTolerance && n.length2() > btScalar(1e-12))
            out.push_back({b->id, ToGlm(n.normalized()), -distance});
    });
    // Deepest first, so a caller that pushes the capsule out can begin with the worst contact.
    std::sort(out.begin(), out.end(),
              [](const PenetrationContact& a, const PenetrationContact& b) { return a.depth > b.depth; });
    return out;
}

}  // namespace rs
