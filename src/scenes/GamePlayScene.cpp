// The "GamePlay" scene: a small roadside station. A road runs east to west along z = -20;
// cars arrive from the east, turn onto the forecourt and stop at the pump (x = 0, z = -8)
// with their left flank (and tank) toward the pump island; they leave to the west. The mart
// stands south of the canopy with its door facing the pump; the tanker parks beside the
// station's underground tank on the west side. Every object a component field refers to is
// named after that field.
#include <string>
#include <vector>

#include "audio/AudioClipsSource.h"
#include "audio/clips/GameClips.h"
#include "controls/MouseSensitivity.h"
#include "controls/characterController.h"
#include "audio/clips/GameClips.h"
#include "economy/CounterFeedback.h"
#include "economy/UI_Manager.h"
#include "forecourt/CarFuelTankInteractable.h"
#include "forecourt/FuelNeedleController.h"
#include "forecourt/FuelSupplyController.h"
#include "forecourt/GasFillingController.h"
#include "forecourt/GasNozzlePutBackInteractable.h"
#include "forecourt/GasPumpZellPickup.h"
#include "forecourt/GasolineTankerFilling.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/interaction/InteractionHighlight.h"
#include "platform/interaction/InteractionLabel.h"
#include "platform/interaction/InteractionManager.h"
#include "platform/paths/PathMover.h"
#include "platform/paths/WaypointPath.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/ui/Button.h"
#include "platform/ui/FillImage.h"
#include "platform/ui/Image.h"
#include "platform/input/TouchOnlyGraphics.h"
#include "platform/ui/HoldKeys.h"
#include "platform/ui/PanelStack.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/CarWashBuilding.h"
#include "scenes/CarsTemplates.h"
#include "scenes/ForecourtScenery.h"
#include "scenes/GamePlayProps.h"
#include "scenes/GamePlaySettings.h"
#include "scenes/GameScenes.h"
#include "scenes/HudWidgets.h"
#include "mart/ComputerScreenHome.h"
#include "scenes/MartComputer.h"
#include "tutorial/TutorialManager.h"
#include "scenes/MartScene.h"
#include "scenes/PauseMenuScreen.h"
#include "scenes/StationHud.h"
#include "scenes/StationPanels.h"
#include "scenes/TouchControls.h"
#include "scenes/Tutorial.h"

namespace {

using Props = GamePlayProps;

const glm::vec3 kConcrete{0.62f, 0.62f, 0.60f};
const glm::vec3 kAsphalt{0.18f, 0.18f, 0.20f};
const glm::vec3 kGrass{0.33f, 0.52f, 0.26f};
const glm::vec3 kBrand{0.85f, 0.12f, 0.10f};
const glm::vec3 kWhite3{0.95f, 0.95f, 0.93f};
const glm::vec3 kSteel{0.55f, 0.57f, 0.60f};
// The forecourt slab's top: blob shadows drawn lower would hide under it.
const float kSlabTop = 0.02f;

// What the player step makes for the later ones.
struct PlayerParts {
    GameObject& player;
    GameObject& camera;
    rs::InteractionManager& zell;
    characterController& walker;
    GameObject& stick;  // the on-screen joystick, drawn only for a touch player
};

rs::WaypointPath* Path(const std::string& name, const std::vector<glm::vec3>& points, float cornerRadius = 3.0f) {
    GameObject* o = GameObject::Create(name);
    auto* path = o->AddComponent<rs::WaypointPath>();
    path->points = points;
    path->cornerRadius = cornerRadius;
    return path;
}

// The pump island with its nozzle, rest place, pipe model and put-back spot.
GameObject* BuildPump(const GamePlaySettings& settings, GasFillingController& f, rs::InteractionManager& zell) {
    GameObject* pump = GameObject::Create("Pump");
    const glm::vec3 rest{0.45f, 1.25f, -5.48f};
    ForecourtScenery::PumpHousing(*pump, rest);
    GameObject* restPlace = Props::Place("GasNozzlePositionInital", pump, rest, {0.0f, 0.0f, 0.0f});
    GameObject* pipe = ForecourtScenery::Hose("GasNozzlePipe", *pump, rest);

    // The put-back spot sits on the holster; it shows while the nozzle is in the hand.
    GameObject* putBack = Props::Shape("GasNozzlePutBack", nullptr, rs::MeshData::Box({0.3f, 0.35f, 0.12f}),
                                   Props::Paint({0.2f, 0.9f, 0.3f}, 0.7f), rest);
    auto* putBackBox = putBack->AddComponent<rs::BoxCollider>();
    putBackBox->size = {0.45f, 0.5f, 0.3f};
    putBackBox->isTrigger = true;
    auto* putBackUse = putBack->AddComponent<GasNozzlePutBackInteractable>();
    putBackUse->interactionString = settings.Text("GasNozzlePutBack");
    putBackUse->zell = &zell;
    putBack->SetActive(false);

    // The nozzle itself, resting on its holster.
    GameObject* nozzle = Props::Place("GasNozzle", nullptr, rest);
    Props::Shape("Grip", nozzle, rs::MeshData::Box({0.1f, 0.22f, 0.12f}), Props::Paint({0.1f, 0.1f, 0.12f}), {0.0f, -0.05f, 0.0f});
    Props::Shape("Spout", nozzle, rs::MeshData::Cylinder(0.025f, 0.28f, 8), Props::Paint(kSteel), {0.0f, 0.08f, -0.12f},
             {-70.0f, 0.0f, 0.0f});
    auto* nozzleBox = nozzle->AddComponent<rs::BoxCollider>();
    // Grip and hanging hose both, so a glance at the holster finds it.
    nozzleBox->size = {0.45f, 1.0f, 0.45f};
    nozzleBox->center = {0.0f, -0.25f, 0.0f};
    nozzle->AddComponent<rs::Rigidbody>()->isKinematic = true;
    auto* source = nozzle->AddComponent<rs::AudioSource>();
    source->playOnAwake = false;
    auto* pickup = nozzle->AddComponent<GasPumpZellPickup>();
    pickup->interactionString = settings.Text("GasNozzle");
    pickup->NozzleTransform = nozzle;
    pickup->PutBackLocation = putBack;
    pickup->zell = &zell;
    pickup->audioSource = source;
    pickup->pickupSounds = {GameClips::Get("pick_up")};
    pickup->putBackSounds = {GameClips::Get("put_back")};
    pickup->holdOffset = {0.28f, -0.32f, -0.7f};

    // The second nozzle model that rides into the car's tank while filling.
    GameObject* dummy = Props::Place("GasNozzleDummy", nullptr, rest);
    Props::Shape("Grip", dummy, rs::MeshData::Box({0.1f, 0.22f, 0.12f}), Props::Paint({0.1f, 0.1f, 0.12f}), {0.0f, -0.05f, 0.0f});
    Props::Shape("Spout", dummy, rs::MeshData::Cylinder(0.025f, 0.28f, 8), Props::Paint(kSteel), {0.0f, 0.08f, -0.12f},
             {-70.0f, 0.0f, 0.0f});
    dummy->SetActive(false);

    f.GasNozzle = nozzle;
    f.GasNozzlePositionInital = restPlace;
    f.GasNozzleDummy = dummy;
    f.GasNozzlePipe = pipe;
    f.GasNozzlePutBack = putBack;
    return nozzle;
}

void BuildRoads(GasFillingController& f) {
    GameObject* spawns = GameObject::Create("CarsSpawnPositions");
    for (int i = 0; i < 3; ++i) {
        const std::string name = i == 0 ? "CarsSpawnPosition" : "CarsSpawnPosition (" + std::to_string(i) + ")";
        // Facing west (-x), one behind the other on the eastbound end of the road.
        GameObject* place = Props::Place(name, spawns, {46.0f + 7.0f * static_cast<float>(i), 0.0f, -19.0f}, {0.0f, 90.0f, 0.0f});
        f.CarsSpawnPosition.emplace_back(&place->transform());
    }
    f.carEnterPath = Path("carEnterPath", {{40.0f, 0.0f, -19.0f}, {24.0f, 0.0f, -19.0f}, {16.0f, 0.0f, -8.0f}, {0.0f, 0.0f, -8.0f}});
    f.carExitPath = Path("carExitPath", {{-10.0f, 0.0f, -8.0f}, {-18.0f, 0.0f, -21.0f}, {-70.0f, 0.0f, -21.0f}});
}

GasFillingController& BuildForecourt(const GamePlaySettings& settings, UI_Manager& hud, const PlayerParts& player) {
    GameObject* controller = GameObject::Create("GasFillingController");
    auto* f = controller->AddComponent<GasFillingController>();
    f->MaxCarsToSpawn = settings.MaxCarsToSpawn;
    for (const CarDesign& design : settings.cars) f->cars.push_back(CarsTemplates::Make(design));

    GameObject* tank = GameObject::Create("FuelTankForCars_Interactable");
    auto* box = tank->AddComponent<rs::BoxCollider>();
    box->size = glm::vec3(0.9f);
    box->isTrigger = true;
    // A glowing cap marks the open tank; the reticle lights it up further.
    Props::Shape("TankMarker", tank, rs::MeshData::Sphere(0.11f, 12, 8), Props::Paint({1.0f, 0.8f, 0.2f}, 0.9f), glm::vec3(0.0f));
    auto* tankUse = tank->AddComponent<CarFuelTankInteractable>();
    tankUse->interactionString = settings.Text("FuelTank");
    tankUse->zell = &player.zell;
    tankUse->ZELL_Camera = &player.camera;
    tank->SetActive(false);
    f->FuelTankForCars_Interactable = tank;

    GameObject* fillingCamera = Props::Place("GasNozzleCamera", nullptr, {2.5f, 2.2f, -5.5f});
    fillingCamera->AddComponent<rs::Camera>()->depth = 5.0f;
    fillingCamera->SetActive(false);
    f->GasNozzleCamera = fillingCamera;
    f->Zell_player = &player.player;
    f->Zell_interaction = hud.ZELL_UI;
    return *f;
}

// The player starts across the car lane from the pump, clear of the cars' way in and out,
// facing the pump's working side: the nozzle ahead and right, the stop between, the cars
// coming in on the left and the mart beyond the island on the right.
const glm::vec3 kPlayerStart{-3.5f, 0.0f, -11.5f};
const float kPlayerStartYaw = -135.0f;

PlayerParts BuildPlayer(const GamePlaySettings& settings, UI_Manager& hud, rs::PanelStack& panels) {
    GameObject* player = Props::Place("Player", nullptr, kPlayerStart, {0.0f, kPlayerStartYaw, 0.0f});
    auto* body = player->AddComponent<rs::CharacterController>();
    body->radius = 0.35f;
    body->height = 1.8f;
    body->center = {0.0f, 0.9f, 0.0f};
    GameObject* camera = Props::Place("ZELL_Camera", player, {0.0f, 1.6f, 0.0f}, {-6.0f, 0.0f, 0.0f});
    auto* walker = player->AddComponent<characterController>();
    walker->playerCamera = camera->AddComponent<rs::Camera>();
    walker->playerCamera->depth = 1.0f;
    walker->cameraTransform = &camera->transform();
    walker->panels = &panels;
    walker->mouseSensitivity = MouseSensitivity::Read();
    // Phones walk with the on-screen stick and look by dragging; keys, pads and the protocol
    // move the same stick and feed the same field.
    const TouchControls touch = BuildTouchControls(*hud.PlayerControls);
    walker->fixedJoystick = touch.joystick;
    walker->fixedTouch = touch.touch;
    auto* zell = player->AddComponent<rs::InteractionManager>();
    zell->cameraTransform = &camera->transform();
    zell->reach = settings.interactionReach;
    // The nozzle and the tank are small at arm's length: a glance within a few degrees finds them.
    zell->assistDegrees = 8.0f;
    return {*player, *camera, *zell, *walker, touch.joystick->gameObject()};
}

// Reticle, label and the on-screen use button, inside the HUD's interaction container; returns the button.
GameObject& BuildInteractionUi(const GamePlaySettings& settings, UI_Manager& hud, rs::InteractionManager& zell) {
    GameObject* zellUi = hud.ZELL_UI.get();
    ui::CreatePanel("Reticle", zellUi, {0.5f, 0.5f}, {0.0f, 0.0f}, {14.0f, 14.0f}, {1.0f, 1.0f, 1.0f, 0.9f}, 7.0f)->raycastTarget = false;
    rs::Text* label = HudWidgets::Label("InteractionLabel", zellUi, {0.5f, 0.5f}, {0.0f, -50.0f}, {900.0f, 60.0f}, "", 34.0f);
    auto* shower = zellUi->AddComponent<rs::InteractionLabel>();
    shower->manager = &zell;
    shower->label = label;
    zellUi->AddComponent<rs::InteractionHighlight>()->manager = &zell;
    rs::Button* use = HudWidgets::Button("PressUse", zellUi, {1.0f, 0.0f}, {-200.0f, 200.0f}, {220.0f, 220.0f},
                                         settings.Text("Use"), HudWidgets::kButton);
    use->onClick.push_back([z = Ref<rs::InteractionManager>(zell)] { z->PressUse(); });
    return use->gameObject();
}

// Escape and pad B close the station's screens; with nothing open Escape pauses. The touch
// controls draw only for a touch player.
void BuildWaysBack(UI_Manager& hud, rs::PanelStack& panels, characterController& walker, std::vector<Ref<GameObject>> touchOnly) {
    RegisterStationPanels(panels, hud);
    const PauseMenuScreen pause = BuildPauseMenu(panels, walker, hud.gameObject());
    touchOnly.emplace_back(pause.pauseButton);
    hud.gameObject().AddComponent<rs::TouchOnlyGraphics>()->targets = std::move(touchOnly);
}

// Coin and XP changes count up where they land, with a short float of the difference;
// spending rings the till (gains already chime).
void BuildCounterFeedback(UI_Manager& hud) {
    for (const Ref<rs::Text>* label : {&hud.TotalCoins, &hud.TotalXP}) {
        rs::Text& counter = **label;
        GameObject& o = counter.gameObject();
        const glm::vec2 size = o.GetComponent<rs::RectTransform>()->sizeDelta;
        auto* feedback = o.AddComponent<CounterFeedback>();
        feedback->counter = &counter;
        feedback->shown = HudWidgets::Label("Shown", &o, {0.5f, 0.5f}, {0.0f, 0.0f}, size, "", counter.fontSize, counter.alignment);
        rs::Text* floater = HudWidgets::Label("Change", &o, {0.5f, 0.5f}, {0.0f, 0.0f}, size, "", counter.fontSize * 0.8f, counter.alignment);
        floater->bold = true;
        feedback->floater = floater;
        if (label == &hud.TotalCoins)
            feedback->onChange = [](int delta) {
                if (delta < 0) GameClips::Play("cash_register");
            };
    }
}

// The fill button and the two-needle gauge: 94 degrees is empty, each litre 2.35 degrees less.
void BuildFillPanel(const GamePlaySettings& settings, UI_Manager& hud, GasFillingController& f) {
    GameObject* panel = hud.CarFuelManagerPanel.get();
    GameObject* gauge = ui::CreateElement("FuelGauge", panel, {0.5f, 0.0f}, {0.0f, 300.0f}, {420.0f, 420.0f});
    auto* dial = gauge->AddComponent<rs::Image>();
    dial->color = {0.1f, 0.12f, 0.16f, 0.92f};
    dial->cornerRadius = 210.0f;
    // The dark dial shows as a rim around a lighter face.
    ui::CreatePanel("Face", gauge, {0.5f, 0.5f}, {0.0f, 0.0f}, {396.0f, 396.0f}, {0.17f, 0.2f, 0.26f, 1.0f}, 198.0f)->raycastTarget = false;
    const auto angle = [](int litres) { return GasFillingController::NeedleAngle(static_cast<float>(litres)); };
    for (int litres = 5; litres < 80; litres += 10) {
        GameObject* minor = ui::CreateElement("MinorTick", gauge, {0.5f, 0.5f}, {0.0f, 0.0f}, {4.0f, 4.0f});
        minor->transform().localRotation = Transform::Euler({0.0f, 0.0f, angle(litres)});
        ui::CreatePanel("Mark", minor, {0.5f, 0.5f}, {0.0f, 150.0f}, {3.0f, 12.0f}, {0.75f, 0.78f, 0.82f, 1.0f}, 1.5f)->raycastTarget = false;
    }
    for (int litres = 0; litres <= 80; litres += 10) {
        GameObject* tick = ui::CreateElement("Tick", gauge, {0.5f, 0.5f}, {0.0f, 0.0f}, {4.0f, 4.0f});
        tick->transform().localRotation = Transform::Euler({0.0f, 0.0f, angle(litres)});
        ui::CreatePanel("Mark", tick, {0.5f, 0.5f}, {0.0f, 146.0f}, {5.0f, 22.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, 2.5f)->raycastTarget = false;
        rs::Text* number = HudWidgets::Label("Litres", tick, {0.5f, 0.5f}, {0.0f, 176.0f}, {80.0f, 40.0f}, std::to_string(litres), 24.0f);
        number->bold = true;
        // Turned back so the numbers read upright around the arc.
        number->transform().localRotation = Transform::Euler({0.0f, 0.0f, -angle(litres)});
    }
    rs::Text* unit = HudWidgets::Label("Unit", gauge, {0.5f, 0.5f}, {0.0f, -80.0f}, {160.0f, 40.0f}, "LITRES", 22.0f);
    unit->color = {0.75f, 0.78f, 0.82f, 1.0f};
    auto needle = [&](const std::string& name, glm::vec4 colour, float length, float width) {
        GameObject* pivot = ui::CreateElement(name, gauge, {0.5f, 0.5f}, {0.0f, 0.0f}, {10.0f, 10.0f});
        pivot->AddComponent<FuelNeedleController>();
        pivot->transform().localRotation = Transform::Euler({0.0f, 0.0f, 94.0f});
        // Starts a little behind the hub, like a real needle's tail.
        auto* bar = ui::CreateElement("Needle", pivot, {0.5f, 0.5f}, {0.0f, length * 0.5f - 14.0f}, {width, length})->AddComponent<rs::Image>();
        bar->color = colour;
        bar->cornerRadius = width * 0.5f;
        bar->raycastTarget = false;
        return pivot;
    };
    // The demand needle (orange-red, long) marks the target; the filling needle (white) chases it.
    f.FuelDemandNeedle = needle("FuelDemandNeedle", {1.0f, 0.35f, 0.15f, 1.0f}, 158.0f, 10.0f);
    f.FuelFillingNeedle = needle("FuelFillingNeedle", {1.0f, 1.0f, 1.0f, 1.0f}, 132.0f, 8.0f);
    ui::CreatePanel("NeedleHub", gauge, {0.5f, 0.5f}, {0.0f, 0.0f}, {34.0f, 34.0f}, {0.08f, 0.09f, 0.12f, 1.0f}, 17.0f)->raycastTarget = false;

    rs::Button* fill = HudWidgets::Button("OnFillFuelButtonPressed", panel, {1.0f, 0.0f}, {-260.0f, 260.0f}, {320.0f, 320.0f},
                                 settings.Text("FillButton"), HudWidgets::kGold);
    fill->onPress.push_back([g = Ref<GasFillingController>(&f)] { g->OnFillFuelButtonPressed(); });
    // A held Space or pad A fills as a finger on the button does.
    auto* keys = fill->gameObject().AddComponent<rs::HoldKeys>();
    keys->keys = {"space"};
    keys->padButtons = {"a"};
    fill->onRelease.push_back([g = Ref<GasFillingController>(&f)] { g->OnFillFuelButtonReleased(); });
}

// The computer's fuel panel, inside the HUD's fuel-stock screen.
void BuildFuelPanel(const GamePlaySettings& settings, UI_Manager& hud) {
    GameObject* menu = hud.ComputerScreen ? hud.ComputerScreen->FindChild("FuelSupplyMenu") : nullptr;
    if (!menu) {
        Log::Error("GamePlay: the computer screen has no FuelSupplyMenu; the fuel panel is left out");
        return;
    }
    // Opaque and below the computer's title, so the main screen's buttons do not show through.
    ui::CreatePanel("FuelPanel", menu, {0.5f, 0.5f}, {0.0f, -40.0f}, {1300.0f, 820.0f}, {0.08f, 0.10f, 0.14f, 1.0f}, 24.0f);
    GameObject* card = menu->FindChild("FuelPanel");
    HudWidgets::Label("Title", card, {0.5f, 1.0f}, {0.0f, -60.0f}, {800.0f, 70.0f}, settings.Text("FuelPanelTitle"), 48.0f)->bold = true;

    auto* panel = menu->AddComponent<FuelSupplyController>();
    panel->TotalCapacity = settings.TotalCapacity;
    rs::FillImage* gauge = HudWidgets::Bar("FuelFillAmount", card, {0.5f, 1.0f}, {0.0f, -170.0f}, {900.0f, 60.0f}, {0.95f, 0.75f, 0.15f, 1.0f});
    panel->FuelFillAmount = gauge;
    panel->FuelAvailableText = HudWidgets::Label("FuelAvailableText", card, {0.5f, 1.0f}, {0.0f, -250.0f}, {600.0f, 60.0f}, "", 38.0f);

    HudWidgets::Button("Minus", card, {0.5f, 0.5f}, {-300.0f, 40.0f}, {120.0f, 120.0f}, "-", HudWidgets::kButton)
        ->onClick.push_back([p = Ref<FuelSupplyController>(panel)] { p->Minus(); });
    panel->AddFuelText = HudWidgets::Label("AddFuelText", card, {0.5f, 0.5f}, {0.0f, 40.0f}, {360.0f, 100.0f}, "100 L", 56.0f);
    HudWidgets::Button("AddMoreFuel", card, {0.5f, 0.5f}, {300.0f, 40.0f}, {120.0f, 120.0f}, "+", HudWidgets::kButton)
        ->onClick.push_back([p = Ref<FuelSupplyController>(panel)] { p->AddMoreFuel(); });

    const auto& presets = settings.presetAmounts;
    const float spacing = 240.0f;
    for (std::size_t i = 0; i < presets.size(); ++i) {
        const std::string name = i == 0 ? "FuelSetButtonPressed" : "FuelSetButtonPressed (" + std::to_string(i) + ")";
        const float x = (static_cast<float>(i) - static_cast<float>(presets.size() - 1) * 0.5f) * spacing;
        const int litres = presets[i];
        HudWidgets::Button(name, card, {0.5f, 0.5f}, {x, -105.0f}, {200.0f, 90.0f}, std::to_string(litres) + " L", HudWidgets::kButton)
            ->onClick.push_back([p = Ref<FuelSupplyController>(panel), litres] { p->FuelSetButtonPressed(litres); });
    }
    panel->PriceToPay = HudWidgets::Label("PriceToPay", card, {0.5f, 0.0f}, {0.0f, 205.0f}, {700.0f, 60.0f}, "Price To Pay: 0", 40.0f);
    rs::Button* buy = HudWidgets::Button("RefillButton", card, {0.5f, 0.0f}, {0.0f, 100.0f}, {360.0f, 110.0f},
                                settings.Text("RefillButton"), HudWidgets::kGold);
    buy->onClick.push_back([p = Ref<FuelSupplyController>(panel)] { p->RefillButtonPressed(); });
    panel->RefillButton = &buy->gameObject();
    rs::Text* notice = HudWidgets::Label("InProgressNotif", card, {0.5f, 0.0f}, {400.0f, 100.0f}, {380.0f, 60.0f},
                                settings.Text("InProgressNotif"), 30.0f);
    notice->gameObject().SetActive(false);
    panel->InProgressNotif = &notice->gameObject();
}

void BuildTanker(UI_Manager& hud) {
    GameObject* manager = GameObject::Create("GasolineTankerFilling");
    auto* tanker = manager->AddComponent<GasolineTankerFilling>();

    // The station's underground tank: a fill point on the west side of the forecourt.
    GameObject* fillPoint = GameObject::Create("StationTank");
    Props::Block("FillPoint", fillPoint, {-13.0f, 0.15f, 1.0f}, {0.8f, 0.3f, 0.8f}, kSteel);
    Props::Block("VentPipe", fillPoint, {-13.6f, 1.5f, 1.4f}, {0.12f, 3.0f, 0.12f}, kSteel, false);

    GameObject* start = Props::Place("oilTankerInitialPos", nullptr, {70.0f, 0.0f, -19.0f}, {0.0f, 90.0f, 0.0f});
    GameObject* truck = Props::Place("oilTanker", nullptr, start->transform().position(), {0.0f, 90.0f, 0.0f});
    CarsTemplates::TankerBody(*truck);
    auto* truckShadow = truck->AddComponent<rs::BlobShadow>();
    truckShadow->radius = 5.0f;
    truckShadow->groundHeight = kSlabTop;
    auto* mover = truck->AddComponent<rs::PathMover>();
    mover->speed = 6.0f;
    mover->path = Path("TankerPath", {{60.0f, 0.0f, -19.0f}, {-6.0f, 0.0f, -19.0f}, {-10.0f, 0.0f, -12.0f}, {-11.0f, 0.0f, 1.0f}});
    mover->onPathEnd.Add([t = Ref<GasolineTankerFilling>(tanker)] { t->StartFillingTanker(); });
    truck->SetActive(false);

    GameObject* hoses = GameObject::Create("pipes");
    Props::Shape("Hose", hoses, rs::MeshData::Cylinder(0.08f, 2.2f, 10), Props::Paint({0.1f, 0.1f, 0.1f}), {-12.0f, 0.6f, 1.0f},
             {0.0f, 0.0f, 80.0f});
    Props::Shape("Hose", hoses, rs::MeshData::Cylinder(0.08f, 2.2f, 10), Props::Paint({0.1f, 0.1f, 0.1f}), {-12.0f, 0.6f, 0.4f},
             {0.0f, 0.0f, 80.0f});
    hoses->SetActive(false);

    // Looks from the mart's corner at the parked tanker and its hoses.
    GameObject* cam = Props::Place("Cam", nullptr, {-4.0f, 3.5f, 8.0f}, {-13.0f, 47.0f, 0.0f});
    cam->AddComponent<rs::Camera>()->depth = 6.0f;
    cam->SetActive(false);

    // The delivery bar, inside the HUD's delivery screen; kept low, clear of the tutorial's
    // hands in the middle of the screen.
    GameObject* screen = hud.FuelRefillingScreen.get();
    tanker->fill = HudWidgets::Bar("fill", screen, {0.5f, 0.0f}, {0.0f, 185.0f}, {1000.0f, 50.0f}, {0.95f, 0.75f, 0.15f, 1.0f});
    tanker->progress = HudWidgets::ProgressSlider("progress", screen, {0.5f, 0.0f}, {0.0f, 235.0f}, {1000.0f, 24.0f}, 100.0f);
    tanker->porgressPerc = HudWidgets::Label("porgressPerc", screen, {0.5f, 0.0f}, {0.0f, 285.0f}, {300.0f, 70.0f}, "0%", 48.0f);
    tanker->pipes = hoses;
    tanker->Cam = cam;
    tanker->oilTanker = truck;
    tanker->oilTankerInitialPos = &start->transform();
}

void BuildSounds() {
    GameObject* holder = GameObject::Create("AudioClipsSource");
    auto* clips = holder->AddComponent<AudioClipsSource>();
    // The station has music of its own, quieter than the menu's; with the menu's Music
    // switch off (the mixer's music group silent) it has none, so the HUD starts nothing.
    float musicDb = 0.0f;
    const bool music = rs::Audio::Of(Engine::Current()).mixer().GetFloat("BGM", musicDb) && musicDb > rs::AudioMixer::kSilenceDb;
    clips->MainMenuClip = music ? GameClips::Get("station_music_loop") : nullptr;
    clips->GamePlayClip = clips->MainMenuClip;
    clips->ButtonClick = GameClips::Get("button_click");
    clips->CheckPoint = GameClips::Get("special_cue");
    clips->LevelSuccessClip = GameClips::Get("winning_music_loop");
    clips->GasFillSound = GameClips::Get("fuel_filling_loop");
    clips->GasFillCompleteSound = GameClips::Get("fill_complete");
    clips->CoinsAddSound = GameClips::Get("coin_chime");
    clips->Negative = GameClips::Get("negative_buzz");
    auto* click = holder->AddComponent<rs::AudioSource>();
    click->playOnAwake = false;
    clips->ButtonClickAudio = click;

    // The place itself: traffic, birds and the pumps' hum, on the effects group so the
    // Sound switch silences it with the other scene sounds.
    auto* ambience = GameObject::Create("StationAmbience")->AddComponent<rs::AudioSource>();
    ambience->outputAudioMixerGroup = "SFX";
    ambience->loop = true;
    ambience->clip = GameClips::Get("station_ambience_loop");
    ambience->Play();
}

}  // namespace

void BuildGamePlay(Scene&) {
    const GamePlaySettings settings = GamePlaySettings::Load();
    BuildSounds();
    ForecourtScenery::Build();
    UI_Manager& hud = *BuildStationHud();
    rs::PanelStack& panels = *hud.gameObject().AddComponent<rs::PanelStack>();
    const PlayerParts player = BuildPlayer(settings, hud, panels);
    GasFillingController& forecourt = BuildForecourt(settings, hud, player);
    GameObject* nozzle = BuildPump(settings, forecourt, player.zell);
    BuildRoads(forecourt);
    GameObject& use = BuildInteractionUi(settings, hud, player.zell);
    BuildFillPanel(settings, hud, forecourt);
    BuildWaysBack(hud, panels, player.walker, {&player.stick, &use});
    BuildCounterFeedback(hud);
    BuildFuelPanel(settings, hud);
    BuildTanker(hud);
    const MartSettings martSettings = MartSettings::Load();
    const MartScene mart = BuildMartScene(martSettings, player.player, settings.Text("Computer"));
    BuildMartComputer(hud, martSettings, mart.items, &panels);
    BuildCarWash(hud, player.player, &panels);
    TutorialPlaces places;
    places.marketRoute = mart.marketRoute;
    // From the start across the lane and round the island's east end to the mart's own way in.
    places.marketRoute.insert(places.marketRoute.begin(), {{3.6f, 0.03f, -7.4f}, {4.3f, 0.03f, -3.6f}});
    // Its first arrows lie a few steps ahead of the first view: flat arrows farther off are slivers.
    const Transform& start = player.player.transform();
    const glm::vec3 ahead = glm::normalize(glm::vec3(start.forward().x, 0.0f, start.forward().z));
    places.marketRoute.insert(places.marketRoute.begin(), start.position() + ahead * 3.5f + glm::vec3(0.0f, 0.03f, 0.0f));
    places.gasStationRoute = mart.gasStationRoute;
    places.computer = mart.computer->transform().position();
    places.nozzle = nozzle->transform().position();
    TutorialManager* tutorial = BuildTutorial(places);
    // The instruction bar lies low over the computer's buttons: the computer hides it while open.
    if (auto* home = hud.ComputerScreen->GetComponent<ComputerScreenHome>()) home->covered = tutorial->NotificationBar;
}
