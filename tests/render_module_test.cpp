// The window module end to end under Xvfb: a small lit forecourt with a HUD, drawn through the
// components, driven by real SDL events, and captured through the screenshot service.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

#include "log_expectations_support.h"
#include "platform/capture/ScreenCapture.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/UiBuilders.h"
#include "platform/ui/UiSystem.h"
#include "render_window_support.h"
#include "scenes/IconGenerator.h"

namespace rs {
namespace {

// Runs the engine with a real window and reads the outcome from captured images, renderer counts,
// UI rectangles and input state. The fixture installs the window module, then the builder
// functions fill the scene with props and widgets. Tests change objects or queue SDL events and
// call StepFrames before looking at the effect. Many expected values are pixel positions that hold
// only for the fixture's 960 x 540 window. Colours are written as 0xRRGGBB, which Hex splits into
// opaque floats, so 0xFF0000 becomes (1, 0, 0, 1).
glm::vec4 Hex(unsigned rgb) { return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f}; }

// Creates an object with its own mesh and material. The position is local, so with a parent it is
// relative to that parent. Returning the object lets callers hang children or further components
// on it.
GameObject* Prop(const std::string& name, GameObject* parent, MeshData mesh, glm::vec3 pos, glm::vec4 colour, bool flat = false) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().localPosition = pos;
    auto* mr = o->AddComponent<MeshRenderer>();
    mr->mesh = Mesh::Create(std::move(mesh), name);
    mr->GetMaterial().SetBaseColor(colour);
    mr->GetMaterial().flatShading = flat;
    return o;
}

// A forecourt in the game's look: road, a pump under a canopy, a car with a gauge, trees.
void BuildScene() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->transform().localPosition = {2.5f, 3.6f, 9.5f};
    // Aimed after the position is set, since the direction depends on where the camera stands.
    cam->transform().LookAt({0.0f, 1.0f, 0.0f});
    cam->AddComponent<Camera>()->fieldOfView = 50.0f;
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetLocalEulerAngles({-50.0f, 35.0f, 0.0f});
    sun->AddComponent<Light>();

    Prop("Ground", nullptr, MeshData::Plane({120, 120}), {0, 0, 0}, Hex(0x8CCB5E));
    // The slab is 0.04 thick and centred at 0.02, so its underside rests at ground height 0. The
    // forecourt below follows the same pattern with 0.06 and 0.03.
    Prop("Road", nullptr, MeshData::Box({120, 0.04f, 6}), {0, 0.02f, 4}, Hex(0x5A6270));
    Prop("Forecourt", nullptr, MeshData::Box({14, 0.06f, 8}), {0, 0.03f, -3}, Hex(0xD9D4C7));
    // Pillars reach from 0 to 4.2. The canopy, 0.5 thick around 4.4, starts at 4.15, so the pillar
    // tops end inside it and no gap shows.
    for (float x : {-5.0f, 5.0f}) Prop("Pillar", nullptr, MeshData::Cylinder(0.18f, 4.2f, 16), {x, 2.1f, -3}, Hex(0xF2F2F2));
    Prop("Canopy", nullptr, MeshData::RoundedBox({12, 0.5f, 5}, 0.12f), {0, 4.4f, -3}, Hex(0xE8453C));
    // Centred at 0.88 with height 1.7, the pump starts at 0.03, a little below the forecourt's top
    // at 0.06, so it does not hover.
    GameObject* pump = Prop("GasPump", nullptr, MeshData::RoundedBox({0.9f, 1.7f, 0.6f}, 0.1f), {-1.5f, 0.88f, -3}, Hex(0xF4F6F8));
    // The pump's front face is at local z 0.3. The screen spans 0.285 to 0.335, so it stands out
    // in front instead of being hidden inside the pump.
    Prop("Screen", pump, MeshData::Box({0.6f, 0.35f, 0.05f}), {0, 0.45f, 0.31f}, Hex(0x2B3A55))->GetComponent<MeshRenderer>()->GetMaterial().SetEmission(Hex(0x1E3C6E));
    pump->AddComponent<BlobShadow>();

    GameObject* car = GameObject::Create("Car");
    car->transform().localPosition = {1.6f, 0.0f, -1.2f};
    // The quarter turn lays the car's long axis, local z, along world x. The parts below are
    // placed in the car's own space and turn with it.
    car->transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    Prop("Body", car, MeshData::RoundedBox({1.8f, 0.7f, 3.8f}, 0.25f, 4), {0, 0.65f, 0}, Hex(0x3F8CFF));
    Prop("Cabin", car, MeshData::RoundedBox({1.6f, 0.6f, 2.0f}, 0.25f, 4), {0, 1.25f, -0.2f}, Hex(0xCFE8FF));
    for (glm::vec3 w : {glm::vec3{-0.9f, 0.35f, 1.2f}, glm::vec3{0.9f, 0.35f, 1.2f}, glm::vec3{-0.9f, 0.35f, -1.2f}, glm::vec3{0.9f, 0.35f, -1.2f}}) {
        GameObject* wheel = Prop("Wheel", car, MeshData::Cylinder(0.35f, 0.3f, 20), w, Hex(0x2D2D33));
        // A cylinder mesh stands along y, so it is tipped about z to make its axis run across the
        // car as an axle. With radius 0.35 and centre height 0.35 the wheel just touches the
        // ground.
        wheel->transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    }
    car->AddComponent<BlobShadow>();
    // A fuel gauge floating above the car, turned toward the camera.
    GameObject* gauge = GameObject::Create("FuelGauge", car);
    gauge->transform().localPosition = {0, 2.3f, 0};
    // Canvas units are scaled down to world units: 220 * 0.008 makes the bar 1.76 wide.
    gauge->transform().localScale = glm::vec3(0.008f);
    auto* gc = gauge->AddComponent<Canvas>();
    gc->renderMode = CanvasRenderMode::WorldSpace;
    gc->faceCamera = true;
    gauge->AddComponent<RectTransform>()->sizeDelta = {220, 44};
    ui::CreateFillBar("Fuel", gauge, {0.5f, 0.5f}, {0, 0}, {220, 44}, {0.1f, 0.12f, 0.16f, 0.8f}, Hex(0xFFB020), 0.65f);

    for (glm::vec3 p : {glm::vec3{-9, 0, -8}, glm::vec3{-12, 0, -4}, glm::vec3{9, 0, -9}}) {
        // The trunk is 1.6 high and its mesh is centred, so it is raised by 0.8 to stand on the
        // ground. The crown is a child placed 1.5 above the trunk's centre. It begins at height
        // 1.1 and so overlaps the trunk's top at 1.6.
        GameObject* tree = Prop("Trunk", nullptr, MeshData::Cylinder(0.22f, 1.6f, 8), p + glm::vec3(0, 0.8f, 0), Hex(0x8A5A3B), true);
        Prop("Crown", tree, MeshData::Sphere(1.2f, 10, 7), {0, 1.5f, 0}, Hex(0x4FA34A), true);
        // Three trees, the pump and the car carry the five blob shadows that the demo test counts.
        // Adding one here means changing that number.
        tree->AddComponent<BlobShadow>()->radius = 1.4f;
    }
}

// Borrowed pointers to the widgets that tests look at. The struct owns nothing, so they are usable
// only while the scene's objects exist.
struct Hud {
    Button* button;
    Text* coins;
    Slider* slider;
};

// Lays out the HUD in canvas units. The anchor picks a point of the parent, and the offset runs
// from there to the matching point of the widget, so {1, 1} with {-32, -32} puts a panel's top
// right corner 32 units in from the parent's.
Hud BuildHud() {
    Canvas* canvas = ui::CreateCanvas("HUD");
    GameObject& root = canvas->gameObject();
    Image* chip = ui::CreatePanel("CoinsPanel", &root, {0, 1}, {32, -32}, {360, 96}, {0.08f, 0.10f, 0.16f, 0.72f}, 48);
    Image* icon = ui::CreatePanel("CoinIcon", &chip->gameObject(), {0, 0.5f}, {12, 0}, {76, 76}, glm::vec4(1));
    icon->sprite = Texture::Create(IconGenerator::Make(Icon::Coin, 128));
    Text* coins = ui::CreateLabel("TotalCoins", &chip->gameObject(), {0, 0.5f}, {104, 0}, {240, 80}, "1,250", 54, TextAnchor::MiddleLeft);
    coins->bold = true;

    Image* fuelPanel = ui::CreatePanel("FuelPanel", &root, {1, 1}, {-32, -32}, {520, 96}, {0.08f, 0.10f, 0.16f, 0.72f}, 48);
    Image* drop = ui::CreatePanel("FuelIcon", &fuelPanel->gameObject(), {0, 0.5f}, {16, 0}, {70, 70}, glm::vec4(1));
    drop->sprite = Texture::Create(IconGenerator::Make(Icon::FuelDrop, 128));
    ui::CreateFillBar("FuelStock", &fuelPanel->gameObject(), {0, 0.5f}, {104, 0}, {390, 36}, {1, 1, 1, 0.18f}, Hex(0xFFB020), 0.7f);

    Slider* slider = ui::CreateSlider("Volume", &root, {0.5f, 0}, {-330, 70}, {520, 64}, Hex(0x4FC3F7));
    slider->SetValueWithoutNotify(0.4f);
    Button* fill = ui::CreateButton("OnFillFuelButtonPressed", &root, {1, 0}, {-48, 48}, {360, 140}, "Fill Up", Hex(0x2ECC71));
    fill->GetComponent<Image>()->cornerRadius = 36;
    // Fill Up covers 48 to 408 units from the right edge and this one starts at 430, leaving a gap
    // of 22. Resizing either button means moving the other.
    Button* locked = ui::CreateButton("AddMoreFuel", &root, {1, 0}, {-430, 48}, {300, 140}, "Locked", Hex(0x2ECC71));
    locked->interactable = false;
    Text* hint = ui::CreateLabel("Hint", &root, {0.5f, 0}, {0, 180}, {1200, 60}, "Hold the nozzle to the car, then press Fill Up", 40);
    hint->shadowColor = {0, 0, 0, 0.6f};
    return {fill, coins, slider};
}

// Gives each test a new engine, window and data directory. Without a usable display the tests are
// skipped, except when the display was started for the tests, where a missing window counts as a
// failure.
class RenderModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty string means a display is available; otherwise the text is the reason shown for
        // the skip.
        std::string why = test::EnsureDisplay();
        if (!why.empty()) GTEST_SKIP() << why;
        // The process id keeps test processes running side by side out of each other's files.
        // Leftovers from an earlier process with the same id are removed next.
        dir_ = std::filesystem::path(::testing::TempDir()) / ("roadside_render_module_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        engine_ = std::make_unique<Engine>(EngineOptions{false, true, 1});
        // Captures land under this directory, in screenshots, where the tests load them again.
        engine_->Add(std::make_unique<DataDirectory>(dir_));
        WindowSettings s;
        // The pixel coordinates in the tests assume this size, at which two canvas units make one
        // pixel. Changing it means working those coordinates out again.
        s.width = 960;
        s.height = 540;
        s.vsync = false;
        module_ = RenderModule::Install(*engine_, s);
        if (!module_) {
            if (test::OwnsDisplay()) FAIL() << "no window on the private Xvfb";
            GTEST_SKIP() << "the display in DISPLAY gives no GL window";
        }
    }
    // The engine goes first, so it no longer exists when its data directory is deleted.
    void TearDown() override {
        engine_.reset();
        std::filesystem::remove_all(dir_);
    }
    // Queues a left button event addressed to the module's window. The position is in window
    // coordinates with y growing downward, and fractions are cut off. Nothing reacts until the
    // next StepFrames.
    void PushMouse(Uint32 type, glm::vec2 windowPos) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = module_->window().Id();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<int>(windowPos.x);
        e.button.y = static_cast<int>(windowPos.y);
        SDL_PushEvent(&e);
    }
    // Queues a key event that carries only the key code; the scancode stays zero.
    void PushKey(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = module_->window().Id();
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }

    std::filesystem::path dir_;
    std::unique_ptr<Engine> engine_;
    // Not owned by the fixture, which never deletes it.
    RenderModule* module_ = nullptr;
};

TEST_F(RenderModuleTest, DemoSceneWithHudDrawsAndCaptures) {
    BuildScene();
    Hud hud = BuildHud();
    module_->stats().SetVisible(true);
    engine_->StepFrames(3);
    // BuildScene makes 20 mesh props. The looser bound leaves room for some to be culled by the
    // camera.
    EXPECT_GT(module_->renderer().Stats().meshes, 15);
    EXPECT_EQ(module_->renderer().Stats().blobShadows, 5);

    ASSERT_TRUE(Screenshots::Capture("demo.png", 1));
    std::filesystem::path file = dir_ / "screenshots" / "demo.png";
    Bitmap shot = Bitmap::LoadFile(file.string());
    ASSERT_EQ(shot.Width(), 960);
    ASSERT_EQ(shot.Height(), 540);
    test::Keep(shot, "render_demo.png");

    // The button sits where its RectTransform was laid out (screen y up, image y down).
    Rect b = hud.button->GetComponent<RectTransform>()->screenRect();
    // Samples 20 pixels in from the left edge, at half height, to stay clear of the centred
    // caption. With the button at x 756, y 24 and height 70 this is pixel (776, 481).
    glm::u8vec4 green = shot.At(int(b.x + 20), int(540 - b.y - b.h / 2));
    // The button colour 0x2ECC71 is (46, 204, 113), so green leads red by 158 and blue by 91
    // before any blending or shading.
    EXPECT_GT(green.g, green.r + 40);
    EXPECT_GT(green.g, green.b + 40);
    // Row 8 is above the HUD panels, which begin 32 units, or 16 pixels, from the top.
    glm::u8vec4 sky = shot.At(600, 8);
    EXPECT_GT(sky.b, sky.r);
}

TEST_F(RenderModuleTest, SandboxIsLitAndItsLabelSitsWhereItsAnchorsPutIt) {
    // Registered ahead of LoadNow, so the expectation is in place if the line is logged while the
    // scene loads.
    rs::testing::ExpectLogLine("open audio device: No such file or directory); sounds are silent");
    ASSERT_TRUE(engine_->scenes().LoadNow("Sandbox"));
    Canvas* canvas = ui::CreateCanvas("SampleHud");
    canvas->sortingOrder = 100;
    // Anchored to the top right corner, 40 canvas units in from both edges.
    Image* panel = ui::CreatePanel("LabelPanel", &canvas->gameObject(), {1, 1}, {-40, -40}, {480, 110},
                                          {0.05f, 0.05f, 0.30f, 1.0f}, 0);
    ui::CreateLabel("Label", &panel->gameObject(), {0.5f, 0.5f}, {0, 0}, {460, 100}, "SANDBOX", 72)->bold = true;
    engine_->StepFrames(5);
    ASSERT_TRUE(Screenshots::Capture("sandbox.png", 1));
    Bitmap shot = Bitmap::LoadFile((dir_ / "screenshots" / "sandbox.png").string());
    ASSERT_EQ(shot.Width(), 960);
    test::Keep(shot, "render_sandbox.png");

    // Not blank: the lit scene spreads over many colours.
    std::set<std::uint32_t> colours;
    // Every ninth pixel in both directions gives 107 * 60 = 6420 samples, enough to judge variety
    // without reading the whole image.
    for (int y = 0; y < shot.Height(); y += 9)
        for (int x = 0; x < shot.Width(); x += 9) {
            const glm::u8vec4 c = shot.At(x, y);
            // Keeps five bits per channel, packed into one number, so shades that differ only
            // slightly tend to share an entry. For example (255, 128, 0) becomes 31, 16, 0 and
            // packs to 32256.
            colours.insert((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
        }
    EXPECT_GT(colours.size(), 40u);

    // At 960 x 540 a canvas unit is half a pixel: the panel spans x 700..940, y 20..75.
    const glm::u8vec4 inside = shot.At(712, 30);
    // The panel colour is about (13, 13, 77) in bytes, which these two limits accept with some
    // slack.
    EXPECT_GT(inside.b, 60);
    EXPECT_LT(inside.r, 40);
    // Scans the panel less a border of 2 pixels. Its own red is near 13, so only the bright
    // letters can pass the test of 200.
    int white = 0;
    for (int y = 22; y < 73; ++y)
        for (int x = 702; x < 938; ++x) white += shot.At(x, y).r > 200 && shot.At(x, y).b > 200;
    EXPECT_GT(white, 150) << "the label's letters are drawn inside its panel";
    // Ten pixels left of the panel's edge. The scene behind may have many colours, so the check
    // only rules out the panel's dark blue.
    const glm::u8vec4 beside = shot.At(690, 40);
    EXPECT_FALSE(beside.b > 60 && beside.r < 40 && beside.g < 40) << "the panel does not spill left of its anchors";
}

TEST_F(RenderModuleTest, SdlEventsReachButtonsAndWindowKeys) {
    Hud hud = BuildHud();
    std::vector<std::string> journal;
    // The callbacks refer to the local journal, so the button must not be pressed once this test
    // body has ended.
    hud.button->onPress.push_back([&] { journal.push_back("press"); });
    hud.button->onRelease.push_back([&] { journal.push_back("release"); });
    hud.button->onClick.push_back([&] { journal.push_back("click"); });
    // Runs one frame before screenRect is read, so that the layout has been worked out.
    engine_->StepFrames(1);
    Rect b = hud.button->GetComponent<RectTransform>()->screenRect();
    glm::vec2 size = glm::vec2(module_->window().Size()), drawable = glm::vec2(module_->window().DrawableSize());
    // Converts drawable pixels to window units, which differ on high density displays: with a
    // drawable twice the window's size, 200 becomes 100.
    glm::vec2 centre = b.Center() * size / drawable;
    // UI coordinates grow upward and SDL's grow downward. In a window 540 high, a centre at y 59
    // is sent as 481.
    glm::vec2 windowPos{centre.x, size.y - centre.y};
    PushMouse(SDL_MOUSEBUTTONDOWN, windowPos);
    // Press and release go in separate frames, so the held state can be observed between them.
    engine_->StepFrames(1);
    EXPECT_TRUE(hud.button->isHeld());
    PushMouse(SDL_MOUSEBUTTONUP, windowPos);
    engine_->StepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"press", "release", "click"}));

    // Checked before the key is sent, so the visible panel afterwards must come from F3.
    EXPECT_FALSE(module_->stats().Visible());
    PushKey(SDLK_F3, true);
    PushKey(SDLK_w, true);
    engine_->StepFrames(1);
    EXPECT_TRUE(module_->stats().Visible());
    EXPECT_TRUE(engine_->input().GetKey("w"));
    // The axis is at its full value after a single frame, with no gradual rise.
    EXPECT_EQ(engine_->input().GetAxis("Vertical"), 1.0f);
    PushKey(SDLK_w, false);
    engine_->StepFrames(1);
    EXPECT_FALSE(engine_->input().GetKey("w"));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    engine_->StepFrames(1);
    EXPECT_TRUE(engine_->quitRequested());
}

// What is drawn is found again only when the hierarchy changes, so every kind of change between
// frames must show in the next frame, and a change of a field alone (no mesh) too.
TEST_F(RenderModuleTest, TheNextFrameDrawsWhatTheHierarchyHoldsAfterEachChange) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->transform().localPosition = {0.0f, 2.0f, 10.0f};
    cam->transform().LookAt({0.0f, 0.5f, 0.0f});
    Camera* camera = cam->AddComponent<Camera>();
    GameObject::Create("Sun")->AddComponent<Light>();
    GameObject* a = Prop("A", nullptr, MeshData::Box({1, 1, 1}), {-2, 0.5f, 0}, Hex(0xFF0000));
    GameObject* b = Prop("B", nullptr, MeshData::Box({1, 1, 1}), {0, 0.5f, 0}, Hex(0x00FF00));
    GameObject* holder = GameObject::Create("Holder");
    GameObject* c = Prop("C", holder, MeshData::Box({1, 1, 1}), {2, 0.5f, 0}, Hex(0x0000FF));
    // Inactive from the start, so that moving C beneath it hides C without touching C's own state.
    GameObject* shelf = GameObject::Create("Shelf");
    shelf->SetActive(false);
    Canvas* hud = ui::CreateCanvas("HUD");
    ui::CreatePanel("Panel", &hud->gameObject(), {0, 1}, {32, -32}, {200, 80}, glm::vec4(1));
    MeshRenderer* bRenderer = b->GetComponent<MeshRenderer>();
    // This second reference keeps the mesh alive while the renderer's own pointer is null, so a
    // later step can give the same mesh back.
    std::shared_ptr<Mesh> bMesh = bRenderer->mesh;

    // A change and the counts expected in the frame after it. The counts are totals for the whole
    // scene, not differences.
    struct Step {
        const char* change;
        std::function<void()> apply;
        int meshes, blobShadows;
        bool ui;
    };
    // The steps build on each other, so their order matters: adding D raises the total to 4, and
    // destroying A brings it to 3 for the rows that follow. No step after that may use a.
    // Disabling the camera drops meshes and shadows to 0, while the HUD is still expected because
    // it does not depend on that camera.
    const Step steps[] = {
        {"nothing yet", [] {}, 3, 0, true},
        {"B's renderer disabled", [&] { bRenderer->SetEnabled(false); }, 2, 0, true},
        {"B's renderer enabled again", [&] { bRenderer->SetEnabled(true); }, 3, 0, true},
        {"B's mesh taken away", [&] { bRenderer->mesh = nullptr; }, 2, 0, true},
        {"B's mesh given back", [&] { bRenderer->mesh = bMesh; }, 3, 0, true},
        {"C's parent deactivated", [&] { holder->SetActive(false); }, 2, 0, true},
        {"C's parent active again", [&] { holder->SetActive(true); }, 3, 0, true},
        {"C moved under an inactive parent", [&] { c->SetParent(shelf); }, 2, 0, true},
        {"C moved back out", [&] { c->SetParent(holder); }, 3, 0, true},
        {"a prop and a blob shadow added", [&] { Prop("D", nullptr, MeshData::Box({1, 1, 1}), {0, 0.5f, -2}, Hex(0xFFFF00))->AddComponent<BlobShadow>(); }, 4, 1, true},
        {"A destroyed", [&] { Destroy(a); }, 3, 1, true},
        {"the HUD canvas disabled", [&] { hud->SetEnabled(false); }, 3, 1, false},
        {"the HUD canvas enabled again", [&] { hud->SetEnabled(true); }, 3, 1, true},
        {"the only camera disabled", [&] { camera->SetEnabled(false); }, 0, 0, true},
        {"the camera enabled again", [&] { camera->SetEnabled(true); }, 3, 1, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply();
        engine_->StepFrames(1);
        const RenderStats& st = module_->renderer().Stats();
        // Culled meshes are added back, so the total tells what the renderer found in the
        // hierarchy, whatever the camera happens to see.
        EXPECT_EQ(st.meshes + st.culled, step.meshes);
        EXPECT_EQ(st.blobShadows, step.blobShadows);
        EXPECT_EQ(st.uiQuads > 0, step.ui);
    }
}

// Of several enabled cameras the deepest draws, the first in hierarchy order on a tie, and a
// depth changed between frames (no hierarchy change) moves the view at once.
TEST_F(RenderModuleTest, TheDeepestCameraDrawsEvenWhenOnlyItsDepthChanged) {
    Prop("Box", nullptr, MeshData::Box({1, 1, 1}), {0, 0.5f, 0}, Hex(0xFF0000));
    GameObject* toward = GameObject::Create("Toward");
    // Both cameras stand at the same spot. This one faces the box at the origin, while the other
    // looks toward z = 20 and has the box behind it. The culled count therefore tells which camera
    // drew: 0 for this one, 1 for the other.
    toward->transform().localPosition = {0.0f, 2.0f, 8.0f};
    toward->transform().LookAt({0.0f, 0.5f, 0.0f});
    Camera* towardCam = toward->AddComponent<Camera>();
    GameObject* away = GameObject::Create("Away");
    away->transform().localPosition = {0.0f, 2.0f, 8.0f};
    away->transform().LookAt({0.0f, 2.0f, 20.0f});
    Camera* awayCam = away->AddComponent<Camera>();

    engine_->StepFrames(1);
    EXPECT_EQ(module_->renderer().Stats().culled, 0) << "a tie goes to the first camera";
    // Only a field changes here, with no object added, removed or switched, so a camera choice
    // remembered from the last frame would fail the next check.
    awayCam->depth = 1.0f;
    engine_->StepFrames(1);
    EXPECT_EQ(module_->renderer().Stats().culled, 1);
    // Raising the first camera above the other's 1 must bring the view back, which shows that the
    // choice follows depth in both directions.
    towardCam->depth = 2.0f;
    engine_->StepFrames(1);
    EXPECT_EQ(module_->renderer().Stats().culled, 0);
}

}  // namespace
}  // namespace rs
