/*
 * Builds three low-poly shop customers from primitive meshes, one template for each row of a table
 * of looks. A template's callback assembles the figure under the root it is given: limbs, head and
 * bag hang from one scaled body node, while the hold point and the mood icon sit on the unscaled
 * root. The components added last are given pointers to those parts, so the parts have to be
 * created first. The legs, arms and animator go to the stride, the hold point to the hand IK, and
 * the icon and bag to the customer controller.
 */
#include "scenes/CustomerTemplates.h"

#include <string>

#include "mart/CustomerController.h"
#include "mart/CustomerStride.h"
#include "mart/IkControl.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/render/BlobShadow.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/GamePlayProps.h"

namespace {

using Props = GamePlayProps;

// Picks the pieces put on the head; a new style also needs its own case in Build's switch, or the
// head stays bare.
enum class Hair { Short, Long, Cap };

struct Look {
    const char* name;
    glm::vec3 shirt, trousers, skin, hair;
    Hair style;
    float height;  // metres to the top of the head
};

const Look kLooks[] = {
    {"CustomerMan", {0.20f, 0.45f, 0.80f}, {0.18f, 0.22f, 0.35f}, {0.86f, 0.67f, 0.52f}, {0.22f, 0.15f, 0.10f}, Hair::Short, 1.78f},
    {"CustomerWoman", {0.85f, 0.25f, 0.35f}, {0.25f, 0.20f, 0.30f}, {0.70f, 0.50f, 0.38f}, {0.10f, 0.08f, 0.06f}, Hair::Long, 1.68f},
    {"CustomerTrucker", {0.30f, 0.60f, 0.30f}, {0.35f, 0.28f, 0.20f}, {0.95f, 0.78f, 0.65f}, {0.85f, 0.55f, 0.15f}, Hair::Cap, 1.84f},
};

// A limb hangs from a pivot at its top joint, so turning the pivot swings it.
GameObject* Limb(const std::string& name, GameObject* parent, glm::vec3 joint, glm::vec3 size, glm::vec3 colour) {
    // Parts added to the returned pivot later, such as shoes and hands, swing with the limb too.
    GameObject* pivot = Props::Place(name, parent, joint);
    // Shifting the mesh down by half its length puts its top at the joint: a 0.88 leg is centred
    // at -0.44 and spans 0 to -0.88.
    Props::Shape("Mesh", pivot, rs::MeshData::RoundedBox(size, 0.035f), Props::Paint(colour), {0.0f, -size.y * 0.5f, 0.0f});
    return pivot;
}

void Build(GameObject& root, const Look& look, const std::vector<int>& timings, const rs::AudioClipPtr& served) {
    // The part positions below are laid out for a 1.78 m figure; the 1.68 m look gets a scale of
    // about 0.94.
    const float s = look.height / 1.78f;
    root.tag = "Customer";
    auto* agent = root.AddComponent<rs::NavMeshAgent>();
    agent->speed = 1.6f;
    agent->radius = 0.3f;
    agent->acceleration = 6.0f;
    agent->angularSpeed = 360.0f;

    // Only this node is scaled, so whatever hangs directly on the root must allow for the height
    // itself.
    GameObject* body = Props::Place("Body", &root, {0.0f, 0.0f, 0.0f});
    body->transform().localScale = glm::vec3(s);
    GameObject* leftLeg = Limb("LeftLeg", body, {-0.1f, 0.9f, 0.0f}, {0.15f, 0.88f, 0.17f}, look.trousers);
    GameObject* rightLeg = Limb("RightLeg", body, {0.1f, 0.9f, 0.0f}, {0.15f, 0.88f, 0.17f}, look.trousers);
    // The hip is at 0.9, so a shoe centred 0.86 below it and 0.08 tall has its sole exactly at
    // height 0.
    for (GameObject* leg : {leftLeg, rightLeg})
        Props::Shape("Shoe", leg, rs::MeshData::RoundedBox({0.16f, 0.08f, 0.26f}, 0.03f), Props::Paint({0.1f, 0.1f, 0.1f}),
                 {0.0f, -0.86f, -0.04f});
    Props::Shape("Torso", body, rs::MeshData::RoundedBox({0.44f, 0.6f, 0.26f}, 0.08f), Props::Paint(look.shirt), {0.0f, 1.2f, 0.0f});
    Props::Shape("Neck", body, rs::MeshData::Cylinder(0.06f, 0.1f, 8), Props::Paint(look.skin), {0.0f, 1.53f, 0.0f});
    GameObject* head = Props::Shape("Head", body, rs::MeshData::Sphere(0.13f, 10, 6), Props::Paint(look.skin), {0.0f, 1.66f, 0.0f});
    head->transform().localScale = {1.0f, 1.12f, 1.0f};
    // The face looks toward -z. Each eye's centre lies almost on the 0.13 head sphere, so about
    // half of it shows.
    for (float x : {-0.045f, 0.045f})
        Props::Shape("Eye", head, rs::MeshData::Sphere(0.018f, 6, 4), Props::Paint({0.05f, 0.05f, 0.08f}), {x, 0.02f, -0.12f});
    switch (look.style) {
        case Hair::Short:
            // Slightly larger than the head and moved up and back: it covers the crown, but its
            // front at z -0.117 stays behind the face at -0.13.
            Props::Shape("Hair", head, rs::MeshData::Sphere(0.137f, 10, 6), Props::Paint(look.hair), {0.0f, 0.03f, 0.02f});
            break;
        case Hair::Long:
            Props::Shape("Hair", head, rs::MeshData::Sphere(0.14f, 10, 6), Props::Paint(look.hair), {0.0f, 0.03f, 0.03f});
            Props::Shape("Ponytail", head, rs::MeshData::RoundedBox({0.22f, 0.3f, 0.08f}, 0.03f), Props::Paint(look.hair),
                     {0.0f, -0.12f, 0.12f});
            break;
        case Hair::Cap:
            Props::Shape("Cap", head, rs::MeshData::Cylinder(0.14f, 0.08f, 12), Props::Paint({0.85f, 0.15f, 0.12f}), {0.0f, 0.1f, 0.0f});
            Props::Shape("Peak", head, rs::MeshData::Box({0.2f, 0.02f, 0.12f}), Props::Paint({0.85f, 0.15f, 0.12f}), {0.0f, 0.07f, -0.15f});
            break;
    }
    // The arm's inner side is at 0.28 - 0.055 = 0.225, just clear of the torso's side at 0.22.
    GameObject* leftArm = Limb("LeftArm", body, {-0.28f, 1.45f, 0.0f}, {0.11f, 0.62f, 0.12f}, look.shirt);
    GameObject* rightArm = Limb("RightArm", body, {0.28f, 1.45f, 0.0f}, {0.11f, 0.62f, 0.12f}, look.shirt);
    for (GameObject* arm : {leftArm, rightArm})
        Props::Shape("Hand", arm, rs::MeshData::Sphere(0.055f, 6, 4), Props::Paint(look.skin), {0.0f, -0.64f, 0.0f});

    // The product rides in the right hand: it swings with the arm.
    GameObject* hand = Props::Place("HandObj", rightArm, {0.0f, -0.7f, -0.02f});
    Props::Shape("Bag", hand, rs::MeshData::RoundedBox({0.2f, 0.24f, 0.12f}, 0.02f), Props::Paint({0.92f, 0.85f, 0.62f}),
             {0.0f, -0.1f, 0.0f});
    // Deeper than the bag by 0.005, so the logo stands out on both faces instead of sharing their
    // planes.
    Props::Shape("Logo", hand, rs::MeshData::Box({0.1f, 0.08f, 0.125f}), Props::Paint({0.85f, 0.12f, 0.10f}), {0.0f, -0.08f, 0.0f});
    // Being on the root, this point does not swing with the arm, and it needs the factor s that
    // the body's children inherit.
    GameObject* holdPlace = Props::Place("RightHandTarget", &root, {0.25f * s, 1.05f * s, -0.35f * s});

    // Mood icon above the head, turned toward the camera.
    GameObject* mood = Props::Place("MoodEmoji", &root, {0.0f, look.height + 0.35f, 0.0f});
    auto* canvas = mood->AddComponent<rs::Canvas>();
    canvas->renderMode = rs::CanvasRenderMode::WorldSpace;
    canvas->faceCamera = true;
    mood->AddComponent<rs::RectTransform>()->sizeDelta = {40.0f, 40.0f};
    // 40 canvas units at 0.01 make an icon 0.4 m wide.
    mood->transform().localScale = glm::vec3(0.01f);
    auto* icon = mood->AddComponent<rs::Image>();
    icon->preserveAspect = true;

    auto* animator = root.AddComponent<rs::Animator>();
    animator->AddBool("IsReached", false);
    auto* ik = root.AddComponent<IkControl>();
    ik->rightHandObj = &holdPlace->transform();
    auto* stride = root.AddComponent<CustomerStride>();
    stride->animator = animator;
    stride->agent = agent;
    stride->leftLeg = &leftLeg->transform();
    stride->rightLeg = &rightLeg->transform();
    stride->leftArm = &leftArm->transform();
    stride->rightArm = &rightArm->transform();

    auto* sound = root.AddComponent<rs::AudioSource>();
    // Otherwise the served sound would play as soon as the customer appears.
    sound->playOnAwake = false;
    sound->outputAudioMixerGroup = "SFX";
    sound->clip = served;
    auto* shadow = root.AddComponent<rs::BlobShadow>();
    shadow->radius = 0.45f;
    shadow->groundHeight = 0.045f;

    auto* customer = root.AddComponent<CustomerController>();
    customer->CustomerShoppingTimings = timings;
    customer->MoodEmoji = icon;
    customer->HandObj = hand;
}

}  // namespace

std::vector<Template> CustomerTemplates::Make(const std::vector<int>& shoppingTimings, rs::AudioClipPtr served) {
    std::vector<Template> out;
    // The captures are copies because the callback can run after Make has returned and its
    // parameters are gone.
    for (const Look& look : kLooks)
        out.emplace_back(look.name, [look, shoppingTimings, served](GameObject& root) { Build(root, look, shoppingTimings, served); });
    return out;
}
