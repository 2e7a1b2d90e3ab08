#include "scenes/ForecourtScenery.h"

#include <cmath>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "forecourt/CarFuelDemand.h"
#include "forecourt/PumpScreenDisplay.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/AmbientOcclusion.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilders.h"
#include "scenes/GamePlayProps.h"
#include "scenes/StationMaterials.h"

namespace {

using M = StationMaterials;
using Props = GamePlayProps;

constexpr float kSlabTop = 0.02f;
const glm::vec3 kSteelDark{0.30f, 0.32f, 0.35f};
const glm::vec3 kYellow{0.95f, 0.78f, 0.10f};
const glm::vec3 kBlack{0.08f, 0.08f, 0.09f};
const glm::vec3 kLeaf{0.22f, 0.42f, 0.18f};
const glm::vec3 kBark{0.36f, 0.25f, 0.16f};
const glm::vec3 kWood{0.55f, 0.40f, 0.26f};

// What the forecourt's roof, walls and pump hide from the open sky, for the baked shade.
std::vector<rs::OcclusionBox> Occluders() {
    return {
        {{-7.0f, 4.95f, -11.0f}, {7.0f, 5.45f, -2.0f}},   // canopy roof
        {{-0.6f, 0.0f, -5.35f}, {0.6f, 2.55f, -4.65f}},   // pump
        {{-3.0f, 0.0f, -5.75f}, {3.0f, 0.3f, -4.25f}},    // island
        {{-7.1f, 0.0f, 9.0f}, {7.1f, 4.2f, 17.1f}},        // mart
        {{-6.2f, 0.0f, -10.2f}, {-5.8f, 5.0f, -9.8f}},     // pillars
        {{5.8f, 0.0f, -10.2f}, {6.2f, 5.0f, -9.8f}},
        {{-6.2f, 0.0f, -3.2f}, {-5.8f, 5.0f, -2.8f}},
        {{5.8f, 0.0f, -3.2f}, {6.2f, 5.0f, -2.8f}},
    };
}

// A static mesh at a place under `parent`, its baked contact shade darkening it toward the
// ground; `casts` false keeps it out of the sun's shadow map (flat ground, far scenery).
void Prop(const std::string& name, GameObject* parent, rs::MeshData mesh, std::shared_ptr<rs::Material> material,
          glm::vec3 position, glm::vec3 euler = glm::vec3(0.0f), float contact = 0.5f, bool casts = true) {
    const glm::mat4 parentWorld = parent ? parent->transform().localToWorldMatrix() : glm::mat4(1.0f);
    const glm::mat4 world = parentWorld * glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(Transform::Euler(euler));
    if (contact > 0.0f) rs::AmbientOcclusion::GroundContact(mesh, world, 0.0f, contact);
    if (PropBatch* batch = PropBatch::Current()) {
        batch->Add(mesh, world, material, casts);
        return;
    }
    GameObject* o = Props::Place(name, parent, position, euler);
    auto* r = o->AddComponent<rs::MeshRenderer>();
    r->mesh = rs::Mesh::Create(std::move(mesh), name);
    r->material = std::move(material);
    r->castShadows = casts;
}

// A collider the station always had, where the batched mesh now stands.
void Solid(const std::string& name, GameObject* parent, glm::vec3 position, glm::vec3 size, glm::vec3 centre = glm::vec3(0.0f)) {
    auto* box = Props::Place(name, parent, position)->AddComponent<rs::BoxCollider>();
    box->size = size;
    box->center = centre;
}

rs::MeshData Box(glm::vec3 size) { return rs::MeshData::Box(size); }

// A tube along `points` (a hose, a rail), `sides` facets round.
rs::MeshData Tube(const std::vector<glm::vec3>& points, float radius, int sides = 8) {
    rs::MeshData m;
    const auto n = static_cast<int>(points.size());
    for (int i = 0; i < n; ++i) {
        const glm::vec3 ahead = points[static_cast<std::size_t>(std::min(i + 1, n - 1))] - points[static_cast<std::size_t>(std::max(i - 1, 0))];
        const glm::vec3 t = glm::normalize(ahead);
        const glm::vec3 side = glm::normalize(std::abs(t.y) < 0.95f ? glm::cross(t, glm::vec3(0, 1, 0)) : glm::cross(t, glm::vec3(1, 0, 0)));
        const glm::vec3 up = glm::cross(side, t);
        for (int k = 0; k <= sides; ++k) {
            const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(sides);
            const glm::vec3 nrm = side * std::cos(a) + up * std::sin(a);
            m.vertices.push_back({points[static_cast<std::size_t>(i)] + nrm * radius, nrm, {static_cast<float>(k) / sides, static_cast<float>(i)}});
        }
    }
    const auto ring = static_cast<std::uint32_t>(sides + 1);
    for (std::uint32_t i = 0; i + 1 < static_cast<std::uint32_t>(n); ++i)
        for (std::uint32_t k = 0; k < static_cast<std::uint32_t>(sides); ++k) {
            const std::uint32_t a = i * ring + k, b = a + 1, c = a + ring, d = c + 1;
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
    return m;
}

void Sun() {
    GameObject* sun = Props::Place("Sun", nullptr, {0.0f, 30.0f, 0.0f}, {-50.0f, 35.0f, 0.0f});
    auto* light = sun->AddComponent<rs::Light>();
    // The forecourt, the canopy and the mart's front: what the player walks about in.
    light->shadowCentre = {0.0f, 0.0f, -3.0f};
    light->shadowRadius = 24.0f;
}

// A piece of the grass from `from` to `to` (x, z), its texture laid by world place so that
// pieces meet without a seam.
void Grass(GameObject* env, glm::vec2 from, glm::vec2 to, glm::ivec2 subdivisions) {
    const glm::vec2 centre = (from + to) * 0.5f;
    rs::MeshData piece = rs::MeshData::Plane(to - from, subdivisions);
    for (rs::Vertex& v : piece.vertices)
        v.uv = glm::vec2(v.position.x + centre.x + 200.0f, 200.0f - v.position.z - centre.y) / 8.0f;
    Prop("Ground", env, std::move(piece), M::Grass(), {centre.x, 0.0f, centre.y}, {}, 0.0f, false);
}

void Ground() {
    GameObject* env = GameObject::Create("Environment");
    // Grass 400 m square round the forecourt slab and the road, not under them: the slab and
    // the road would only shade those pixels a second time. The pieces reach half a metre
    // under the slab's and the road's edges and over each other, so no crack shows the sky
    // where a raised edge meets the grass.
    Grass(env, {-200.0f, -200.0f}, {200.0f, -24.0f}, {8, 4});
    Grass(env, {-200.0f, 8.5f}, {200.0f, 200.0f}, {8, 4});
    Grass(env, {-200.0f, -16.0f}, {-19.5f, 9.0f}, {4, 1});
    Grass(env, {19.5f, -16.0f}, {200.0f, 9.0f}, {4, 1});
    Solid("Ground", env, {0.0f, 0.0f, 0.0f}, {160.0f, 0.1f, 160.0f}, {0.0f, -0.05f, 0.0f});
    Prop("Road", env, M::Tiled(rs::MeshData::Plane({400.0f, 9.0f}), {400.0f, 9.0f}, {12.0f, 9.0f}), M::Road(), {0.0f, 0.006f, -20.0f},
         {}, 0.0f, false);
    // The forecourt reaches the mart's front wall; its shade under the canopy is baked in, on
    // a metre's grid. It is laid in four slabs, so those behind the camera are left out; each
    // carries on the concrete's pattern where its neighbour stops.
    const glm::vec2 slabSize{40.0f, 25.0f}, tile{8.0f, 8.0f};
    const glm::vec3 slabAt{0.0f, kSlabTop, -3.5f};
    const std::vector<rs::OcclusionBox> occluders = Occluders();
    const glm::vec2 part = slabSize * 0.5f;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            rs::MeshData slab = M::Tiled(rs::MeshData::Plane(part, glm::ivec2(20, 13)), part, tile);
            // Texture rows run toward -z, from the slab's +z edge.
            const glm::vec2 offset = glm::vec2(static_cast<float>(i) * part.x, static_cast<float>(1 - j) * part.y) / tile;
            for (rs::Vertex& v : slab.vertices) v.uv += offset;
            const glm::vec3 at = slabAt + glm::vec3((static_cast<float>(i) - 0.5f) * part.x, 0.0f, (static_cast<float>(j) - 0.5f) * part.y);
            rs::AmbientOcclusion::Bake(slab, glm::translate(glm::mat4(1.0f), at), occluders, 7.0f, 0.55f, 20);
            Prop("ForecourtSlab", env, std::move(slab), M::Concrete(), at, {}, 0.0f, false);
        }
    // The car-wash plot and its lane, east of the forecourt, left as bare asphalt.
    Prop("EastLot", env, M::Tiled(rs::MeshData::Plane({16.0f, 34.0f}), {16.0f, 34.0f}, {8.0f, 8.0f}), M::Asphalt(),
         {28.0f, 0.012f, -1.0f}, {}, 0.0f, false);

    // Bay markings: the pump lane edged in yellow, the stop line, the parking bays by the mart.
    const auto paint = M::Paint({0.95f, 0.80f, 0.15f});
    const auto white = M::Paint({0.92f, 0.92f, 0.88f});
    for (float z : {-9.6f, -6.4f}) Prop("LaneLine", env, Box({16.0f, 0.005f, 0.12f}), paint, {2.0f, kSlabTop + 0.004f, z}, {}, 0.0f, false);
    Prop("StopLine", env, Box({0.3f, 0.005f, 3.0f}), white, {-5.0f, kSlabTop + 0.004f, -8.0f}, {}, 0.0f, false);
    for (float x = -18.0f; x <= -9.0f; x += 3.0f)
        Prop("BayLine", env, Box({0.12f, 0.005f, 4.5f}), white, {x, kSlabTop + 0.004f, 5.5f}, {}, 0.0f, false);
}

void Canopy() {
    GameObject* canopy = GameObject::Create("Canopy");
    Prop("Roof", canopy, Box({14.0f, 0.5f, 9.0f}), M::Paint(M::kCream), {0.0f, 5.2f, -6.5f}, {}, 0.0f);
    // The underside catches the lights' glow rather than the ground's brown bounce.
    Prop("Soffit", canopy, Box({13.8f, 0.02f, 8.8f}), M::Paint({0.86f, 0.87f, 0.88f}, 0.35f), {0.0f, 4.94f, -6.5f}, {}, 0.0f, false);
    // Brand band round all four sides, a lit strip along its lower edge.
    struct Side {
        glm::vec3 at, size;
        float yaw;
    };
    const Side sides[] = {{{0.0f, 5.2f, -11.05f}, {14.2f, 0.8f, 0.1f}, 180.0f},
                          {{0.0f, 5.2f, -1.95f}, {14.2f, 0.8f, 0.1f}, 0.0f},
                          {{-7.05f, 5.2f, -6.5f}, {0.1f, 0.8f, 9.2f}, -90.0f},
                          {{7.05f, 5.2f, -6.5f}, {0.1f, 0.8f, 9.2f}, 90.0f}};
    for (const Side& s : sides) {
        Prop("Fascia", canopy, Box(s.size), M::Paint(M::kBrand), s.at, {}, 0.0f);
        const glm::vec3 strip = s.size.x > s.size.z ? glm::vec3(s.size.x, 0.08f, s.size.z + 0.04f) : glm::vec3(s.size.x + 0.04f, 0.08f, s.size.z);
        Prop("LitEdge", canopy, Box(strip), M::Paint({1.0f, 0.97f, 0.85f}, 1.4f), s.at - glm::vec3(0.0f, 0.38f, 0.0f), {}, 0.0f, false);
        Prop("TopEdge", canopy, Box(strip), M::Paint(M::kCream), s.at + glm::vec3(0.0f, 0.42f, 0.0f), {}, 0.0f, false);
    }
    for (float yaw : {180.0f, 0.0f}) {
        const float z = yaw == 0.0f ? -1.88f : -11.12f;
        Props::WorldText("Brand", canopy, {0.0f, 5.22f, z}, yaw, {6.0f, 0.7f}, "ROADSIDE", 58.0f, glm::vec4(1.0f));
    }
    for (float x : {-6.0f, 6.0f})
        for (float z : {-10.0f, -3.0f}) {
            Prop("Pillar", canopy, rs::MeshData::RoundedBox({0.4f, 5.0f, 0.4f}, 0.06f), M::Steel(), {x, 2.5f, z}, {}, 0.6f);
            Solid("Pillar", canopy, {x, 2.5f, z}, {0.4f, 5.0f, 0.4f});
            Prop("PillarFoot", canopy, Box({0.6f, 0.9f, 0.6f}), M::Paint(M::kBrand), {x, 0.45f, z}, {}, 0.5f);
        }
    for (float x : {-4.0f, 0.0f, 4.0f})
        for (float z : {-8.5f, -4.5f})
            Prop("CanopyLight", canopy, Box({2.4f, 0.05f, 0.6f}), M::Paint({1.0f, 1.0f, 0.9f}, 1.0f), {x, 4.92f, z}, {}, 0.0f, false);
}

void Kerbs() {
    GameObject* kerbs = GameObject::Create("Kerbs");
    const auto stone = M::Paint(M::kKerb);
    // Front edge between the two driveways, the sides up to the mart, the island of grass by the exit.
    struct Run {
        glm::vec3 at, size;
    };
    const Run runs[] = {{{4.0f, 0.08f, -16.0f}, {16.0f, 0.16f, 0.3f}},
                        {{-20.0f, 0.08f, -1.5f}, {0.3f, 0.16f, 21.0f}},
                        {{20.0f, 0.08f, 0.5f}, {0.3f, 0.16f, 17.0f}}};
    for (const Run& r : runs) Prop("Kerb", kerbs, Box(r.size), stone, r.at, {}, 0.16f);
    // Bollards guard the pump island's ends and the mart's corners.
    for (glm::vec3 at : {glm::vec3(-3.4f, 0.0f, -5.0f), glm::vec3(3.4f, 0.0f, -5.0f), glm::vec3(-6.5f, 0.0f, 8.3f), glm::vec3(6.5f, 0.0f, 8.3f)}) {
        Prop("Bollard", kerbs, rs::MeshData::Cylinder(0.11f, 0.9f, 12), M::Paint(kYellow), at + glm::vec3(0.0f, 0.45f + kSlabTop, 0.0f), {}, 0.4f);
        Prop("BollardBand", kerbs, rs::MeshData::Cylinder(0.115f, 0.12f, 12), M::Paint(kBlack), at + glm::vec3(0.0f, 0.72f + kSlabTop, 0.0f), {}, 0.0f);
    }
}

// The price totem by the road: brand head, price panel lit from within, a foot of stone.
void PriceTotem() {
    GameObject* totem = Props::Place("PriceTotem", nullptr, {-24.0f, 0.0f, -14.0f}, {0.0f, 20.0f, 0.0f});
    Prop("Foot", totem, Box({2.2f, 0.6f, 0.8f}), M::Paint(M::kKerb), {0.0f, 0.3f, 0.0f}, {}, 0.3f);
    Prop("Post", totem, rs::MeshData::RoundedBox({1.8f, 5.4f, 0.5f}, 0.08f), M::Paint(M::kBrand), {0.0f, 3.3f, 0.0f}, {}, 0.0f);
    Prop("Head", totem, rs::MeshData::RoundedBox({2.0f, 1.3f, 0.6f}, 0.1f), M::Paint(M::kCream), {0.0f, 6.4f, 0.0f}, {}, 0.0f);
    Prop("PricePanel", totem, Box({1.6f, 1.6f, 0.54f}), M::Paint({0.06f, 0.07f, 0.09f}), {0.0f, 3.6f, 0.0f}, {}, 0.0f);
    const std::string price = std::to_string(CarFuelDemand::kCoinsPerLitre);
    for (float yaw : {180.0f, 0.0f}) {
        const float z = yaw == 0.0f ? 1.0f : -1.0f;
        Props::WorldText("Brand", totem, {0.0f, 6.4f, z * 0.31f}, yaw, {1.9f, 0.6f}, "ROADSIDE", 44.0f, glm::vec4(M::kBrand, 1.0f));
        Props::WorldText("Fuel", totem, {0.0f, 4.1f, z * 0.28f}, yaw, {1.5f, 0.4f}, "UNLEADED", 28.0f, glm::vec4(1.0f));
        Props::WorldText("FuelPrice", totem, {0.0f, 3.45f, z * 0.28f}, yaw, {1.5f, 0.9f}, price, 80.0f, glm::vec4(1.0f, 0.78f, 0.12f, 1.0f));
        Props::WorldText("Unit", totem, {0.0f, 2.95f, z * 0.28f}, yaw, {1.5f, 0.3f}, "COINS / LITRE", 18.0f, glm::vec4(0.85f, 0.85f, 0.85f, 1.0f));
        Props::WorldText("Shop", totem, {0.0f, 2.0f, z * 0.26f}, yaw, {1.6f, 0.4f}, "MART  \u2022  CAR WASH", 22.0f, glm::vec4(1.0f));
    }
}

void StreetFurniture() {
    GameObject* furniture = GameObject::Create("StreetFurniture");
    // Lamp posts along the front and beside the mart.
    for (glm::vec3 at : {glm::vec3(-14.0f, 0.0f, -15.2f), glm::vec3(10.0f, 0.0f, -15.2f), glm::vec3(-19.0f, 0.0f, 6.0f), glm::vec3(19.0f, 0.0f, 6.0f)}) {
        GameObject* lamp = Props::Place("LampPost", furniture, at);
        Prop("Pole", lamp, rs::MeshData::Cylinder(0.09f, 6.0f, 10), M::Steel(), {0.0f, 3.0f, 0.0f}, {}, 0.3f);
        const float toward = at.z < 0.0f ? 0.8f : -0.8f;
        Prop("Arm", lamp, Box({0.08f, 0.08f, 1.6f}), M::Paint(kSteelDark), {0.0f, 5.95f, toward}, {}, 0.0f);
        Prop("Head", lamp, Box({0.35f, 0.12f, 0.6f}), M::Paint(kSteelDark), {0.0f, 5.9f, toward * 2.0f}, {}, 0.0f);
        Prop("Glow", lamp, Box({0.28f, 0.02f, 0.5f}), M::Paint({1.0f, 0.95f, 0.8f}, 1.2f), {0.0f, 5.83f, toward * 2.0f}, {}, 0.0f, false);
    }
    // Bins on the pump island's ends and by the mart door.
    for (glm::vec3 at : {glm::vec3(-2.5f, 0.3f, -5.0f), glm::vec3(2.5f, 0.3f, -5.0f), glm::vec3(-2.6f, kSlabTop, 8.4f)}) {
        GameObject* bin = Props::Place("Bin", furniture, at);
        Prop("Body", bin, rs::MeshData::Cylinder(0.24f, 0.8f, 14), M::Paint({0.16f, 0.36f, 0.22f}), {0.0f, 0.4f, 0.0f}, {}, 0.3f);
        Prop("Lid", bin, rs::MeshData::Cylinder(0.27f, 0.08f, 14), M::Paint(kSteelDark), {0.0f, 0.84f, 0.0f}, {}, 0.0f);
    }
    // The air and water stand on the west side, clear of the tanker's bay.
    GameObject* air = Props::Place("AirWater", furniture, {-18.5f, kSlabTop, -6.0f}, {0.0f, 90.0f, 0.0f});
    Prop("Cabinet", air, rs::MeshData::RoundedBox({0.7f, 1.4f, 0.45f}, 0.06f), M::Paint({0.15f, 0.45f, 0.80f}), {0.0f, 0.7f, 0.0f}, {}, 0.5f);
    Prop("Dial", air, rs::MeshData::Cylinder(0.14f, 0.03f, 16), M::Paint(M::kCream), {0.0f, 1.05f, 0.24f}, {90.0f, 0.0f, 0.0f}, 0.0f);
    Prop("Hose", air, Tube({{0.3f, 0.9f, 0.1f}, {0.45f, 0.5f, 0.2f}, {0.42f, 0.2f, 0.3f}, {0.2f, 0.35f, 0.35f}}, 0.025f), M::Paint(kBlack),
         glm::vec3(0.0f), {}, 0.0f);
    Props::WorldText("Label", air, {0.0f, 1.28f, 0.235f}, 0.0f, {0.6f, 0.16f}, "AIR  \u2022  WATER", 12.0f, glm::vec4(1.0f));

    // Road signs: the way in, the way out, the speed on the road.
    struct Sign {
        glm::vec3 at;
        float yaw;
        std::string text;
        glm::vec3 colour;
    };
    const Sign signs[] = {{{13.0f, 0.0f, -15.6f}, 200.0f, "IN \u2192", {0.10f, 0.40f, 0.80f}},
                          {{-3.0f, 0.0f, -15.6f}, 180.0f, "\u2190 EXIT", {0.10f, 0.40f, 0.80f}},
                          {{40.0f, 0.0f, -25.2f}, 270.0f, "50", {0.95f, 0.95f, 0.95f}},
                          {{-40.0f, 0.0f, -14.8f}, 90.0f, "50", {0.95f, 0.95f, 0.95f}}};
    for (const Sign& s : signs) {
        GameObject* sign = Props::Place("RoadSign", furniture, s.at, {0.0f, s.yaw, 0.0f});
        Prop("Post", sign, rs::MeshData::Cylinder(0.04f, 2.2f, 8), M::Steel(), {0.0f, 1.1f, 0.0f}, {}, 0.2f);
        const bool speed = s.text == "50";
        Prop("Plate", sign, speed ? rs::MeshData::Cylinder(0.35f, 0.04f, 20) : Box({0.9f, 0.45f, 0.04f}), M::Paint(s.colour),
             {0.0f, 2.2f, 0.0f}, speed ? glm::vec3(90.0f, 0.0f, 0.0f) : glm::vec3(0.0f), 0.0f);
        if (speed)
            Prop("Rim", sign, rs::MeshData::Torus(0.33f, 0.035f, 24, 6), M::Paint({0.85f, 0.12f, 0.10f}), {0.0f, 2.2f, 0.0f}, {90.0f, 0.0f, 0.0f}, 0.0f);
        Props::WorldText("Text", sign, {0.0f, 2.2f, 0.03f}, 0.0f, {0.8f, 0.4f}, s.text, speed ? 30.0f : 26.0f,
                  speed ? glm::vec4(0.05f, 0.05f, 0.05f, 1.0f) : glm::vec4(1.0f));
    }
}

// Post-and-rail along the back and the west side.
void Fence() {
    GameObject* fence = GameObject::Create("Fence");
    const auto wood = M::Paint(kWood);
    auto run = [&](glm::vec3 a, glm::vec3 b) {
        const glm::vec3 d = b - a;
        const float length = glm::length(d);
        const float yaw = glm::degrees(std::atan2(d.x, d.z));
        const int posts = static_cast<int>(length / 3.0f);
        for (int i = 0; i <= posts; ++i)
            Prop("Post", fence, Box({0.12f, 1.1f, 0.12f}), wood, a + d * (static_cast<float>(i) / posts) + glm::vec3(0.0f, 0.55f, 0.0f), {}, 0.3f);
        for (float y : {0.45f, 0.9f})
            Prop("Rail", fence, Box({0.05f, 0.1f, length}), wood, (a + b) * 0.5f + glm::vec3(0.0f, y, 0.0f), {0.0f, yaw, 0.0f}, 0.0f);
    };
    run({-45.0f, 0.0f, 24.0f}, {22.0f, 0.0f, 24.0f});
    run({-45.0f, 0.0f, -13.0f}, {-45.0f, 0.0f, 24.0f});
}

// Unseen walls round the lot (the fences, past the car wash, beyond the road) keep a walker
// from leaving the station and stepping off the edge of the ground. Rays pass through them,
// so nothing the player aims at is hidden; cars drive through, as they are not pushed.
void PlayArea() {
    GameObject* area = GameObject::Create("PlayArea");
    constexpr float kWest = -45.0f, kEast = 45.0f, kNorth = 24.0f, kSouth = -26.0f, kHeight = 6.0f, kThick = 1.0f;
    const float midX = (kWest + kEast) * 0.5f, midZ = (kNorth + kSouth) * 0.5f;
    const float width = kEast - kWest + 2.0f * kThick, depth = kNorth - kSouth + 2.0f * kThick;
    struct Edge {
        glm::vec3 centre, size;
    };
    for (const Edge& e : {Edge{{midX, 0, kNorth + kThick * 0.5f}, {width, kHeight, kThick}},
                          Edge{{midX, 0, kSouth - kThick * 0.5f}, {width, kHeight, kThick}},
                          Edge{{kWest - kThick * 0.5f, 0, midZ}, {kThick, kHeight, depth}},
                          Edge{{kEast + kThick * 0.5f, 0, midZ}, {kThick, kHeight, depth}}}) {
        Solid("PlayAreaEdge", area, e.centre, e.size, {0.0f, kHeight * 0.5f, 0.0f});
    }
    for (const auto& edge : area->children()) edge->layer = rs::Physics::IgnoreRaycastLayer;
}

// A low-poly tree: a trunk under two faceted crowns.
void Tree(GameObject* parent, glm::vec3 at, float scale, int kind) {
    GameObject* tree = Props::Place("Tree", parent, at, {0.0f, static_cast<float>(kind) * 47.0f, 0.0f});
    tree->transform().localScale = glm::vec3(scale);
    auto leaf = M::Paint(kind % 3 == 0 ? kLeaf * 1.15f : (kind % 3 == 1 ? kLeaf : glm::vec3(0.30f, 0.45f, 0.17f)));
    leaf->flatShading = true;
    Prop("Trunk", tree, rs::MeshData::Cylinder(0.18f, 2.2f, 7), M::Paint(kBark), {0.0f, 1.1f, 0.0f}, {}, 0.0f);
    if (kind % 2 == 0) {
        Prop("Crown", tree, rs::MeshData::Sphere(1.5f, 7, 5), leaf, {0.0f, 3.0f, 0.0f}, {}, 0.0f);
        Prop("Crown", tree, rs::MeshData::Sphere(1.0f, 6, 4), leaf, {0.5f, 3.9f, 0.3f}, {}, 0.0f);
    } else {
        // A conifer: stacked cones made from narrowing cylinders.
        for (int i = 0; i < 3; ++i) {
            rs::MeshData cone = rs::MeshData::Cylinder(1.4f - 0.4f * static_cast<float>(i), 1.4f, 7);
            for (rs::Vertex& v : cone.vertices)
                if (v.position.y > 0.0f) v.position.x *= 0.15f, v.position.z *= 0.15f;
            cone.RecalculateNormals();
            Prop("Crown", tree, std::move(cone), leaf, {0.0f, 2.2f + 0.9f * static_cast<float>(i), 0.0f}, {}, 0.0f);
        }
    }
}

void Greenery() {
    GameObject* green = GameObject::Create("Greenery");
    // Behind the mart, west of the forecourt and across the road; the car-wash side stays open.
    const glm::vec3 trees[] = {{-12.0f, 0, 21.0f}, {-4.0f, 0, 22.0f}, {9.0f, 0, 21.5f}, {16.0f, 0, 20.0f}, {-26.0f, 0, 16.0f},
                               {-31.0f, 0, 6.0f},  {-28.0f, 0, -4.0f}, {-36.0f, 0, 12.0f}, {-40.0f, 0, -8.0f}, {-20.0f, 0, -31.0f},
                               {-8.0f, 0, -33.0f}, {6.0f, 0, -30.0f},  {22.0f, 0, -32.0f}, {38.0f, 0, -31.0f}, {-34.0f, 0, -30.0f},
                               {52.0f, 0, 26.0f},  {-52.0f, 0, 30.0f}, {-58.0f, 0, -6.0f}, {60.0f, 0, -34.0f}, {-60.0f, 0, -36.0f}};
    int kind = 0;
    for (const glm::vec3& at : trees) Tree(green, at, 0.9f + 0.15f * static_cast<float>(kind % 4), kind), ++kind;
    auto hedge = M::Paint({0.20f, 0.38f, 0.16f});
    hedge->flatShading = true;
    Prop("Hedge", green, rs::MeshData::RoundedBox({1.2f, 1.1f, 17.0f}, 0.4f, 2), hedge, {-22.0f, 0.55f, -3.0f}, {}, 0.4f);
    for (float x : {-9.5f, 9.5f}) Prop("Hedge", green, rs::MeshData::RoundedBox({4.0f, 0.9f, 1.0f}, 0.35f, 2), hedge, {x, 0.45f, 8.6f}, {}, 0.4f);
}

// Hills round the horizon and fields before them, faded into the sky by the fog.
void Horizon() {
    GameObject* far = GameObject::Create("Horizon");
    const glm::vec3 hillColours[] = {{0.36f, 0.52f, 0.32f}, {0.42f, 0.56f, 0.34f}, {0.32f, 0.46f, 0.30f}};
    for (int i = 0; i < 14; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 14.0f + 0.2f;
        const float r = 150.0f + 25.0f * static_cast<float>((i * 7) % 3);
        auto paint = M::Paint(hillColours[i % 3]);
        paint->flatShading = true;
        rs::MeshData hill;
        hill.Append(rs::MeshData::Sphere(1.0f, 10, 6),
                    glm::scale(glm::mat4(1.0f), {55.0f + 10.0f * static_cast<float>(i % 4), 22.0f + 6.0f * static_cast<float>((i * 5) % 4), 40.0f}));
        Prop("Hill", far, std::move(hill), paint, {std::cos(a) * r, -6.0f, std::sin(a) * r}, {0.0f, static_cast<float>(i) * 31.0f, 0.0f},
             0.0f, false);
    }
    const glm::vec3 fields[] = {{0.62f, 0.60f, 0.30f}, {0.40f, 0.55f, 0.28f}, {0.55f, 0.45f, 0.30f}};
    for (int i = 0; i < 6; ++i) {
        const float x = -90.0f + 36.0f * static_cast<float>(i);
        Prop("Field", far, rs::MeshData::Plane({34.0f, 40.0f}), M::Paint(fields[i % 3]), {x, 0.004f, 60.0f + 8.0f * static_cast<float>(i % 2)},
             {}, 0.0f, false);
        Prop("Field", far, rs::MeshData::Plane({34.0f, 40.0f}), M::Paint(fields[(i + 1) % 3]), {x, 0.004f, -70.0f - 6.0f * static_cast<float>(i % 2)},
             {}, 0.0f, false);
    }
}

}  // namespace

void ForecourtScenery::Build() {
    // In 20 m cells, so the renderer can leave out the yard behind the camera piece by piece.
    PropBatch scenery("Scenery", nullptr, 20.0f);
    Sun();
    Ground();
    Canopy();
    Kerbs();
    PriceTotem();
    StreetFurniture();
    Fence();
    PlayArea();
    Greenery();
    Horizon();
}

void ForecourtScenery::PumpHousing(GameObject& pump, glm::vec3 rest) {
    const glm::vec3 at{0.0f, 0.0f, -5.0f};
    PropBatch housing("PumpHousing");
    Prop("Island", &pump, rs::MeshData::RoundedBox({6.0f, 0.3f, 1.5f}, 0.05f), M::Paint(M::kKerb), at + glm::vec3(0.0f, 0.15f, 0.0f), {}, 0.2f);
    Solid("Island", &pump, at + glm::vec3(0.0f, 0.15f, 0.0f), {6.0f, 0.3f, 1.5f});
    for (float x : {-2.95f, 2.95f}) Prop("IslandEnd", &pump, Box({0.12f, 0.32f, 1.52f}), M::Paint(kYellow), at + glm::vec3(x, 0.16f, 0.0f), {}, 0.0f);
    // Cabinet, steel sides, brand head with the price, the screen facing the car's lane (-z).
    // The cabinet's collider is the whole pump's, head included.
    Prop("PumpBody", &pump, rs::MeshData::RoundedBox({1.2f, 1.5f, 0.7f}, 0.05f), M::Paint(M::kCream), at + glm::vec3(0.0f, 1.05f, 0.0f), {}, 0.7f);
    Solid("PumpBody", &pump, at + glm::vec3(0.0f, 1.3f, 0.0f), {1.2f, 2.0f, 0.7f});
    for (float x : {-0.62f, 0.62f}) Prop("Side", &pump, Box({0.06f, 1.9f, 0.74f}), M::Steel(), at + glm::vec3(x, 1.25f, 0.0f), {}, 0.6f);
    Prop("PumpHead", &pump, rs::MeshData::RoundedBox({1.3f, 0.55f, 0.8f}, 0.06f), M::Paint(M::kBrand), at + glm::vec3(0.0f, 2.15f, 0.0f), {}, 0.0f);
    Prop("PumpTop", &pump, Box({1.34f, 0.08f, 0.84f}), M::Paint(M::kCream), at + glm::vec3(0.0f, 2.45f, 0.0f), {}, 0.0f);
    Prop("ScreenBezel", &pump, Box({0.8f, 0.5f, 0.03f}), M::Paint(kBlack), at + glm::vec3(-0.1f, 1.6f, -0.36f), {}, 0.0f);
    Prop("PumpScreen", &pump, Box({0.72f, 0.42f, 0.01f}), M::Paint({0.05f, 0.16f, 0.12f}, 0.5f), at + glm::vec3(-0.1f, 1.6f, -0.38f), {}, 0.0f, false);
    auto* display = pump.AddComponent<PumpScreenDisplay>();
    const glm::vec4 led{0.45f, 1.0f, 0.6f, 1.0f};
    display->litres = Props::WorldText("PumpLitres", &pump, at + glm::vec3(-0.1f, 1.7f, -0.39f), 180.0f, {0.7f, 0.2f}, "READY", 15.0f, led);
    display->price = Props::WorldText("PumpPrice", &pump, at + glm::vec3(-0.1f, 1.5f, -0.39f), 180.0f, {0.7f, 0.2f}, "", 13.0f, led);
    Props::WorldText("Grade", &pump, at + glm::vec3(0.0f, 2.15f, -0.41f), 180.0f, {1.2f, 0.4f}, "UNLEADED", 22.0f, glm::vec4(1.0f));
    Props::WorldText("Grade", &pump, at + glm::vec3(0.0f, 2.15f, 0.41f), 0.0f, {1.2f, 0.4f}, "UNLEADED", 22.0f, glm::vec4(1.0f));
    // The holster the nozzle hangs in: a cradle under the rest place, on the cabinet's face.
    const glm::vec3 local = rest;
    Prop("Holster", &pump, Box({0.18f, 0.08f, 0.16f}), M::Paint(kSteelDark), local + glm::vec3(0.0f, -0.17f, 0.07f), {}, 0.0f);
    Prop("HolsterBack", &pump, Box({0.2f, 0.34f, 0.04f}), M::Paint(kSteelDark), local + glm::vec3(0.0f, -0.02f, 0.12f), {}, 0.0f);
}

GameObject* ForecourtScenery::Hose(const std::string& name, GameObject& pump, glm::vec3 rest) {
    // From the cabinet's side, sagging in a loop to the floor, up into the nozzle's grip.
    const glm::vec3 from{0.62f, 1.7f, -5.2f};
    std::vector<glm::vec3> points;
    for (int i = 0; i <= 16; ++i) {
        const float t = static_cast<float>(i) / 16.0f;
        glm::vec3 p = glm::mix(from, rest + glm::vec3(0.0f, -0.12f, 0.0f), t);
        p.y -= std::sin(t * 3.14159f) * 1.35f;
        p.x += std::sin(t * 3.14159f) * 0.25f;
        p.y = std::max(p.y, 0.36f);
        points.push_back(p);
    }
    GameObject* hose = Props::Place(name, &pump, glm::vec3(0.0f));
    auto* r = hose->AddComponent<rs::MeshRenderer>();
    r->mesh = rs::Mesh::Create(Tube(points, 0.03f, 6), name);
    r->material = M::Paint({0.06f, 0.06f, 0.07f});
    return hose;
}
