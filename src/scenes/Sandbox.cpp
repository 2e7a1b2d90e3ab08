#include "scenes/Sandbox.h"

#include "controls/CamMovement.h"
#include "controls/MoveableObject.h"
#include "controls/Movement.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"

namespace {

constexpr int kGroundLayer = 8;

GameObject* Block(const std::string& name, glm::vec3 position, glm::vec3 size, GameObject* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().localPosition = position;
    o->AddComponent<BoxCollider>()->size = size;
    return o;
}

const SceneRegistration registration("Sandbox", &Sandbox::Build);

}  // namespace

void Sandbox::Build(Scene&) {
    Block("Ground", {0, -0.5f, 0}, {40, 1, 40})->layer = kGroundLayer;
    Block("WallNorth", {0, 1.5f, -20.5f}, {42, 3, 1});
    Block("WallSouth", {0, 1.5f, 20.5f}, {42, 3, 1});
    Block("WallEast", {20.5f, 1.5f, 0}, {1, 3, 42});
    Block("WallWest", {-20.5f, 1.5f, 0}, {1, 3, 42});

    Block("LowStep", {-6, 0.1f, -4}, {3, 0.2f, 3})->layer = kGroundLayer;   // walked onto
    Block("HighStep", {-10, 0.25f, -4}, {3, 0.5f, 3})->layer = kGroundLayer;  // jumped onto
    GameObject* ramp = Block("Ramp", {6, 0.0f, -4}, {3, 0.2f, 8});
    ramp->layer = kGroundLayer;
    ramp->transform().localRotation = glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0));

    // A doorway in a short wall; the trigger fills it and the leaf swings open.
    GameObject* door = GameObject::Create("Door");
    door->transform().localPosition = {0, 0, -12};
    Block("DoorWallLeft", {-3, 1.5f, 0}, {4, 3, 0.3f}, door);
    Block("DoorWallRight", {3, 1.5f, 0}, {4, 3, 0.3f}, door);
    GameObject* hinge = GameObject::Create("DoorHinge", door);
    hinge->transform().localPosition = {-1, 0, 0};
    Block("DoorLeaf", {1, 1.25f, 0}, {2, 2.5f, 0.1f}, hinge);
    auto* anim = door->AddComponent<Animator>();
    anim->AddRotation("isOpen_Obj_1", hinge->transform(), glm::vec3(0, 100, 0), 0.8f);
    anim->AddRotation("OpenFromOutside", hinge->transform(), glm::vec3(0, -100, 0), 0.8f);
    auto* zone = door->AddComponent<BoxCollider>();
    zone->isTrigger = true;
    zone->center = {0, 1.25f, 1.5f};
    zone->size = {2, 2.5f, 3};
    auto* opener = door->AddComponent<MoveableObject>();
    opener->DoorAnim = anim;

    GameObject* player = GameObject::Create("Player");
    player->tag = "Player";
    player->transform().localPosition = {0, 0.05f, 0};
    auto* cc = player->AddComponent<CharacterController>();
    cc->height = 1.8f;
    cc->radius = 0.35f;
    cc->center = {0, 0.9f, 0};
    GameObject* foot = GameObject::Create("GroundCheck", player);
    foot->transform().localPosition = {0, 0.1f, 0};
    auto* walk = player->AddComponent<Movement>();
    walk->cc = cc;
    walk->speed = 5.0f;
    walk->grouncheck = &foot->transform();
    walk->groundMask = 1u << kGroundLayer;
    GameObject* head = GameObject::Create("Main Camera", player);
    head->transform().localPosition = {0, 1.6f, 0};
    head->AddComponent<CamMovement>()->fp = &player->transform();
}
