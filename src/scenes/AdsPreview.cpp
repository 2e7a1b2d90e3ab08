/*
 * Builds a small scene of coloured boxes with a row of buttons that show each kind of ad. Build
 * sets up the ad screen, camera, light, boxes and HUD once; after that the buttons drive
 * everything through the overlay of the current AdRuntime. Banners replace others of their size,
 * full-screen shows and the consent form report back through callbacks, and those results are only
 * logged.
 */
#include "scenes/AdsPreview.h"

#include <string>

#include "platform/ads/AdRuntime.h"
#include "platform/ads/ui/AdScreen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiBuilders.h"

namespace {

constexpr const char* kTestBanner = "ca-app-pub-3940256099942544/6300978111";
constexpr const char* kTestInterstitial = "ca-app-pub-3940256099942544/1033173712";
constexpr const char* kTestRewarded = "ca-app-pub-3940256099942544/5224354917";

// The size goes into the mesh itself, so the object's scale is left alone.
GameObject* Block(const std::string& name, glm::vec3 position, glm::vec3 size, glm::vec4 colour) {
    GameObject* o = GameObject::Create(name);
    o->transform().localPosition = position;
    auto* mr = o->AddComponent<MeshRenderer>();
    mr->mesh = Mesh::Create(MeshData::Box(size), name);
    mr->GetMaterial().SetBaseColor(colour);
    return o;
}

// One banner of each kind at a time, as the first network's wrapper keeps them.
void ShowBanner(AdSize size, AdPosition position) {
    AdOverlay& overlay = AdRuntime::Current().overlay();
    // Ids are gathered first because removing a banner changes the list being walked. Only equal
    // sizes are replaced, so a banner and a rectangle can be up together.
    std::vector<std::uint64_t> same;
    for (const BannerSlot& b : overlay.banners())
        if (b.size == size) same.push_back(b.id);
    for (std::uint64_t id : same) overlay.RemoveBanner(id);
    const std::uint64_t id = overlay.AddBanner(kTestBanner, size, position);
    // Nothing here requests an ad, so the slot is marked as loaded by hand.
    if (BannerSlot* slot = overlay.FindBanner(id)) slot->loaded = true;
}

// The close callback keeps the format pointer, not a copy of the text, so it must outlive the
// show; the callers pass string literals.
void ShowFullScreen(const char* format, const char* unit, double duration) {
    AdRuntime& rt = AdRuntime::Current();
    FullScreenShow show;
    show.network = "AdMob";
    show.format = format;
    show.unitId = unit;
    show.duration = duration;
    show.closeAfter = rt.config().closeButtonDelaySeconds;
    show.onClose = [format](bool watched) { Log::Info("AdsPreview: {} closed, watched to the end: {}", format, watched); };
    // Begin refuses when something already covers the game; the request is then dropped, not
    // queued.
    if (!rt.overlay().Begin(std::move(show))) Log::Warning("AdsPreview: something already covers the game");
}

}  // namespace

void AdsPreview::Build(Scene&) {
    AdScreen::Of(Engine::Current());

    GameObject* camera = GameObject::Create("Main Camera");
    camera->transform().localPosition = {0.0f, 2.2f, 9.0f};
    // The negative turn about x tilts the view down towards the boxes, which lie mostly along
    // negative z.
    camera->transform().localRotation = glm::angleAxis(glm::radians(-8.0f), glm::vec3(1, 0, 0));
    camera->AddComponent<Camera>();
    GameObject* sun = GameObject::Create("Sun");
    // quatLookAt needs a unit direction, hence the normalising.
    sun->transform().localRotation = glm::quatLookAt(glm::normalize(glm::vec3(-0.45f, -0.8f, -0.35f)), glm::vec3(0, 1, 0));
    sun->AddComponent<Light>();

    Block("Ground", {0, -0.05f, 0}, {80, 0.1f, 80}, {0.42f, 0.62f, 0.36f, 1});
    Block("Forecourt", {0, 0.0f, -2}, {16, 0.12f, 10}, {0.55f, 0.57f, 0.60f, 1});
    Block("Canopy", {0, 4.2f, -2}, {12, 0.5f, 6}, {0.95f, 0.95f, 0.92f, 1});
    // The canopy is 6 deep around z = -2, so its front face is at 1.0. The stripe spans 0.995 to
    // 1.045 and stands out from it, which keeps the two surfaces from flickering. The pump screens
    // sit on their pumps in the same way.
    Block("CanopyStripe", {0, 4.2f, 1.02f}, {12, 0.3f, 0.05f}, {1.0f, 0.92f, 0.02f, 1});
    // A height of 4 centred at 2 reaches from the ground to 4.0, just into the canopy, whose
    // underside is at 3.95.
    for (float x : {-4.5f, 4.5f}) Block("Pillar", {x, 2.0f, -2}, {0.4f, 4.0f, 0.4f}, {0.85f, 0.85f, 0.85f, 1});
    for (float x : {-2.0f, 2.0f}) {
        Block("FuelPump", {x, 0.9f, -2}, {0.9f, 1.8f, 0.6f}, {0.86f, 0.18f, 0.14f, 1});
        Block("PumpScreen", {x, 1.35f, -1.68f}, {0.6f, 0.35f, 0.05f}, {0.1f, 0.12f, 0.15f, 1});
    }
    Block("Mart", {0, 1.8f, -11}, {14, 3.6f, 5}, {0.93f, 0.84f, 0.66f, 1});
    Block("MartWindow", {0, 1.6f, -8.45f}, {8, 1.8f, 0.1f}, {0.55f, 0.75f, 0.9f, 1});
    Block("CarBody", {0.0f, 0.6f, 1.2f}, {1.9f, 0.7f, 4.0f}, {0.24f, 0.48f, 1.0f, 1});
    Block("CarCabin", {0.0f, 1.2f, 1.0f}, {1.7f, 0.6f, 2.2f}, {0.75f, 0.85f, 0.95f, 1});

    // A HUD like the station's: a coin counter at the top left, buttons along the bottom.
    Canvas* hud = ui::CreateCanvas("PreviewHud");
    GameObject& h = hud->gameObject();
    Image* coins = ui::CreatePanel("CoinPanel", &h, {0, 1}, {24, -140}, {300, 84}, {0.14f, 0.20f, 0.28f, 0.85f}, 24);
    Text* label = ui::CreateLabel("CoinsLabel", &coins->gameObject(), {0.5f, 0.5f}, {20, 0}, {300, 84}, "1,250", 44);
    label->bold = true;

    struct Action {
        const char* name;
        const char* label;
        void (*run)();
    };
    // The lambdas capture nothing, so they convert to plain function pointers that stay valid
    // after Build returns. Durations are read from the configuration at each click.
    static const Action actions[] = {
        {"ShowBanner", "Banner", [] { ShowBanner(AdSize::Banner(), AdPosition::Top); }},
        {"ShowMediumRectangle", "Rectangle", [] { ShowBanner(AdSize::MediumRectangle(), AdPosition::TopRight); }},
        {"ShowInterstitial", "Interstitial", [] { ShowFullScreen("Interstitial", kTestInterstitial, AdRuntime::Current().config().interstitialSeconds); }},
        {"ShowRewardedVideo", "Rewarded", [] { ShowFullScreen("Rewarded", kTestRewarded, AdRuntime::Current().config().rewardedSeconds); }},
        {"ShowConsentForm", "Consent", [] {
             AdRuntime::Current().overlay().BeginConsent([](bool accepted) { Log::Info("AdsPreview: consent {}", accepted ? "given" : "declined"); });
         }},
    };
    float x = 40;
    for (const Action& a : actions) {
        Button* b = ui::CreateButton(a.name, &h, {0, 0}, {x, 40}, {300, 100}, a.label, {0.24f, 0.48f, 1.0f, 1.0f});
        b->onClick.push_back(a.run);
        // A width of 300 and a step of 330 leave gaps of 30; the five buttons start at 40, 370,
        // 700, 1030 and 1360.
        x += 330;
    }
}

