#pragma once
// A capsule mover driven by displacements, built on convex sweeps against the world's
// static and kinematic colliders (dynamic bodies are pushed by its kinematic capsule, never
// stop it). Each Move runs three passes: up (the rising part of the motion, plus the step
// offset when standing on ground), sideways (slide along what it meets), down (undo the step
// lift, the falling part, and a snap of up to the step offset while walking on ground, so it
// follows stairs and ramps down instead of hopping).
//
// It keeps a gap of `skinWidth` from every surface. Grounded means the last Move touched a
// surface below whose normal is within the slope limit; steeper surfaces count as sides and
// are slid down. Triggers are never obstacles.
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/physics/PhysicsWorld.h"

namespace rs {

enum CollisionFlags : unsigned {
    CollisionNone = 0,
    CollidedSides = 1u << 0,
    CollidedAbove = 1u << 1,
    CollidedBelow = 1u << 2,
};

struct CharacterMotorSettings {
    float radius = 0.5f;
    float height = 2.0f;           // total, caps included
    glm::vec3 center{0.0f};        // capsule centre relative to the position, world axes
    float skinWidth = 0.02f;
    float stepOffset = 0.3f;
    float slopeLimit = 45.0f;      // degrees
    std::uint32_t collisionMask = kAllLayers;
    int layer = 0;
    std::string tag = "Untagged";
    std::uint64_t user = 0;
};

class CharacterMotor {
public:
    CharacterMotor(PhysicsWorld& world, const CharacterMotorSettings& settings, const glm::vec3& position);
    ~CharacterMotor();
    CharacterMotor(const CharacterMotor&) = delete;
    CharacterMotor& operator=(const CharacterMotor&) = delete;

    // Moves by `displacement` as far as the world allows; returns the collision flags.
    unsigned Move(const glm::vec3& displacement);
    // Puts the capsule at `position` without sweeping; the next Move starts airborne.
    void SetPosition(const glm::vec3& position);
    glm::vec3 Position() const { return centre_ - settings_.center; }

    bool IsGrounded() const { return (flags_ & CollidedBelow) != 0; }
    unsigned Flags() const { return flags_; }
    // Normal of the ground touched by the last Move (up when not grounded).
    glm::vec3 GroundNormal() const { return groundNormal_; }
    // What the last Move actually moved.
    glm::vec3 LastDisplacement() const { return lastDisplacement_; }

    const CharacterMotorSettings& Settings() const { return settings_; }
    // Bad values (non-positive radius, height below the diameter, ...) are corrected with a warning.
    void SetSettings(const CharacterMotorSettings& settings);

    // The capsule's kinematic body: what ray casts and triggers see of the character.
    BodyId Body() const { return body_; }

private:
    struct Attempt {
        glm::vec3 centre{0.0f};
        unsigned flags = 0;
        glm::vec3 groundNormal{0.0f, 1.0f, 0.0f};
        bool landedOnSteep = false;
    };

    Attempt Try(const glm::vec3& displacement, bool stepUp) const;
    void Depenetrate();
    CharacterMotorSettings Sanitised(const CharacterMotorSettings& in) const;
    QueryFilter Filter() const;
    void SyncBody();
    // The box a resting Move could touch: the capsule grown by the step offset and skin.
    void RestBox(glm::vec3& lo, glm::vec3& hi) const;
    bool WorldAlive() const { return !worldLife_.expired(); }

    PhysicsWorld* world_;
    std::weak_ptr<const int> worldLife_;
    CharacterMotorSettings settings_;
    BodyId body_;
    glm::vec3 centre_{0.0f};
    unsigned flags_ = 0;
    bool wasGrounded_ = false;
    glm::vec3 groundNormal_{0.0f, 1.0f, 0.0f};
    glm::vec3 lastDisplacement_{0.0f};
    // Standing still on unchanged ground gives the same answer every frame: after a resting
    // Move the world's clock and the count of bodies around are kept, and a resting Move that
    // finds them unchanged skips the sweeps.
    bool resting_ = false;
    std::uint64_t restClock_ = 0;
    int restCount_ = 0;
};

}  // namespace rs
