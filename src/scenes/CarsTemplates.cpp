#include "scenes/CarsTemplates.h"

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
#include "scenes/GamePlayProps.h"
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

}  // namespace

Template CarsTemplates::Make(const CarDesign& design) {
    return Template(design.name, [design](GameObject& root) { Build(root, design); });
}

void CarsTemplates::Build(GameObject& root, const CarDesign& design) {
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
    auto paint = GamePlayProps::Paint(design.colour);
    GamePlayProps::Shape("Body", &root, rs::MeshData::RoundedBox({p.width, p.bodyHeight, p.length}, 0.12f), paint,
                         {0.0f, floorHeight + p.bodyHeight * 0.5f, 0.0f});
    auto glass = GamePlayProps::Paint({0.55f, 0.70f, 0.82f});
    const float cabinY = floorHeight + p.bodyHeight + p.cabinHeight * 0.5f;
    GamePlayProps::Shape("Cabin", &root, rs::MeshData::RoundedBox({p.width * 0.9f, p.cabinHeight, p.cabinLength}, 0.15f),
                         glass, {0.0f, cabinY, p.cabinOffset});
    GamePlayProps::Shape("Roof", &root, rs::MeshData::Box({p.width * 0.88f, 0.06f, p.cabinLength * 0.9f}), paint,
                         {0.0f, cabinY + p.cabinHeight * 0.5f, p.cabinOffset});
    if (design.shape == "pickup")
        GamePlayProps::Shape("Bed", &root, rs::MeshData::Box({p.width * 0.95f, 0.35f, 2.1f}), GamePlayProps::Paint(design.colour * 0.7f),
                             {0.0f, floorHeight + p.bodyHeight + 0.17f, 1.3f});
    auto lamp = GamePlayProps::Paint({1.0f, 0.95f, 0.7f}, 0.8f);
    for (float x : {-p.width * 0.35f, p.width * 0.35f})
        GamePlayProps::Shape("Headlight", &root, rs::MeshData::Box({0.35f, 0.14f, 0.05f}), lamp,
                             {x, floorHeight + p.bodyHeight * 0.6f, -p.length * 0.5f - 0.01f});

    // Wheels: each turns about its own x axis (the axle); the tyre mesh lies on its side. The
    // tyres stand 2 cm proud of the body's flank, whose plane their caps would fight with.
    auto* wheels = root.AddComponent<VehicleWheelsRotation>();
    auto tyre = GamePlayProps::Paint({0.08f, 0.08f, 0.09f});
    const float axleZ = p.length * 0.5f - 0.8f;
    for (const glm::vec3 at : {glm::vec3(-1, 0, -1), glm::vec3(1, 0, -1), glm::vec3(-1, 0, 1), glm::vec3(1, 0, 1)}) {
        GameObject* wheel = GamePlayProps::Place("Wheel", &root, {at.x * (p.width * 0.5f - 0.10f), wheelRadius, at.z * axleZ});
        GamePlayProps::Shape("Tyre", wheel, rs::MeshData::Cylinder(wheelRadius, 0.24f, 16), tyre, glm::vec3(0.0f),
                             {0.0f, 0.0f, 90.0f});
        GamePlayProps::Shape("Hub", wheel, rs::MeshData::Box({0.26f, 0.18f, 0.18f}), GamePlayProps::Paint({0.7f, 0.7f, 0.72f}),
                             glm::vec3(0.0f));
        wheels->Wheels.emplace_back(wheel);
    }
    wheels->rot_speed_y = 0.0f;
    wheels->rot_speed_z = 0.0f;
    wheels->local = true;

    // The tank on the left rear flank, which faces the pump when the car stands at it.
    const glm::vec3 tankAt{-p.width * 0.5f, floorHeight + p.bodyHeight * 0.7f, p.length * 0.5f - 0.9f};
    GameObject* coverHinge = GamePlayProps::Place("FuelTankCoverHinge", &root, tankAt + glm::vec3(-0.01f, 0.0f, -0.12f));
    GamePlayProps::Shape("CarFuelTankCover", coverHinge, rs::MeshData::Box({0.03f, 0.22f, 0.24f}),
                         GamePlayProps::Paint(design.colour * 0.85f), {0.0f, 0.0f, 0.12f});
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
