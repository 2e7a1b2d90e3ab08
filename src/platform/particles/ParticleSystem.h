#pragma once
// CPU particles in world space. While playing, `emissionRate` particles a second leave the
// object's position along its forward axis (-Z) within a cone of `spreadAngle` degrees, at
// `speed`, fall by `gravity`, grow from `startSize` to `endSize` and fade from `startColour`
// to `endColour` over `lifetime` seconds of game time. With `collide` set, each particle's
// step is ray cast against `collisionMask`; a particle that meets a collider dies there and
// every collision listener hears of it. Stop ends emission; particles in flight live on.
// Drawn as camera-facing quads.
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/physics/Physics.h"
#include "platform/render/Billboards.h"

namespace rs {

struct ParticleCollision {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec3 velocity{0.0f};
    Ref<Collider> collider;
    Ref<GameObject> gameObject;
};

class ParticleSystem : public Component, public BillboardSource {
public:
    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
    };

    float emissionRate = 30.0f;
    float speed = 5.0f;
    float speedJitter = 0.0f;  // ± fraction of speed
    float spreadAngle = 10.0f;
    float lifetime = 1.0f;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    float startSize = 0.1f;
    float endSize = 0.1f;
    glm::vec4 startColour{1.0f};
    glm::vec4 endColour{1.0f, 1.0f, 1.0f, 0.0f};
    int maxParticles = 500;
    bool playOnAwake = false;
    bool collide = false;
    std::uint32_t collisionMask = Physics::DefaultRaycastLayers;

    // Listener ids let a component stop listening when it goes.
    int AddCollisionListener(std::function<void(const ParticleCollision&)> listener);
    void RemoveCollisionListener(int id);

    void Play();
    void Stop();
    void Clear();
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Advances by `dt` seconds (Update does this with the frame's game time).
    void Simulate(float dt);

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void CollectBillboards(std::vector<Billboard>& out) const override;

private:
    void Emit();
    std::vector<Particle> particles_;
    std::vector<std::pair<int, std::function<void(const ParticleCollision&)>>> listeners_;
    int nextListener_ = 1;
    float pending_ = 0.0f;
    bool playing_ = false;
};

}  // namespace rs
