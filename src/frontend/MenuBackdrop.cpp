/*
 * Assembles a filling station from a handful of simple meshes and sets an orbiting camera on it.
 * Prop makes one coloured piece, Glow makes one that ignores the scene's light, and Car and Tree
 * put several pieces together. Build lays out the ground, the buildings, the cars and the scenery
 * under one root object and returns that root. The camera is created outside the root, so it is
 * not among the root's children.
 */
#include "frontend/MenuBackdrop.h"

#include <memory>

#include "frontend/MenuCameraOrbit.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshData.h"
#include "platform/render/MeshRenderer.h"

namespace {

// The pieces share these meshes and differ in scale and material. The kit itself lasts only as
// long as Build; afterwards the renderers' shared pointers keep the meshes alive.
struct Kit {
    std::shared_ptr<rs::Mesh> box = rs::Mesh::Create(rs::MeshData::Box(), "backdrop box");
    std::shared_ptr<rs::Mesh> rounded = rs::Mesh::Create(rs::MeshData::RoundedBox(glm::vec3(1.0f), 0.18f, 3), "backdrop rounded box");
    std::shared_ptr<rs::Mesh> cylinder = rs::Mesh::Create(rs::MeshData::Cylinder(0.5f, 1.0f, 16), "backdrop cylinder");
    std::shared_ptr<rs::Mesh> sphere = rs::Mesh::Create(rs::MeshData::Sphere(0.5f, 14, 10), "backdrop sphere");
    std::shared_ptr<rs::Mesh> plane = rs::Mesh::Create(rs::MeshData::Plane(glm::vec2(1.0f)), "backdrop ground");
};

// The position is the centre of the piece in its parent's space, so something standing on the
// ground needs a y of half its height: the mart's walls are 4.8 high and sit at 2.4.
GameObject& Prop(GameObject& parent, const char* name, const std::shared_ptr<rs::Mesh>& mesh, glm::vec4 colour,
                 glm::vec3 position, glm::vec3 size, glm::vec3 euler = glm::vec3(0.0f)) {
    GameObject* o = GameObject::Create(name, &parent);
    o->transform().localPosition = position;
    o->transform().localScale = size;
    if (euler != glm::vec3(0.0f)) o->transform().SetLocalEulerAngles(euler);
    auto* r = o->AddComponent<rs::MeshRenderer>();
    r->mesh = mesh;
    // Each piece gets its own material, so that Glow can make one unlit without changing others
    // that use the same mesh.
    r->material = std::make_shared<rs::Material>(colour);
    r->material->flatShading = true;
    return *o;
}

GameObject& Glow(GameObject& parent, const char* name, const std::shared_ptr<rs::Mesh>& mesh, glm::vec4 colour,
                 glm::vec3 position, glm::vec3 size) {
    GameObject& o = Prop(parent, name, mesh, colour, position, size);
    if (auto* r = o.GetComponent<rs::MeshRenderer>()) r->GetMaterial().unlit = true;
    return o;
}

// The car is built lengthwise along x with its headlights at +x, so a yaw of 0 faces +x and 180
// faces -x. The given point is at the bottom of the wheels.
void Car(GameObject& parent, const Kit& kit, const char* name, glm::vec3 at, float yaw, glm::vec4 paint) {
    GameObject* car = GameObject::Create(name, &parent);
    car->transform().localPosition = at;
    car->transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
    Prop(*car, "Body", kit.rounded, paint, {0, 0.75f, 0}, {4.3f, 0.95f, 1.95f});
    Prop(*car, "Cabin", kit.rounded, {0.16f, 0.20f, 0.28f, 1.0f}, {-0.25f, 1.5f, 0}, {2.3f, 0.75f, 1.75f});
    Prop(*car, "Roof", kit.rounded, paint, {-0.25f, 1.86f, 0}, {2.1f, 0.12f, 1.6f});
    // A wheel is an upright cylinder 0.8 across and 0.3 thick, tipped 90 degrees about x so that
    // its axle lies along z. Its centre height of 0.4 equals its radius, which rests it on the
    // ground.
    for (float x : {-1.35f, 1.35f})
        for (float z : {-0.95f, 0.95f})
            Prop(*car, "Wheel", kit.cylinder, {0.08f, 0.08f, 0.09f, 1.0f}, {x, 0.4f, z}, {0.8f, 0.3f, 0.8f}, {90.0f, 0.0f, 0.0f});
    // The body ends at 4.3 / 2 = 2.15, and this strip reaches 2.185, so it shows just in front of
    // the paint.
    Glow(*car, "Headlights", kit.box, {1.0f, 0.95f, 0.75f, 1.0f}, {2.16f, 0.85f, 0}, {0.05f, 0.22f, 1.5f});
}

// The given point is the foot of the trunk. At size 1 the trunk reaches 2.0 and the leaves span
// 1.2 to 4.0, so the two overlap with no gap.
void Tree(GameObject& parent, const Kit& kit, glm::vec3 at, float size) {
    Prop(parent, "Trunk", kit.cylinder, {0.42f, 0.29f, 0.18f, 1.0f}, at + glm::vec3(0, size, 0), {0.45f * size, 2.0f * size, 0.45f * size});
    Prop(parent, "Leaves", kit.sphere, {0.25f, 0.52f, 0.27f, 1.0f}, at + glm::vec3(0, 2.6f * size, 0), glm::vec3(2.8f * size));
}

}  // namespace

GameObject& MenuBackdrop::Build(const View& view) {
    const Kit kit;
    GameObject* world = GameObject::Create("Backdrop");

    Prop(*world, "Ground", kit.plane, {0.47f, 0.63f, 0.34f, 1.0f}, {0, 0, 0}, {320, 1, 320});
    // The flat layers are kept at different heights so that they don't flicker through each other:
    // the road's top is at 0.06, the lines' at 0.08 and the forecourt's at 0.12.
    Prop(*world, "Road", kit.box, {0.22f, 0.23f, 0.27f, 1.0f}, {0, 0.03f, 15}, {320, 0.06f, 10});
    // Gives 29 dashes 9 apart, from x = -126 to 126.
    for (int i = -14; i <= 14; ++i)
        Prop(*world, "RoadLine", kit.box, {0.96f, 0.88f, 0.55f, 1.0f}, {i * 9.0f, 0.07f, 15}, {3.2f, 0.02f, 0.28f});
    Prop(*world, "Forecourt", kit.box, {0.74f, 0.73f, 0.70f, 1.0f}, {-2, 0.06f, 0}, {40, 0.12f, 20});

    // The canopy over the pumps.
    GameObject* canopy = GameObject::Create("Canopy", world);
    Prop(*canopy, "Roof", kit.box, {0.96f, 0.96f, 0.94f, 1.0f}, {-4, 5.6f, 2}, {17, 0.7f, 9.5f});
    // This band is 0.3 longer and deeper than the roof, so it stands out 0.15 on every side.
    Prop(*canopy, "Fascia", kit.box, {1.0f, 0.50f, 0.10f, 1.0f}, {-4, 5.25f, 2}, {17.3f, 0.45f, 9.8f});
    Glow(*canopy, "Lights", kit.box, {1.0f, 0.97f, 0.86f, 1.0f}, {-4, 5.0f, 2}, {14, 0.05f, 7});
    for (float x : {-10.0f, 2.0f})
        for (float z : {-1.0f, 5.0f}) Prop(*canopy, "Pillar", kit.cylinder, {0.88f, 0.88f, 0.86f, 1.0f}, {x, 2.6f, z}, {0.55f, 5.2f, 0.55f});
    for (float x : {-7.0f, -1.0f}) {
        Prop(*canopy, "Island", kit.box, {0.60f, 0.60f, 0.62f, 1.0f}, {x, 0.25f, 2}, {1.6f, 0.3f, 3.6f});
        Prop(*canopy, "Pump", kit.rounded, {0.85f, 0.20f, 0.18f, 1.0f}, {x, 1.3f, 2}, {1.0f, 1.9f, 0.8f});
        // The pump's front is at z = 2.4 and the screen spans 2.40 to 2.44. Moving or resizing the
        // pump means moving the screen with it.
        Glow(*canopy, "PumpScreen", kit.box, {0.45f, 0.95f, 1.0f, 1.0f}, {x, 1.7f, 2.42f}, {0.6f, 0.4f, 0.04f});
    }

    // The mini-mart with its lit window and sign.
    GameObject* mart = GameObject::Create("Mart", world);
    Prop(*mart, "Walls", kit.box, {0.95f, 0.90f, 0.80f, 1.0f}, {12, 2.4f, -5}, {13, 4.8f, 8});
    Prop(*mart, "Roof", kit.box, {0.28f, 0.30f, 0.36f, 1.0f}, {12, 4.95f, -5}, {13.8f, 0.4f, 8.8f});
    // The wall's front is at z = -1, so the window and the door are centred at -0.98 to show in
    // front of it.
    Glow(*mart, "Window", kit.box, {1.0f, 0.86f, 0.52f, 1.0f}, {12, 1.7f, -0.98f}, {8.5f, 2.4f, 0.05f});
    Prop(*mart, "Door", kit.box, {0.20f, 0.32f, 0.42f, 1.0f}, {17, 1.3f, -0.98f}, {1.6f, 2.6f, 0.06f});
    Glow(*mart, "Sign", kit.box, {0.22f, 0.80f, 0.45f, 1.0f}, {12, 4.0f, -0.9f}, {6, 0.9f, 0.1f});

    // The car wash, a blue shed with an open bay.
    GameObject* wash = GameObject::Create("CarWash", world);
    Prop(*wash, "Back", kit.box, {0.26f, 0.48f, 0.85f, 1.0f}, {-22, 2.3f, -8}, {8, 4.6f, 0.6f});
    // The sides run from z = -8 to 2, and no piece closes the far end, which leaves the bay open
    // towards the road.
    for (float x : {-25.7f, -18.3f}) Prop(*wash, "Side", kit.box, {0.26f, 0.48f, 0.85f, 1.0f}, {x, 2.3f, -3}, {0.6f, 4.6f, 10});
    Prop(*wash, "Roof", kit.box, {0.92f, 0.94f, 0.98f, 1.0f}, {-22, 4.8f, -3}, {8.6f, 0.5f, 10.6f});
    Prop(*wash, "Stripe", kit.box, {1.0f, 0.80f, 0.20f, 1.0f}, {-22, 4.2f, 2.05f}, {8.6f, 0.5f, 0.1f});

    // The price sign by the road.
    Prop(*world, "SignPole", kit.cylinder, {0.55f, 0.57f, 0.62f, 1.0f}, {20, 4, 9}, {0.4f, 8, 0.4f});
    Prop(*world, "SignBoard", kit.rounded, {1.0f, 0.50f, 0.10f, 1.0f}, {20, 8.6f, 9}, {3.2f, 3.4f, 0.4f});
    Glow(*world, "SignPrice", kit.box, {1.0f, 0.98f, 0.90f, 1.0f}, {20, 8.3f, 9.22f}, {2.4f, 1.0f, 0.04f});

    // Each car's y is the top of the surface beneath it: 0.12 on the forecourt, 0.06 on the road.
    // The two on the road keep to opposite sides of the centre line at z = 15 and face opposite
    // ways.
    Car(*world, kit, "CarAtPump", {-4, 0.12f, 2}, 0.0f, {0.10f, 0.66f, 0.74f, 1.0f});
    Car(*world, kit, "CarOnRoad", {-30, 0.06f, 17}, 0.0f, {0.95f, 0.78f, 0.20f, 1.0f});
    Car(*world, kit, "CarWaiting", {26, 0.06f, 13}, 180.0f, {0.80f, 0.22f, 0.30f, 1.0f});

    // Tree size comes from x, and the remainder keeps its sign: x = 4 gives 1.08, -30 gives 1.0
    // and -20 gives 0.84.
    for (glm::vec3 at : {glm::vec3(-34, 0, -14), glm::vec3(-30, 0, -22), glm::vec3(4, 0, -18), glm::vec3(28, 0, -12),
                         glm::vec3(34, 0, -4), glm::vec3(-40, 0, 2), glm::vec3(40, 0, 28), glm::vec3(-20, 0, 30)})
        Tree(*world, kit, at, 1.0f + 0.08f * static_cast<float>(static_cast<int>(at.x) % 3));
    // Hills are flattened spheres sunk below the ground: one 40 high centred at -6 shows its top
    // 14 units.
    for (glm::vec3 at : {glm::vec3(-80, -6, -110), glm::vec3(0, -10, -130), glm::vec3(90, -8, -115), glm::vec3(150, -6, -40)})
        Prop(*world, "Hill", kit.sphere, {0.38f, 0.55f, 0.36f, 1.0f}, at, {110, 40, 80});

    GameObject* cameraObject = GameObject::Create("MenuCamera");
    auto* camera = cameraObject->AddComponent<rs::Camera>();
    camera->fieldOfView = 50.0f;
    camera->farClipPlane = 400.0f;
    auto* orbit = cameraObject->AddComponent<MenuCameraOrbit>();
    orbit->pivot = {-2.0f, view.lookHeight, 0.0f};
    orbit->radius = view.distance;
    // Added to the pivot's y, this gives distance * 0.3 + 2 whatever the look height: at distance
    // 20 and look height 3 it is 5, and the sum is 8.
    orbit->height = view.distance * 0.3f + 2.0f - view.lookHeight;
    orbit->angle = view.angle;
    orbit->yawOffset = view.yawOffset;
    // Comes after the settings above, so that the camera is placed with this view's values.
    orbit->Place();
    return *world;
}
