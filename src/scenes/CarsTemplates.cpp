#include "scenes/CarsTemplates.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "forecourt/CarFuelDemand.h"
#include "forecourt/PatienceGauge.h"
#include "forecourt/VehicleAIController.h"
#include "forecourt/VehicleWheelsRotation.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Template.h"
#include "platform/paths/PathMover.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/BlobShadow.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FillImage.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/render/AmbientOcclusion.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/GamePlayProps.h"
#include "scenes/StationMaterials.h"
#include "scenes/HudWidgets.h"

namespace {

struct Proportions {
    float length, width, bodyHeight, cabinLength, cabinHeight, cabinOffset;  // cabinOffset along +z (rear)
};

Proportions ShapeOf(const std::string& shape) {
    if (shape == "hatchback") return {3.8f, 1.75f, 0.75f, 2.3f, 0.75f, 0.45f};
    if (shape == "pickup") return {5.0f, 1.95f, 0.9f, 1.7f, 0.8f, -0.7f};
    return {4.4f, 1.85f, 0.7f, 2.2f, 0.62f, 0.2f};
}

// A world-space panel of `size` canvas units, 1 cm each, turned toward the camera.
GameObject* WorldPanel(const std::string& name, GameObject* parent, const glm::vec3& position, glm::vec2 size) {
    GameObject* o = GamePlayProps::Place(name, parent, position);
    auto* canvas = o->AddComponent<rs::Canvas>();
    canvas->renderMode = rs::CanvasRenderMode::WorldSpace;
    canvas->faceCamera = true;
    o->AddComponent<rs::RectTransform>()->sizeDelta = size;
    o->transform().localScale = glm::vec3(0.01f);
    return o;
}

using M = StationMaterials;

// A vehicle part; `contact` bakes the darker underside (the body's shade toward the road).
// Parts on the root go into the body's batch; parts on a wheel stay its own, to turn with it.
void Part(const std::string& name, GameObject* parent, rs::MeshData mesh, std::shared_ptr<rs::Material> material,
          glm::vec3 position, glm::vec3 euler = glm::vec3(0.0f), float contact = 0.0f) {
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(Transform::Euler(euler));
    if (contact > 0.0f) rs::AmbientOcclusion::GroundContact(mesh, local, 0.0f, contact, 0.55f);
    if (PropBatch* body = PropBatch::Current(); body && parent && parent == body->Under() && !parent->parent()) {
        body->Add(mesh, local, material);
        return;
    }
    GameObject* o = GamePlayProps::Place(name, parent, position, euler);
    auto* r = o->AddComponent<rs::MeshRenderer>();
    r->mesh = rs::Mesh::Create(std::move(mesh), name);
    r->material = std::move(material);
}

// Narrows a box's top toward its middle: a cabin whose windows lean in.
rs::MeshData Tapered(glm::vec3 size, float radius, float topX, float topZ, float shiftZ) {
    rs::MeshData m = rs::MeshData::RoundedBox(size, radius);
    for (rs::Vertex& v : m.vertices)
        if (v.position.y > 0.0f) {
            v.position.x *= topX;
            v.position.z = v.position.z * topZ + shiftZ;
        }
    m.RecalculateNormals();
    return m;
}

// Paint of the `variant`th copy: the design's own colour first, then the fleet's others.
glm::vec3 Colour(const CarDesign& design, int variant) {
    static const glm::vec3 fleet[] = {{0.92f, 0.92f, 0.90f}, {0.62f, 0.64f, 0.68f}, {0.10f, 0.11f, 0.13f},
                                      {0.12f, 0.42f, 0.26f}, {0.45f, 0.10f, 0.22f}, {0.35f, 0.62f, 0.80f}};
    if (variant % 3 == 0) return design.colour;
    const std::size_t salt = std::hash<std::string>{}(design.name);
    return fleet[(salt + static_cast<std::size_t>(variant)) % std::size(fleet)];
}

// Tyre and rim, with dark spokes across the rim so a turning wheel is seen to turn; the
// spokes are rubber-coloured so they share the tyre's draw.
void WheelParts(GameObject* wheel, float radius, float width) {
    rs::MeshData tyre;
    tyre.Append(rs::MeshData::Cylinder(radius, width, 12), glm::mat4_cast(Transform::Euler({0.0f, 0.0f, 90.0f})));
    for (float a : {0.0f, 60.0f, 120.0f})
        tyre.Append(rs::MeshData::Box({width + 0.04f, radius * 1.1f, 0.06f}), glm::mat4_cast(Transform::Euler({a, 0.0f, 0.0f})));
    Part("Tyre", wheel, std::move(tyre), M::Paint({0.07f, 0.07f, 0.08f}), glm::vec3(0.0f));
    Part("Hub", wheel, rs::MeshData::Cylinder(radius * 0.62f, width + 0.02f, 10), M::Steel(), glm::vec3(0.0f), {0.0f, 0.0f, 90.0f});
}

}  // namespace

Template CarsTemplates::Make(const CarDesign& design) {
    auto copies = std::make_shared<int>(0);
    return Template(design.name, [design, copies](GameObject& root) { Build(root, design, (*copies)++); });
}

void CarsTemplates::Build(GameObject& root, const CarDesign& design, int variant) {
    const Proportions p = ShapeOf(design.shape);
    const float wheelRadius = 0.36f;
    const float floorHeight = wheelRadius * 0.7f;
    root.tag = "Car";
    root.layer = kCarLayer;

    // The queueing ray starts at the car's origin on the road, so the box reaches below it.
    auto* box = root.AddComponent<rs::BoxCollider>();
    const float height = floorHeight + p.bodyHeight + p.cabinHeight;
    box->size = {p.width, height + 0.1f, p.length};
    box->center = {0.0f, height * 0.5f - 0.05f, 0.0f};
    root.AddComponent<rs::Rigidbody>()->isKinematic = true;
    auto* shadow = root.AddComponent<rs::BlobShadow>();
    shadow->radius = p.length * 0.55f;
    shadow->groundHeight = 0.02f;  // the forecourt slab's top; at 0 it hides under the slab

    // Body, cabin and trim; the front is at -z.
    PropBatch body("Body", &root);  // the root's fixed parts, merged by look
    const glm::vec3 colour = Colour(design, variant);
    auto paint = M::Paint(colour);
    paint->specular = 0.5f;
    paint->reflectivity = 0.12f;
    const float bodyY = floorHeight + p.bodyHeight * 0.5f;
    Part("Body", &root, rs::MeshData::RoundedBox({p.width, p.bodyHeight, p.length}, 0.14f, 2), paint, {0.0f, bodyY, 0.0f}, {},
         p.bodyHeight + floorHeight);
    // Glass all round under the roof, leaning in; the driver shows through it.
    auto glass = M::Glass({0.16f, 0.22f, 0.28f});
    glass->SetBaseColor({0.16f, 0.22f, 0.28f, 0.62f});
    const float cabinY = floorHeight + p.bodyHeight + p.cabinHeight * 0.5f;
    Part("Cabin", &root, Tapered({p.width * 0.9f, p.cabinHeight, p.cabinLength}, 0.1f, 0.88f, 0.72f, 0.05f), glass,
         {0.0f, cabinY, p.cabinOffset});
    Part("Roof", &root, rs::MeshData::RoundedBox({p.width * 0.8f, 0.07f, p.cabinLength * 0.74f}, 0.03f), paint,
         {0.0f, cabinY + p.cabinHeight * 0.5f, p.cabinOffset + 0.05f});
    for (float x : {-1.0f, 1.0f})
        Part("Pillar", &root, rs::MeshData::Box({0.06f, p.cabinHeight * 0.96f, 0.12f}), paint,
             {x * p.width * 0.42f, cabinY, p.cabinOffset + 0.05f});
    // The driver: a dark head and shoulders on the left seat (the tank side is the left). The
    // grille and the wheel arches share its near-black, and so its draw.
    const auto dark = M::Paint({0.08f, 0.08f, 0.09f});
    const glm::vec3 seat{-p.width * 0.22f, floorHeight + p.bodyHeight, p.cabinOffset - p.cabinLength * 0.12f};
    Part("DriverBody", &root, rs::MeshData::Capsule(0.2f, 0.7f, 8, 2), dark, seat + glm::vec3(0.0f, 0.25f, 0.0f));
    Part("DriverHead", &root, rs::MeshData::Sphere(0.12f, 8, 5), dark, seat + glm::vec3(0.0f, 0.62f, 0.0f));
    if (design.shape == "pickup")
        Part("Bed", &root, rs::MeshData::Box({p.width * 0.95f, 0.35f, 2.1f}), M::Paint(colour * 0.7f),
             {0.0f, floorHeight + p.bodyHeight + 0.17f, 1.3f});

    // Lamps, bumpers and the grille; the front is at -z.
    const float half = p.length * 0.5f;
    const float lampY = floorHeight + p.bodyHeight * 0.62f;
    for (float x : {-p.width * 0.34f, p.width * 0.34f}) {
        Part("Headlight", &root, rs::MeshData::Box({0.36f, 0.14f, 0.05f}), M::Paint({1.0f, 0.96f, 0.8f}, 0.9f), {x, lampY, -half - 0.01f});
        Part("TailLight", &root, rs::MeshData::Box({0.34f, 0.12f, 0.05f}), M::Paint({0.85f, 0.08f, 0.06f}, 0.6f), {x, lampY, half + 0.01f});
        Part("Indicator", &root, rs::MeshData::Box({0.1f, 0.08f, 0.05f}), M::Paint({1.0f, 0.55f, 0.05f}, 0.5f),
             {x * 1.3f, lampY, -half - 0.01f});
    }
    Part("Grille", &root, rs::MeshData::Box({p.width * 0.4f, 0.14f, 0.04f}), dark, {0.0f, lampY, -half - 0.01f});
    const auto bumper = M::Paint({0.16f, 0.16f, 0.18f});
    for (float z : {-1.0f, 1.0f})
        Part("Bumper", &root, rs::MeshData::RoundedBox({p.width * 1.02f, 0.2f, 0.22f}, 0.06f), bumper,
             {0.0f, floorHeight + 0.12f, z * (half - 0.02f)}, {}, 0.4f);
    Part("Plate", &root, rs::MeshData::Box({0.5f, 0.12f, 0.02f}), M::Paint({0.95f, 0.85f, 0.2f}), {0.0f, floorHeight + 0.12f, half + 0.1f});

    // Wheels: each turns about its own x axis (the axle); the tyre mesh lies on its side. The
    // tyres stand 2 cm proud of the body's flank, whose plane their caps would fight with; a
    // dark arch behind each hides the body's flat flank there.
    auto* wheels = root.AddComponent<VehicleWheelsRotation>();
    const float axleZ = p.length * 0.5f - 0.8f;
    for (const glm::vec3 at : {glm::vec3(-1, 0, -1), glm::vec3(1, 0, -1), glm::vec3(-1, 0, 1), glm::vec3(1, 0, 1)}) {
        Part("WheelArch", &root, rs::MeshData::Cylinder(wheelRadius + 0.08f, 0.02f, 12), dark,
             {at.x * p.width * 0.5f, wheelRadius + 0.02f, at.z * axleZ}, {0.0f, 0.0f, 90.0f});
        GameObject* wheel = GamePlayProps::Place("Wheel", &root, {at.x * (p.width * 0.5f - 0.10f), wheelRadius, at.z * axleZ});
        WheelParts(wheel, wheelRadius, 0.24f);
        wheels->Wheels.emplace_back(wheel);
    }
    wheels->rot_speed_y = 0.0f;
    wheels->rot_speed_z = 0.0f;
    wheels->local = true;

    // The tank on the left rear flank, which faces the pump when the car stands at it.
    const glm::vec3 tankAt{-p.width * 0.5f, floorHeight + p.bodyHeight * 0.7f, p.length * 0.5f - 0.9f};
    GameObject* coverHinge = GamePlayProps::Place("FuelTankCoverHinge", &root, tankAt + glm::vec3(-0.01f, 0.0f, -0.12f));
    GamePlayProps::Shape("CarFuelTankCover", coverHinge, rs::MeshData::Box({0.03f, 0.22f, 0.24f}), M::Paint(colour * 0.85f),
                         {0.0f, 0.0f, 0.12f});
    auto* animator = root.AddComponent<rs::Animator>();
    animator->AddBool("Open", false);
    animator->AddRotation("Open", coverHinge->transform(), glm::vec3(0.0f, -100.0f, 0.0f), 0.4f);

    GameObject* tank = GamePlayProps::Place("FuelTank", &root, tankAt + glm::vec3(-0.02f, 0.0f, 0.0f), {0.0f, 90.0f, 0.0f});
    GameObject* nozzlePlace =
        GamePlayProps::Place("GasNozzlePositionInCarTank", &root, tankAt + glm::vec3(-0.12f, 0.05f, 0.0f), {-20.0f, 90.0f, 0.0f});

    // Patience gauge and angry faces above the roof.
    const float over = floorHeight + p.bodyHeight + p.cabinHeight + 0.7f;
    GameObject* gauge = WorldPanel("TimerObj", &root, {0.0f, over, 0.0f}, {260.0f, 40.0f});
    auto* bar = gauge->AddComponent<rs::Image>();
    bar->cornerRadius = 8.0f;
    GameObject* fillObject = GameObject::Create("timer", gauge);
    fillObject->AddComponent<rs::RectTransform>()->Stretch();
    auto* fill = fillObject->AddComponent<rs::FillImage>();
    // The used-up part of the wait covers the bar from its right end.
    fill->color = {0.08f, 0.08f, 0.1f, 0.9f};
    fill->fillOrigin = rs::FillOrigin::Right;
    fill->fillAmount = 0.0f;
    GameObject* faceObject = GameObject::Create("PatienceFace", gauge);
    auto* faceRect = faceObject->AddComponent<rs::RectTransform>();
    faceRect->anchorMin = faceRect->anchorMax = {0.0f, 0.5f};
    faceRect->anchoredPosition = {-40.0f, 0.0f};
    faceRect->sizeDelta = {64.0f, 64.0f};
    auto* face = faceObject->AddComponent<rs::Image>();
    face->preserveAspect = true;
    auto* look = gauge->AddComponent<PatienceGauge>();
    look->timer = fill;
    look->bar = bar;
    look->face = face;
    look->happy = HudWidgets::IconTexture(Icon::MoodHappy);
    look->neutral = HudWidgets::IconTexture(Icon::MoodNeutral);
    look->angry = HudWidgets::IconTexture(Icon::MoodAngry);

    auto* demand = root.AddComponent<CarFuelDemand>();
    demand->fuelDemand = design.fuelDemand;
    demand->CarFuelTankCover = animator;
    demand->FuelTank = tank;
    demand->GasNozzlePositionInCarTank = &nozzlePlace->transform();
    demand->TimerObj = gauge;
    demand->WaitTime = {30.0f, 60.0f, 120.0f};
    demand->timer = fill;
    auto angry = HudWidgets::IconTexture(Icon::MoodAngry);
    for (float x : {-0.5f, 0.5f}) {
        GameObject* face = WorldPanel("AngryEmoji", &root, {x, over + 0.6f, 0.0f}, {80.0f, 80.0f});
        auto* image = face->AddComponent<rs::Image>();
        image->sprite = angry;
        image->preserveAspect = true;
        face->SetActive(false);
        demand->AngryEmoji.emplace_back(face);
    }

    root.AddComponent<VehicleAIController>();
    auto* mover = root.AddComponent<rs::PathMover>();
    mover->speed = kStartSpeed;
    mover->onPathEnd.Add([car = Ref<CarFuelDemand>(demand)] { car->CarReadyForFuel(); });
    mover->onPathEnd.Add([car = Ref<CarFuelDemand>(demand)] { car->OnPathComplete(); });
}

void CarsTemplates::TankerBody(GameObject& truck) {
    // The front is at -z: a cab with glass and lamps, a chassis with fuel tank and steps, a
    // polished tank on cradles with a catwalk and hose lockers, six wheels under arches.
    PropBatch body("Body", &truck);
    const auto white = M::Paint({0.92f, 0.92f, 0.93f});
    white->specular = 0.5f;
    const auto brand = M::Paint(M::kBrand);
    const auto dark = M::Paint({0.12f, 0.12f, 0.13f});
    Part("Chassis", &truck, rs::MeshData::Box({2.0f, 0.35f, 9.2f}), dark, {0.0f, 0.75f, 0.2f}, {}, 1.0f);
    Part("Cab", &truck, rs::MeshData::RoundedBox({2.4f, 1.6f, 2.2f}, 0.12f), white, {0.0f, 1.55f, -3.6f}, {}, 2.3f);
    Part("CabTop", &truck, Tapered({2.4f, 1.0f, 2.0f}, 0.12f, 0.96f, 0.85f, 0.1f), white, {0.0f, 2.85f, -3.5f});
    auto glass = M::Glass({0.14f, 0.2f, 0.26f});
    Part("Windscreen", &truck, rs::MeshData::Box({2.2f, 0.8f, 0.05f}), glass, {0.0f, 2.8f, -4.56f});
    for (float x : {-1.0f, 1.0f}) {
        Part("SideWindow", &truck, rs::MeshData::Box({0.05f, 0.7f, 1.0f}), glass, {x * 1.2f, 2.8f, -3.8f});
        Part("Mirror", &truck, rs::MeshData::Box({0.08f, 0.35f, 0.12f}), dark, {x * 1.38f, 2.6f, -4.4f});
        Part("Headlight", &truck, rs::MeshData::Box({0.4f, 0.2f, 0.05f}), M::Paint({1.0f, 0.96f, 0.8f}, 0.9f), {x * 0.85f, 1.2f, -4.72f});
        Part("Step", &truck, rs::MeshData::Box({0.3f, 0.08f, 0.6f}), M::Steel(), {x * 1.25f, 0.55f, -3.2f});
        Part("FuelBox", &truck, rs::MeshData::Cylinder(0.3f, 1.0f, 12), M::Steel(), {x * 1.05f, 0.75f, -1.7f}, {90.0f, 0.0f, 0.0f});
        Part("TailLight", &truck, rs::MeshData::Box({0.3f, 0.15f, 0.05f}), M::Paint({0.85f, 0.08f, 0.06f}, 0.6f), {x * 0.85f, 0.9f, 4.82f});
    }
    Part("Grille", &truck, rs::MeshData::Box({1.4f, 0.7f, 0.05f}), M::Steel(), {0.0f, 1.5f, -4.72f});
    Part("Bumper", &truck, rs::MeshData::RoundedBox({2.5f, 0.3f, 0.3f}, 0.06f), dark, {0.0f, 0.7f, -4.7f});
    Part("Stripe", &truck, rs::MeshData::Box({2.45f, 0.25f, 2.25f}), brand, {0.0f, 1.9f, -3.6f});
    auto tank = M::Steel();
    Part("Tank", &truck, rs::MeshData::Capsule(1.1f, 6.6f, 18, 6), tank, {0.0f, 2.1f, 1.2f}, {90.0f, 0.0f, 0.0f});
    Part("TankBand", &truck, rs::MeshData::Cylinder(1.13f, 1.2f, 18), brand, {0.0f, 2.1f, 1.2f}, {90.0f, 0.0f, 0.0f});
    for (float z : {-1.2f, 1.2f, 3.6f})
        Part("Cradle", &truck, rs::MeshData::Box({1.9f, 0.5f, 0.25f}), dark, {0.0f, 1.1f, z});
    Part("Catwalk", &truck, rs::MeshData::Box({0.6f, 0.05f, 5.0f}), M::Steel(), {0.0f, 3.25f, 1.2f});
    for (float x : {-1.0f, 1.0f}) Part("Locker", &truck, rs::MeshData::Box({0.3f, 0.5f, 2.2f}), M::Steel(), {x * 1.0f, 1.05f, 1.4f});
    Part("RearBumper", &truck, rs::MeshData::Box({2.3f, 0.2f, 0.15f}), M::Paint({0.95f, 0.78f, 0.1f}), {0.0f, 0.6f, 4.8f});
    for (float z : {-3.6f, 1.9f, 3.3f})
        for (float x : {-1.0f, 1.0f}) {
            GameObject* wheel = GamePlayProps::Place("Wheel", &truck, {x * 1.05f, 0.5f, z});
            WheelParts(wheel, 0.5f, 0.35f);
        }
}
