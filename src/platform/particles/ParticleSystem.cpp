/*
 * Emits particles, moves them under gravity, and reports those that strike a collider. Update
 * passes the frame time to Simulate, which emits first and then ages, moves and tests each
 * particle. Stop ends emission but lets live particles finish, while Clear and OnDisable empty the
 * pool.
 */
#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"

namespace rs {

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() { playing_ = true; }

void ParticleSystem::Stop() {
    playing_ = false;
    pending_ = 0.0f;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::OnDisable() {
    // A switched-off system shows nothing when it comes back.
    particles_.clear();
    pending_ = 0.0f;
}

int ParticleSystem::AddCollisionListener(std::function<void(const ParticleCollision&)> listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void ParticleSystem::RemoveCollisionListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void ParticleSystem::Emit() {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Random& random = Engine::Current().random();
    const Transform& t = transform();
    // A direction inside the cone: uniform over the cap's solid angle.
    const float half = glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f) * 0.5f);
    // Picking the cosine evenly, not the angle, avoids crowding at the axis. A spread of 180 gives
    // a half angle of 90 degrees, and a random value of 0.5 then gives a cosine of 0.5, or 60
    // degrees off the axis, which is local -Z.
    const float cosTheta = 1.0f - random.Value() * (1.0f - std::cos(half));
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = random.Range(0.0f, 6.2831853f);
    const glm::vec3 local(sinTheta * std::cos(phi), sinTheta * std::sin(phi), -cosTheta);
    const float s = speed * (1.0f + random.Range(-speedJitter, speedJitter));
    Particle p;
    p.position = t.position();
    p.velocity = t.TransformDirection(local) * s;
    p.lifetime = std::max(lifetime, 1e-3f);
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (!(dt > 0.0f)) return;
    if (playing_) {
        pending_ += std::max(emissionRate, 0.0f) * dt;
        // A long frame emits no more than the pool can hold.
        pending_ = std::min(pending_, static_cast<float>(maxParticles));
        while (pending_ >= 1.0f) {
            Emit();
            // The remainder carries over: 50 per second over 0.03 s gives 1.5, so one is emitted
            // and 0.5 waits.
            pending_ -= 1.0f;
        }
    }
    Ref<ParticleSystem> self(this);
    // Survivors are packed to the front in order; `keep` never passes `i`, so no unread particle
    // is overwritten.
    std::size_t keep = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        const glm::vec3 from = p.position;
        p.velocity += gravity * dt;
        const glm::vec3 step = p.velocity * dt;
        const float length = glm::length(step);
        if (collide && length > 0.0f) {
            // The ray spans the whole step, so a fast particle cannot jump through a thin
            // collider.
            if (auto hit = Physics::Raycast(from, step / length, length, collisionMask)) {
                ParticleCollision event{hit->point, hit->normal, p.velocity, hit->collider, hit->gameObject};
                for (std::size_t k = 0; k < listeners_.size(); ++k) listeners_[k].second(event);
                if (!self) return;  // a listener destroyed this system
                // Skipping the write below removes the particle, so it reports one collision at
                // most.
                continue;
            }
        }
        p.position = from + step;
        particles_[keep++] = p;
    }
    particles_.resize(keep);
}

void ParticleSystem::Update() { Simulate(Engine::Current().time().deltaTime); }

void ParticleSystem::CollectBillboards(std::vector<Billboard>& out) const {
    for (const Particle& p : particles_) {
        // Emit keeps `lifetime` above zero, so this division is valid.
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        out.push_back({p.position, glm::mix(startSize, endSize, t), glm::mix(startColour, endColour, t)});
    }
}

}  // namespace rs
