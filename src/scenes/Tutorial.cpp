#include "scenes/Tutorial.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"

#include "misc/Deactivate.h"
#include "platform/engine/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshData.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/HudWidgets.h"
#include "tutorial/DemoPathShowing.h"
#include "tutorial/HandAims.h"
#include "tutorial/TutorialManager.h"

std::vector<glm::vec3> TutorialMarkerPlaces(const std::vector<glm::vec3>& route, float spacing) {
    std::vector<glm::vec3> out;
    if (route.empty()) return out;
    spacing = std::max(spacing, 0.05f);
    out.push_back(route.front());
    if (route.size() == 1) return out;
    float carried = 0.0f;  // distance walked since the last marker
    for (std::size_t k = 1; k < route.size(); ++k) {
        glm::vec3 a = route[k - 1], b = route[k];
        float length = glm::length(b - a);
        if (length <= 0.0f) continue;
        float along = spacing - carried;
        while (along < length) {
            out.push_back(a + (b - a) * (along / length));
            along += spacing;
        }
        carried = length - (along - spacing);
    }
    // The last marker sits at the destination; drop a near-duplicate before it.
    if (glm::length(route.back() - out.back()) < spacing * 0.5f && out.size() > 1) out.pop_back();
    out.push_back(route.back());
    return out;
}

// Building -------------------------------------------------------------------------------------

namespace {

const glm::vec4 kGuide{0.20f, 0.85f, 1.0f, 1.0f};
const glm::vec4 kMarker{0.10f, 0.55f, 0.85f, 1.0f};
const glm::vec4 kArrowGlow{0.75f, 1.0f, 1.0f, 1.0f};

// A flat ">" pointing along -Z: a row of them reads as a way to walk even from afar.
rs::MeshData Chevron(float size) {
    rs::MeshData m;
    for (float side : {-1.0f, 1.0f}) {
        glm::mat4 arm = glm::translate(glm::mat4(1.0f), glm::vec3(side * 0.14f, 0.0f, -0.04f) * size);
        arm = glm::rotate(arm, side * glm::radians(41.2f), glm::vec3(0.0f, 1.0f, 0.0f));
        m.Append(rs::MeshData::Box({0.16f * size, 0.015f, 0.47f * size}), arm);
    }
    return m;
}

// Guides cast no shadow: they animate, and any moving caster has the sun's shadow map redrawn.
GameObject* Shape(const std::string& name, GameObject* parent, rs::MeshData mesh, glm::vec4 colour, bool glow) {
    GameObject* o = GameObject::Create(name, parent);
    auto* r = o->AddComponent<rs::MeshRenderer>();
    r->mesh = rs::Mesh::Create(std::move(mesh), name);
    r->castShadows = false;
    rs::Material& m = r->GetMaterial();
    m.SetBaseColor(colour);
    if (glow) {
        m.SetEmission(colour);
        m.unlit = true;
    }
    return o;
}

// A screen a hand belongs to, by its name anywhere in the scene being built.
GameObject* FindScreen(const std::string& name) {
    GameObject* found = nullptr;
    Engine::Current().VisitObjects(true, [&](GameObject& o) {
        if (o.name == name) found = &o;
        return found == nullptr;
    });
    if (!found) Log::Warning("Tutorial: no screen named '{}' for a hand; that hint never shows", name);
    return found;
}

// Markers face along the walking direction, so the glowing arrow turns with the route.
glm::quat Facing(glm::vec3 from, glm::vec3 to) {
    glm::vec3 d = to - from;
    d.y = 0.0f;
    if (glm::length(d) < 1e-4f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    float yaw = std::atan2(-d.x, -d.z);  // forward is -Z
    return glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace

GameObject* GuidePath(const std::string& name, GameObject* parent, const std::vector<glm::vec3>& route, float spacing) {
    GameObject* path = GameObject::Create(name, parent);
    auto* demo = path->AddComponent<DemoPathShowing>();
    std::vector<glm::vec3> places = TutorialMarkerPlaces(route, spacing);
    // The markers never move, so they are drawn as one mesh; each keeps its object, the place
    // the glowing arrow visits.
    rs::MeshData markers;
    for (std::size_t k = 0; k < places.size(); ++k) {
        GameObject* marker = GameObject::Create("PathArrow", path);
        marker->transform().SetPosition(places[k]);
        glm::vec3 next = k + 1 < places.size() ? places[k + 1] : places[k] + (places[k] - (k > 0 ? places[k - 1] : places[k]));
        marker->transform().SetRotation(Facing(places[k], next));
        markers.Append(Chevron(1.3f), glm::inverse(path->transform().localToWorldMatrix()) * marker->transform().localToWorldMatrix());
        demo->PathArrows.push_back(marker);
    }
    // Lit only by their own glow, so they stay plain in the shade of the canopy and the mart.
    if (!markers.Empty()) Shape("Markers", path, std::move(markers), kMarker, true);
    GameObject* arrow = Shape("GlowingArrow", path, Chevron(1.6f), kArrowGlow, true);
    if (!places.empty()) arrow->transform().SetPosition(places.front() + glm::vec3(0.0f, 0.002f, 0.0f));
    demo->GlowingArrow = arrow;
    return path;
}

TutorialManager* BuildTutorial(const TutorialPlaces& places, const TutorialSettings& settings) {
    GameObject* root = GameObject::Create("TutorialManager");
    auto* tutorial = root->AddComponent<TutorialManager>();

    // Hands: screen hints drawn over the HUD, all hidden until a step shows them.
    GameObject* canvas = GameObject::Create("TutorialCanvas", root);
    canvas->AddComponent<rs::Canvas>()->sortingOrder = 20;
    canvas->AddComponent<rs::RectTransform>()->Stretch();
    for (std::size_t k = 0; k < settings.hands.size(); ++k) {
        const TutorialHand& h = settings.hands[k];
        GameObject* hand = ui::CreateStretched("Hand" + std::to_string(k), canvas);
        auto* aims = hand->AddComponent<HandAims>();
        std::vector<const TutorialHand*> choices{&h};
        for (const TutorialHand& other : h.otherwise) choices.push_back(&other);
        for (std::size_t j = 0; j < choices.size(); ++j) {
            const TutorialHand& aim = *choices[j];
            rs::Image* back = ui::CreatePanel("Aim" + std::to_string(j), hand, aim.anchor, aim.position, {700.0f, 110.0f},
                                              {0.05f, 0.06f, 0.09f, 0.8f}, 18.0f);
            back->raycastTarget = false;  // a hint never blocks the button it points at
            HudWidgets::Label("Text", &back->gameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {660.0f, 100.0f}, "\u261E  " + aim.text, 34.0f);
            aims->aims.emplace_back(&back->gameObject());
            aims->screens.emplace_back(aim.screen.empty() ? nullptr : FindScreen(aim.screen));
            aims->always.push_back(aim.screen.empty());
        }
        hand->SetActive(false);
        tutorial->Hands.push_back(hand);
        tutorial->HelpTexts.push_back(h.text);
    }

    GameObject* highlight = Shape("HighlightObj", root, rs::MeshData::Torus(0.55f, 0.04f, 28, 6), kGuide, true);
    highlight->transform().SetPosition(places.computer + glm::vec3(0.0f, 0.02f, 0.0f));
    tutorial->HighlightObj = highlight;

    tutorial->MarketPath = GuidePath("MarketPath", root, places.marketRoute, settings.markerSpacing);
    GameObject* gasPath = GuidePath("GasStationPath", root, places.gasStationRoute, settings.markerSpacing);
    gasPath->SetActive(false);
    tutorial->GasStationPath = gasPath;

    GameObject* nozzle = Shape("NozzleObj", root, rs::MeshData::Sphere(0.08f, 12, 8), {1.0f, 0.85f, 0.2f, 1.0f}, true);
    nozzle->transform().SetPosition(places.nozzle + glm::vec3(0.0f, 0.35f, 0.0f));
    nozzle->SetActive(false);
    tutorial->NozzleObj = nozzle;

    // The instruction bar lives apart from the manager: the delivery line is written after
    // the tutorial too. The player closes it; the next instruction shows it again.
    GameObject* barCanvas = GameObject::Create("TutorialNotification");
    barCanvas->AddComponent<rs::Canvas>()->sortingOrder = 15;
    barCanvas->AddComponent<rs::RectTransform>()->Stretch();
    GameObject* bar = &ui::CreatePanel("NotificationBar", barCanvas, {0.5f, 0.0f}, {0.0f, 90.0f}, {1300.0f, 110.0f},
                                       {0.05f, 0.06f, 0.09f, 0.85f}, 20.0f)->gameObject();
    tutorial->NotifText = HudWidgets::Label("NotifText", bar, {0.5f, 0.5f}, {-50.0f, 0.0f}, {1140.0f, 100.0f}, "", 36.0f);
    auto* closer = bar->AddComponent<Deactivate>();
    GameObject* close = &ui::CreatePanel("Hide", bar, {1.0f, 0.5f}, {-60.0f, 0.0f}, {80.0f, 80.0f}, HudWidgets::kClose, 12.0f)->gameObject();
    HudWidgets::Label("Caption", close, {0.5f, 0.5f}, {0.0f, 0.0f}, {80.0f, 80.0f}, "X", 34.0f);
    close->AddComponent<rs::Button>()->onClick.push_back([c = Ref<Deactivate>(closer)] { c->Hide(); });
    bar->SetActive(false);
    tutorial->NotificationBar = bar;
    tutorial->StartNotification = settings.startNotification;
    return tutorial;
}
