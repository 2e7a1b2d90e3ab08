/*
 * Builds the customer cars for the wash out of simple shapes, from a short table of designs. Make
 * wraps a design in a Template, whose callback runs Build on a new root object. Build merges body
 * and cabin into one mesh, then paints two pictures of it, texel by texel: the clean car and the
 * same car under dirt. The surface starts with the dirty picture and holds the clean one to
 * reveal, while a counter compares against the dirty one. The path mover tells the car's
 * controller when the car reaches the end of a path.
 */
#include "scenes/CarWashCars.h"

#include <cmath>
#include <memory>

#include "carwash/CarWashController.h"
#include "forecourt/VehicleWheelsRotation.h"
#include "platform/paint/ChangeCounter.h"
#include "platform/paint/PaintableSurface.h"
#include "platform/paths/PathMover.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/GamePlayProps.h"
#include "scenes/HudWidgets.h"
#include "scenes/IconGenerator.h"

namespace {

constexpr float kWheelRadius = 0.36f;
// Height of the body's underside, 0.36 * 0.7 = 0.252. The mesh, the colliders and the dirt shading
// all measure from it, so they move together when the wheel size changes.
constexpr float kFloor = kWheelRadius * 0.7f;

// Smooth value noise in [0, 1], for blotches of mud.
float Noise(float x, float y, unsigned seed) {
    // Gives a grid point a repeatable value: the same i, j and seed return the same number. The
    // arithmetic is unsigned so that overflow wraps in a defined way, negative grid positions
    // included. The low 16 bits divided by 65535 give 0 to 1.
    auto hash = [seed](int i, int j) {
        unsigned h = static_cast<unsigned>(i) * 374761393u + static_cast<unsigned>(j) * 668265263u + seed * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
    };
    // Floor and not a plain cast, which would round towards zero: x = -0.25 has to give i = -1 and
    // fx = 0.75, or the pattern would break at the axes.
    const int i = static_cast<int>(std::floor(x)), j = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(i), fy = y - static_cast<float>(j);
    // Eases the blend so that its slope is zero at the cell edges; plain fx and fy would show the
    // grid as creases.
    const float sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
    const float a = hash(i, j), b = hash(i + 1, j), c = hash(i, j + 1), d = hash(i + 1, j + 1);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// The outer faces of a box, bottom left out (nobody washes under a car).
rs::MeshData OpenBox(glm::vec3 size, glm::vec3 centre) {
    rs::MeshData box = rs::MeshData::Box(size);
    rs::MeshData out;
    for (std::size_t t = 0; t + 2 < box.indices.size(); t += 3) {
        const rs::Vertex& v = box.vertices[box.indices[t]];
        // A downward face has a normal of y = -1 and a side face 0, so -0.5 tells them apart. The
        // first corner's normal is taken to speak for the whole triangle.
        if (v.normal.y < -0.5f) continue;
        for (int k = 0; k < 3; ++k) {
            rs::Vertex w = box.vertices[box.indices[t + static_cast<std::size_t>(k)]];
            w.position += centre;
            out.indices.push_back(static_cast<std::uint32_t>(out.vertices.size()));
            out.vertices.push_back(w);
        }
    }
    return out;
}

GameObject* FacePanel(const std::string& name, GameObject* parent, const glm::vec3& position, Icon icon) {
    GameObject* o = GamePlayProps::Place(name, parent, position);
    auto* canvas = o->AddComponent<rs::Canvas>();
    canvas->renderMode = rs::CanvasRenderMode::WorldSpace;
    canvas->faceCamera = true;
    o->AddComponent<rs::RectTransform>()->sizeDelta = {100.0f, 100.0f};
    // 100 units at a scale of 0.01 make a panel one world unit across.
    o->transform().localScale = glm::vec3(0.01f);
    auto* image = o->AddComponent<rs::Image>();
    image->sprite = HudWidgets::IconTexture(icon);
    image->preserveAspect = true;
    o->SetActive(false);
    return o;
}

}  // namespace

std::vector<CarWashCarDesign> CarWashCars::Designs() {
    return {
        {"WashSedan", {0.80f, 0.12f, 0.12f}, {1.8f, 0.72f, 4.3f}, {1.6f, 0.62f, 2.1f}, 1.15f, 0.85f, 11},
        {"WashHatchback", {0.15f, 0.35f, 0.80f}, {1.75f, 0.78f, 3.8f}, {1.6f, 0.72f, 2.2f}, 1.2f, 0.80f, 23},
        {"WashVan", {0.92f, 0.92f, 0.90f}, {1.95f, 0.95f, 4.8f}, {1.85f, 0.9f, 3.4f}, 1.1f, 0.90f, 37},
    };
}

Template CarWashCars::Make(const CarWashCarDesign& design) {
    // The design is captured by value because the template outlives it: BuildBay passes in
    // elements of a temporary list that is gone after its loop.
    return Template(design.name, [design](GameObject& root) { Build(root, design); });
}

void CarWashCars::Build(GameObject& root, const CarWashCarDesign& design) {
    root.tag = "Cars";
    const glm::vec3 body = design.size, cabin = design.cabin;
    const float top = kFloor + body.y + cabin.y;
    root.AddComponent<rs::Rigidbody>()->isKinematic = true;
    auto* shadow = root.AddComponent<rs::BlobShadow>();
    shadow->radius = body.z * 0.55f;
    shadow->groundHeight = 0.02f;

    // One paintable mesh: body and cabin, each face its own part of the atlas.
    const float cabinShift = body.z * 0.08f;
    // The cabin is appended before the unwrap so that both boxes share one atlas without sharing
    // texels. The mesh must keep these coordinates from here on, as the renderer and the paint
    // surface both use them.
    rs::MeshData mesh = OpenBox(body, {0.0f, kFloor + body.y * 0.5f, 0.0f});
    mesh.Append(OpenBox(cabin, {0.0f, kFloor + body.y + cabin.y * 0.5f, cabinShift}));
    rs::UnwrapFacesToAtlas(mesh, 0.008f);

    GameObject* shell = GameObject::Create("CarBody", &root);
    auto* renderer = shell->AddComponent<rs::MeshRenderer>();
    renderer->mesh = rs::Mesh::Create(mesh, design.name + " body");
    renderer->GetMaterial().SetBaseColor(glm::vec4(1.0f));
    renderer->GetMaterial().specular = 0.3f;
    auto* surface = shell->AddComponent<rs::PaintableSurface>();
    shell->tag = "Cars";
    // Colliders that follow the body's shape, so the jet lands where the paint is.
    auto solid = [&](const char* name, glm::vec3 size, glm::vec3 centre) {
        GameObject* o = GameObject::Create(name, shell);
        o->tag = "Cars";
        auto* box = o->AddComponent<rs::BoxCollider>();
        box->size = size;
        box->center = centre;
    };
    // For the sedan this box runs from 0.126 to 0.972 in height. The top matches the painted body,
    // while the bottom reaches half of kFloor below it.
    solid("BodyCollider", {body.x, body.y + kFloor * 0.5f, body.z}, {0.0f, kFloor * 0.5f + (body.y + kFloor * 0.5f) * 0.5f, 0.0f});
    solid("CabinCollider", cabin, {0.0f, kFloor + body.y + cabin.y * 0.5f, cabinShift});

    // First the clean look (paint, darker glass on the cabin's sides), then the dirt over it.
    rs::Bitmap clean(kTexels, kTexels, glm::u8vec4(255));
    rs::Bitmap dirty(kTexels, kTexels, glm::u8vec4(255));
    // The body's top under the cabin is inside the car: it does not count.
    auto mask = std::make_shared<rs::Bitmap>(kTexels, kTexels, glm::u8vec4(255));
    surface->Build(mesh, dirty);  // positions first, for the looks below
    const glm::vec3 mud{0.36f, 0.27f, 0.17f}, dust{0.62f, 0.56f, 0.45f}, glass{0.30f, 0.42f, 0.52f};
    const float glassFrom = kFloor + body.y + 0.08f, glassTo = top - 0.1f;
    for (int y = 0; y < kTexels; ++y)
        for (int x = 0; x < kTexels; ++x) {
            const int i = y * kTexels + x;
            const glm::vec3 q = surface->TexelPosition(i);
            if (std::abs(q.y - (kFloor + body.y)) < 0.01f && std::abs(q.x) < cabin.x * 0.5f - 0.01f &&
                std::abs(q.z - cabinShift) < cabin.z * 0.5f - 0.01f)
                mask->Set(x, y, glm::u8vec4(0, 0, 0, 255));
            glm::vec3 colour = design.paint;
            // Glass is chosen by height alone. On the sedan the band runs from 1.052 to 1.492, so
            // the body's top at 0.972 and the roof at 1.592 keep the paint colour.
            if (q.y > glassFrom && q.y < glassTo) colour = glass;
            colour *= 0.92f + 0.08f * Noise(q.x * 9.0f + q.z * 3.0f, q.y * 9.0f, design.seed);
            // Adding 0.5 rounds to the nearest step, since the conversion to bytes cuts off the
            // fraction.
            clean.Set(x, y, glm::u8vec4(glm::clamp(colour, 0.0f, 1.0f) * 255.0f + 0.5f, 255));
            // Mud thickest low down, dust above; never so thin that a washed texel looks the same.
            const float low = 1.0f - glm::clamp((q.y - kFloor) / (top - kFloor), 0.0f, 1.0f);
            const float blotch = Noise(q.x * 2.5f + q.y * 1.7f, q.z * 2.5f - q.y, design.seed + 7u);
            const glm::vec3 grime = glm::mix(dust, mud, glm::clamp(low * 0.8f + blotch * 0.5f, 0.0f, 1.0f));
            // With a dirt of 0.85 and a blotch of 0.5 the cover is 0.85 * 0.925, about 0.79. The
            // lower limit of 0.6 keeps enough grime on thin spots for washing to show.
            const float cover = glm::clamp(design.dirt * (0.75f + 0.35f * blotch), 0.6f, 1.0f);
            dirty.Set(x, y, glm::u8vec4(glm::clamp(glm::mix(colour, grime, cover), 0.0f, 1.0f) * 255.0f + 0.5f, 255));
        }
    // The first call had a plain white picture and served to find the texel positions. This one
    // gives the surface the finished dirt.
    surface->Build(mesh, dirty);
    surface->revealTexture = std::make_shared<rs::Bitmap>(clean);
    auto* counter = shell->AddComponent<rs::ChangeCounter>();
    // The counter measures change away from the dirty start, so it needs its own picture of that
    // state to compare the painted surface with.
    counter->reference = std::make_shared<rs::Bitmap>(dirty);
    counter->threshold = 0.12f;
    counter->mask = mask;

    auto tyre = GamePlayProps::Paint({0.08f, 0.08f, 0.09f});
    auto* wheels = root.AddComponent<VehicleWheelsRotation>();
    // The axles sit 0.8 in from each end: 2.15 - 0.8 = 1.35 either side of the middle on the
    // sedan. The tyre is turned on a child object, which leaves the wheel's own axes straight for
    // spinning.
    const float axleZ = body.z * 0.5f - 0.8f;
    for (const glm::vec3 at : {glm::vec3(-1, 0, -1), glm::vec3(1, 0, -1), glm::vec3(-1, 0, 1), glm::vec3(1, 0, 1)}) {
        GameObject* wheel = GamePlayProps::Place("Wheel", &root, {at.x * (body.x * 0.5f - 0.08f), kWheelRadius, at.z * axleZ});
        GamePlayProps::Shape("Tyre", wheel, rs::MeshData::Cylinder(kWheelRadius, 0.24f, 16), tyre, glm::vec3(0.0f),
                             {0.0f, 0.0f, 90.0f});
        wheels->Wheels.emplace_back(wheel);
    }
    wheels->rot_speed_y = 0.0f;
    wheels->rot_speed_z = 0.0f;
    wheels->local = true;
    auto lamp = GamePlayProps::Paint({1.0f, 0.95f, 0.7f}, 0.8f);
    for (float x : {-body.x * 0.33f, body.x * 0.33f})
        GamePlayProps::Shape("Headlight", &root, rs::MeshData::Box({0.35f, 0.14f, 0.05f}), lamp,
                             {x, kFloor + body.y * 0.6f, -body.z * 0.5f - 0.02f});

    auto* controller = root.AddComponent<CarWashController>();
    controller->AccuracyMultiple = design.AccuracyMultiple;
    controller->CounterObj = counter;
    // The three faces share one spot above the roof and start hidden, so showing one means hiding
    // the one before it.
    const glm::vec3 faceAt{0.0f, top + 0.7f, 0.0f};
    controller->Happyemoji = FacePanel("Happyemoji", &root, faceAt, Icon::MoodExcited);
    controller->Unsatisfactory = FacePanel("Unsatisfactory", &root, faceAt, Icon::MoodNeutral);
    controller->Angry = FacePanel("Angry", &root, faceAt, Icon::MoodAngry);

    auto* mover = root.AddComponent<rs::PathMover>();
    mover->speed = 4.0f;
    // The callback keeps a reference to the controller, so the controller has to be added before
    // the mover is hooked up.
    mover->onPathEnd.Add([c = Ref<CarWashController>(controller)] { c->CarReadyToWash(); });
}
