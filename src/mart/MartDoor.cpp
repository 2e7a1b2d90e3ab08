/*
 * Each frame tests the player and then the customers against the opening distance, and passes the
 * result to the animator. Distances are flat, so height is ignored, and compared squared: 2.6
 * becomes 6.76.
 */
#include "platform/engine/Engine.h"
#include "mart/MartDoor.h"

#include "mart/CustomerController.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"

void MartDoor::Update() {
    if (!animator) return;
    const glm::vec3 here = transform().position();
    const auto near = [&](const glm::vec3& p) {
        glm::vec2 d{p.x - here.x, p.z - here.z};
        return glm::dot(d, d) < openDistance * openDistance;
    };
    bool open = player && near(player->position());
    if (const std::uint64_t version = engine().hierarchyVersion(); version != customersVersion_) {
        customers_.clear();
        for (CustomerController* c : FindObjectsOfType<CustomerController>()) customers_.emplace_back(c);
        customersVersion_ = version;
    }
    for (const Ref<CustomerController>& ref : customers_)
        if (CustomerController* c = ref.get(); c && !open && near(c->transform().position())) open = true;
    // "Open" still holds the previous result here; setting it first would silence the chime.
    if (open && !animator->GetBool("Open") && chime) chime->Play();
    animator->SetBool("Open", open);
}
