// "WashLevels": the washing game's level screen and gun screen; "WashLevel": one washing
// level with its intro camera, the jet, the done button and the result panel. Levels, guns
// and rewards come from data/washlevels.json.
#include <nlohmann/json.hpp>

#include "audio/AudioClipsSource.h"
#include "audio/clips/GameClips.h"
#include "carwash/CleanlinessTrigger.h"
#include "carwash/EyeCheck.h"
#include "carwash/GamePlayHandler.h"
#include "carwash/LevelHandler.h"
#include "carwash/PlayerInfo.h"
#include "carwash/UIManager.h"
#include "carwash/VehicleLockController.h"
#include "carwash/VehicleSelection.h"
#include "core/GameManager.h"
#include "core/PersistentDataManager.h"
#include "frontend/MenuBackdrop.h"
#include "frontend/MenuWidgets.h"
#include "platform/anim/Animator.h"
#include "platform/device/DataRoot.h"
#include "platform/device/SettingsReader.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/interaction/FirstPersonPlayer.h"
#include "platform/paint/ChangeCounterText.h"
#include "platform/paint/PaintableSurface.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FillImage.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilders.h"
#include "scenes/CarWashBuilding.h"
#include "scenes/CarWashCars.h"
#include "scenes/GamePlayProps.h"
#include "scenes/GameScenes.h"

using nlohmann::json;

namespace {

using Palette = MenuWidgets::Palette;
using Props = GamePlayProps;

// One entry of "guns". The four ratings run from 0 to 1 and go to the gun screen's cards, while
// `colour`, `jetSpeed` and `brush` shape the rig built for the washing level.
struct WashGun {
    std::string name;
    int price = 0, number = 0, id = 0;
    std::string prefix = "Gun";
    float accuracy = 0.5f, strength = 0.5f, pressure = 0.5f, size = 0.5f;
    glm::vec3 colour{0.85f, 0.2f, 0.1f};
    float jetSpeed = 13.0f, brush = 0.16f;
};
struct WashLevel {
    std::string name, info;
    CarWashCarDesign car;
};
// These defaults matter to LoadSettings: a file without "rewards" keeps the single reward of 100,
// but without levels or guns the lists are empty and the file is refused.
struct WashLevelsSettings {
    float threshold = 70.0f;
    std::vector<int> rewards{100};
    std::vector<WashLevel> levels;
    std::vector<WashGun> guns;
};

// Takes the three numbers together or not at all: a wrong length or one non-number gives the whole
// fallback. There is no range check here, unlike in Num.
glm::vec3 Vec3(const json& e, const char* key, glm::vec3 fallback) {
    auto it = e.find(key);
    if (it == e.end() || !it->is_array() || it->size() != 3) return fallback;
    for (int k = 0; k < 3; ++k)
        if (!(*it)[k].is_number()) return fallback;
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}
// A missing key and a value that SettingsReader::Number refuses both give the fallback, with no
// message. The cast to T comes after the range check, so the limits must fit T as well.
template <class T>
T Num(const json& e, const char* key, T fallback, double lo, double hi) {
    auto it = e.find(key);
    if (it == e.end()) return fallback;
    auto v = rs::SettingsReader::Number(*it, lo, hi);
    return v ? static_cast<T>(*v) : fallback;
}
std::string Str(const json& e, const char* key, const std::string& fallback) {
    auto it = e.find(key);
    return it != e.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// A bad entry is skipped with a warning; a file with no usable level or gun keeps the shipped lists.
WashLevelsSettings LoadSettings() {
    // Works in two passes, shipped settings first and then the user's file. A pass that yields
    // levels, guns and rewards replaces the result as a whole, so the lists of the two sources are
    // never mixed. For example, a file with five good levels but no guns leaves the shipped levels
    // in place too.
    WashLevelsSettings s;
    const rs::SettingsReader file(rs::DataRoot::File("washlevels.json"), "Washing levels");
    // When the file did not load, `root` points at the built-in settings as well, so the second
    // pass reads the same data again and changes nothing.
    const json* root = file.loaded() ? &file.root() : &file.builtIn();
    for (const json* r : {&file.builtIn(), root}) {
        if (!r->is_object()) continue;
        // Read into a fresh struct, so that nothing from a refused pass reaches `s`.
        WashLevelsSettings read;
        read.threshold = Num<float>(*r, "threshold", 70.0f, 1.0, 100.0);
        if (auto it = r->find("rewards"); it != r->end() && it->is_array()) {
            // Cleared first because the struct starts with a reward of 100. Entries that Whole
            // refuses are dropped, so [50, "x", 200] gives {50, 200}, and a list with nothing
            // valid ends up empty and fails the check below.
            read.rewards.clear();
            for (const json& v : *it)
                if (auto n = rs::SettingsReader::Whole(v, 0, 100000)) read.rewards.push_back(static_cast<int>(*n));
        }
        if (auto it = r->find("levels"); it != r->end() && it->is_array())
            for (const json& e : *it) {
                // Only an entry that is no object is dropped. An empty object still counts as a
                // level, made up of the defaults.
                if (!e.is_object()) continue;
                WashLevel l;
                l.name = Str(e, "name", "Level");
                // Must follow the name, which stands in for a missing info text.
                l.info = Str(e, "info", l.name);
                l.car.name = l.name;
                // Here the fallback is the design's own default, so an entry needs to list just
                // the parts of the car that differ.
                l.car.paint = Vec3(e, "paint", l.car.paint);
                l.car.size = Vec3(e, "size", l.car.size);
                l.car.cabin = Vec3(e, "cabin", l.car.cabin);
                l.car.dirt = Num<float>(e, "dirt", 0.85f, 0.0, 1.0);
                // The lower limit of 0 keeps the cast to unsigned from meeting a negative number.
                l.car.seed = Num<unsigned>(e, "seed", 1u, 0.0, 1e6);
                l.car.AccuracyMultiple = Num<float>(e, "multiple", 1.15f, 0.1, 10.0);
                read.levels.push_back(l);
            }
        if (auto it = r->find("guns"); it != r->end() && it->is_array())
            for (const json& e : *it) {
                if (!e.is_object()) continue;
                WashGun g;
                g.name = Str(e, "name", "Gun");
                g.price = Num<int>(e, "price", 0, 0, 1000000);
                g.prefix = Str(e, "prefix", "Gun");
                // `number` and `id` are copied as read: nothing here checks that they differ
                // between guns, and the rest of this code finds a gun by its position in the list.
                g.number = Num<int>(e, "number", 0, 0, 1000);
                g.id = Num<int>(e, "id", 0, 0, 1000);
                g.accuracy = Num<float>(e, "accuracy", 0.5f, 0, 1);
                g.strength = Num<float>(e, "strength", 0.5f, 0, 1);
                g.pressure = Num<float>(e, "pressure", 0.5f, 0, 1);
                g.size = Num<float>(e, "size", 0.5f, 0, 1);
                g.colour = Vec3(e, "colour", g.colour);
                g.jetSpeed = Num<float>(e, "jetSpeed", 13.0f, 1, 40);
                g.brush = Num<float>(e, "brush", 0.16f, 0.02, 1.0);
                read.guns.push_back(g);
            }
        if (read.levels.empty() || read.guns.empty() || read.rewards.empty()) {
            // Reached for the user's file, or for the shipped settings when they stand in for it.
            if (r == root) Log::Warning("Washing levels: the file lists no usable level, gun or reward; using the shipped ones");
            continue;
        }
        s = read;
    }
    // Last resort if neither pass was accepted. BuildWashLevel falls back to level index 0 and
    // indexes the list with it, so there must be at least one level.
    if (s.levels.empty()) s.levels.push_back({"Level 1", "Wash the car.", CarWashCarDesign{}});
    if (s.guns.empty()) s.guns.push_back(WashGun{"Water Gun"});
    return s;
}

// Turns the washer's view from the movement axes. Unscaled time keeps the speed the same when game
// time is slowed or stopped. Yaw changes by 60 a second and pitch by 40, so holding right for half
// a second lowers the yaw by 30.
struct KeyAim : Component {
    Ref<rs::FirstPersonPlayer> walker;
    void Update() override {
        // Keys are ignored while the walker is unset or out of play.
        if (!walker || !walker->InPlay()) return;
        const rs::Input& in = engine().input();
        const float dt = engine().time().unscaledDeltaTime;
        const float h = in.GetAxis("Horizontal"), v = in.GetAxis("Vertical");
        if (h != 0.0f || v != 0.0f) walker->SetView(walker->yaw() - h * 60.0f * dt, walker->pitch() + v * 40.0f * dt);
    }
};

// Gives the shared game record, or a new blank one when there is no PersistentDataManager. In that
// case two calls return two separate records, so objects that must see the same coins and gun have
// to share the result of one call.
std::shared_ptr<GameData> Record() {
    return PersistentDataManager::instance ? PersistentDataManager::instance->gameData : std::make_shared<GameData>();
}

// Wraps a method without arguments as a click handler. The Ref is copied into the closure and
// tested at each click, so a button whose target is gone does nothing.
template <class T>
std::function<void()> Call(Ref<T> target, void (T::*op)()) {
    return [target, op] {
        if (target) (target.get()->*op)();
    };
}

void Clips() {
    auto* clips = GameObject::Create("AudioClipsSource")->AddComponent<AudioClipsSource>();
    clips->MainMenuClip = GameClips::Get("menu_music_loop");
    clips->ButtonClick = GameClips::Get("button_click");
    clips->CheckPoint = GameClips::Get("special_cue");
    clips->LevelSuccessClip = GameClips::Get("celebration");
}

rs::Button* MakeButton(const std::string& name, GameObject* parent, const std::string& caption, glm::vec4 colour, float font,
                   glm::vec2 anchor, glm::vec2 position, glm::vec2 size, std::function<void()> onClick) {
    // `onClick` is moved on, so it must not be used after this call.
    rs::Button* b = MenuWidgets::BigButton(name, parent, caption, colour, font, std::move(onClick));
    ui::Place(b->gameObject(), anchor, position, size);
    return b;
}
rs::Text* Label(const std::string& name, GameObject* parent, const std::string& text, float font, glm::vec2 anchor,
                glm::vec2 position, glm::vec2 size, glm::vec4 colour = Palette::Cream) {
    rs::Text* t = MenuWidgets::Label(name, parent, text, font, colour, true);
    ui::Place(t->gameObject(), anchor, position, size);
    return t;
}
// Builds a veil with a titled card and a message, but no buttons. The caller adds those to the
// returned panel, beside the card and not inside it, so their positions count from the panel. The
// dialog starts hidden.
GameObject* Dialog(const std::string& name, GameObject* canvas, const std::string& title, const std::string& message) {
    GameObject* panel = GameObject::Create(name, canvas);
    ui::Stretch(*panel);
    MenuWidgets::Veil(panel);
    GameObject& card = *MenuWidgets::Card(name + "Card", panel, {900, 480}, title);
    Label("Message", &card, message, 44.0f, {0.5f, 0.5f}, {0, 30}, {800, 140});
    panel->SetActive(false);
    return panel;
}

// Builds one card and one selection button per gun, the rating bars and the two purchase dialogs,
// with VehicleSelection holding them together. `levelScreen` is needed for BACK, which swaps the
// two screens.
void BuildGunScreen(GameObject& canvas, const WashLevelsSettings& s, GameObject& levelScreen) {
    GameObject* panel = GameObject::Create("GunScreen", &canvas);
    ui::Stretch(*panel);
    MenuWidgets::Veil(panel, 0.5f);
    auto* screen = panel->AddComponent<VehicleSelection>();
    Ref<VehicleSelection> v(screen);
    // Set before the loop, since each card's lock copies this pointer. Calling Record again per
    // card would give separate records when there is no manager.
    screen->gData = Record();
    Label("Title", panel, "CHOOSE YOUR GUN", 80.0f, {0.5f, 1.0f}, {0, -90}, {1400, 120}, Palette::Gold);
    Label("CoinsCaption", panel, "COINS", 40.0f, {1.0f, 1.0f}, {-330, -90}, {200, 60});
    screen->coinsText = Label("coinsText", panel, "0", 56.0f, {1.0f, 1.0f}, {-150, -90}, {200, 80}, Palette::Gold);
    for (std::size_t i = 0; i < s.guns.size(); ++i) {
        const WashGun& g = s.guns[i];
        const int index = static_cast<int>(i);
        // Centres the row whatever the number of guns: three guns give x = -380, 0 and 380. At a
        // width of 350 that leaves 30 units between neighbours.
        MakeButton("Gun" + std::to_string(i), panel, g.name, Palette::Slate, 34, {0.5f, 1.0f},
               {(static_cast<float>(i) - (static_cast<float>(s.guns.size()) - 1) * 0.5f) * 380.0f, -240}, {350, 100},
               [v, index] {
                   if (v) v->GunSelectionButtonPressed(index);
               });
        GameObject* card = MenuWidgets::Card("Vehicle" + std::to_string(i), panel, {900, 520}, g.name);
        // The cards share one spot, so they are meant to be seen one at a time.
        ui::Place(*card, {0.5f, 0.5f}, {0, -60}, {900, 520});
        auto* lock = card->AddComponent<VehicleLockController>();
        lock->price = g.price;
        lock->prefix = g.prefix;
        lock->id = g.id;
        lock->vehicleNumer = g.number;
        lock->gData = screen->gData;
        lock->AccuracyValue = g.accuracy;
        lock->Strength = g.strength;
        lock->Pressure = g.pressure;
        lock->Size = g.size;
        // BUY and PLAY pass no gun index, so which gun is meant has to come from the
        // VehicleSelection itself.
        rs::Button* buy = MakeButton("purchaseButton", card, "BUY", Palette::Orange, 44, {0.5f, 0.0f}, {-200, 90}, {360, 110},
                                 Call(v, &VehicleSelection::PurchaseVehicle));
        lock->purchaseButton = &buy->gameObject();
        // The lock gets the button's own caption as its price text, so the word BUY is just a
        // starting value.
        if (auto* caption = buy->gameObject().GetComponentInChildren<rs::Text>()) lock->ItemPriceText = caption;
        rs::Button* play = MakeButton("PlayButton", card, "PLAY", Palette::Green, 48, {0.5f, 0.0f}, {200, 90}, {360, 110},
                                  Call(v, &VehicleSelection::PlayButtonPressed));
        auto* pulse = play->gameObject().AddComponent<rs::Animator>();
        pulse->AddScale("Pulse", play->gameObject().transform(), glm::vec3(1.06f), 0.6f);
        pulse->SetBool("Pulse", true);
        lock->PlayButton = &play->gameObject();
        // Cards are added in the order of `s.guns`, so a card's position here equals the index its
        // selection button passes.
        screen->vehicles.emplace_back(card);
    }
    // The shown gun's four ratings.
    const char* names[] = {"Accuracy", "Strength", "Pressure", "Size"};
    // Runs in step with `names`: the loop pairs the two by position, so a new rating needs an
    // entry in both and a higher loop limit.
    Ref<rs::FillImage>* bars[] = {&screen->Accuracy, &screen->Strength, &screen->Pressure, &screen->Size};
    for (int k = 0; k < 4; ++k) {
        GameObject* row = GameObject::Create(std::string(names[k]) + "Row", panel);
        // Rows go down in steps of 58 from y = 50, giving 50, -8, -66 and -124.
        ui::Place(*row, {0.5f, 0.5f}, {0, 50.0f - static_cast<float>(k) * 58.0f}, {700, 50});
        Label("Name", row, names[k], 34.0f, {0.0f, 0.5f}, {100, 0}, {200, 50});
        rs::Image* back = ui::CreateImage("Back", row, {0.05f, 0.05f, 0.1f, 0.9f});
        ui::Place(back->gameObject(), {0.0f, 0.5f}, {450, 0}, {440, 30});
        auto* fill = ui::CreateImage("Fill", &back->gameObject(), Palette::Gold);
        ui::Stretch(fill->gameObject());
        auto* bar = fill->gameObject().AddComponent<rs::FillImage>();
        bar->color = Palette::Gold;
        // The plain image is switched off because the FillImage on the same object draws the bar.
        // Left on, it would cover the full width in gold whatever the rating.
        fill->SetEnabled(false);
        *bars[k] = bar;
    }
    // Both dialogs are children of the gun panel, so they disappear with it.
    screen->areYouSureScreen = Dialog("areYouSureScreen", panel, "BUY THIS GUN?", "The price comes off your washing coins.");
    MakeButton("YesPressed", screen->areYouSureScreen.get(), "YES", Palette::Green, 48, {0.5f, 0.5f}, {-200, -150}, {340, 110},
           Call(v, &VehicleSelection::YesPressed));
    MakeButton("NoPressed", screen->areYouSureScreen.get(), "NO", Palette::Slate, 48, {0.5f, 0.5f}, {200, -150}, {340, 110},
           Call(v, &VehicleSelection::NoPressed));
    screen->notEnoughCoinsScreen = Dialog("notEnoughCoinsScreen", panel, "NOT ENOUGH COINS", "Win levels to earn washing coins.");
    MakeButton("OkPressed", screen->notEnoughCoinsScreen.get(), "OK", Palette::Green, 48, {0.5f, 0.5f}, {0, -150}, {340, 110},
           Call(v, &VehicleSelection::OkPressed));
    // The click handler outlives this function, so it keeps Refs and not the reference parameter.
    Ref<GameObject> self(panel), levels(&levelScreen);
    MakeButton("BackButtonPressed", panel, "BACK", Palette::Red, 44, {0.0f, 0.0f}, {200, 90}, {300, 100}, [v, self, levels] {
        // The selection hears of BACK first, while its panel is still active, and the screens swap
        // after that.
        if (v) v->BackButtonPressed();
        if (self) self->SetActive(false);
        if (levels) levels->SetActive(true);
    });
    // Hidden until the level screen's GUNS button opens it.
    panel->SetActive(false);
}

// Builds the level grid and then the gun screen. LevelHandler gets three lists (hover strips, lock
// covers, info lines) that gain one entry per level in the same order, so one index fits them all.
void BuildLevelScreen(GameObject& canvas, const WashLevelsSettings& s) {
    GameObject* panel = GameObject::Create("LevelScreen", &canvas);
    ui::Stretch(*panel);
    auto* handler = panel->AddComponent<LevelHandler>();
    Ref<LevelHandler> h(handler);
    handler->Gdata = Record();
    Label("Title", panel, "WASHING LEVELS", 88.0f, {0.5f, 1.0f}, {0, -90}, {1400, 130}, Palette::Gold);
    const int columns = 4;
    for (std::size_t i = 0; i < s.levels.size(); ++i) {
        const int index = static_cast<int>(i);
        // Lays out rows of four around the centre. Index 5 falls in column 1 of row 1: x = (1 -
        // 1.5) * 330 = -165 and y = 210 - 240 = -30. Rows are not limited, so a long list runs on
        // downwards.
        const float x = (static_cast<float>(index % columns) - 1.5f) * 330.0f, y = 210.0f - static_cast<float>(index / columns) * 240.0f;
        // Object names and captions count from 1, while the captured index counts from 0.
        rs::Button* entry = MakeButton("Level" + std::to_string(i + 1), panel, std::to_string(i + 1), Palette::Blue, 90, {0.5f, 0.5f},
                                   {x, y}, {280, 200}, [h, index] {
                                       // The lock is tested at the click and not during the build,
                                       // so a level unlocked later opens without rebuilding the
                                       // grid.
                                       if (h && h->Unlocked(index)) h->ChangeSceneAndLevel(index);
                                   });
        auto* hover = ui::CreateImage("Hover", &entry->gameObject(), {1.0f, 0.8f, 0.2f, 0.55f});
        ui::Place(hover->gameObject(), {0.5f, 0.0f}, {0, 14}, {250, 16});
        // The strip lies over the button's lower edge. Neither of its two graphics is a raycast
        // target, so clicks there still reach the button.
        hover->raycastTarget = false;
        hover->SetEnabled(false);
        auto* fill = hover->gameObject().AddComponent<rs::FillImage>();
        fill->color = Palette::Gold;
        // Starts empty; LevelHandler receives the fill through Hovers.
        fill->fillAmount = 0.0f;
        fill->raycastTarget = false;
        handler->Hovers.emplace_back(fill);
        rs::Image* cover = ui::CreateImage("Lock", &entry->gameObject(), {0.05f, 0.06f, 0.12f, 0.85f});
        ui::Stretch(cover->gameObject());
        Label("Locked", &cover->gameObject(), "LOCKED", 40.0f, {0.5f, 0.5f}, {0, 0}, {260, 60}, Palette::Muted);
        // The first level is open from the start. Its cover is still added to the list, to keep
        // the indexes in line with the levels.
        if (i == 0) cover->gameObject().SetActive(false);
        handler->leveUnlockMode1.emplace_back(&cover->gameObject());
        handler->LevelInfo.push_back(s.levels[i].name + ": " + s.levels[i].info);
    }
    handler->InfoText = Label("InfoText", panel, "Pick a level", 42.0f, {0.5f, 0.0f}, {0, 300}, {1600, 80});
    rs::Button* next = MakeButton("NextButtonPressed", panel, "\u25B6  WASH", Palette::Green, 56, {1.0f, 0.0f}, {-260, 130}, {420, 130},
                              Call(h, &LevelHandler::NextButtonPressed));
    handler->NextButton = &next->gameObject();
    MakeButton("PressedBackButton", panel, "BACK", Palette::Red, 44, {0.0f, 0.0f}, {200, 90}, {300, 100},
           Call(h, &LevelHandler::PressedBackButton));
    // Comes after the level panel, which it needs for its BACK button, and before the lookup on
    // the next line, which finds the new panel by the name "GunScreen". Renaming it there means
    // renaming it here.
    BuildGunScreen(canvas, s, *panel);
    Ref<GameObject> self(panel), guns(canvas.FindChild("GunScreen"));
    MakeButton("Guns", panel, "GUNS", Palette::Orange, 52, {1.0f, 0.0f}, {-720, 130}, {380, 130}, [self, guns] {
        if (guns) guns->SetActive(true);
        if (self) self->SetActive(false);
    });
}

}  // namespace

// Sets up the menu scene. It needs no level data beyond the settings, and passes the player's
// choice on through GameManager.
void BuildWashLevels(Scene&) {
    const WashLevelsSettings s = LoadSettings();
    MenuBackdrop::Build({.angle = 80.0f, .distance = 26.0f, .yawOffset = 0.0f, .lookHeight = 3.0f});
    Clips();
    if (GameManager::Instance) {
        // BuildWashLevel reads LevelSelected to choose its car. Resetting it to 0 keeps the choice
        // of an earlier visit from carrying over.
        GameManager::Instance->SceneName = "WashLevel";
        GameManager::Instance->LevelSelected = 0;
    }
    rs::Canvas* levelsCanvas = ui::CreateCanvas("WashLevelsCanvas");
    levelsCanvas->fitWholeReference = true;  // the level grid stays whole on a tall screen
    GameObject* canvas = &levelsCanvas->gameObject();
    BuildLevelScreen(*canvas, s);
}

// Builds the playable level in order: handlers, car, one washer per gun, intro camera, buttons and
// result panel. Most objects start inactive and are handed to GamePlayHandler or UIManager, and
// the set-up coroutine starts last.
void BuildWashLevel(Scene&) {
    // Reads the same source as the menu scene, so LevelSelected points into the same list.
    const WashLevelsSettings s = LoadSettings();
    Clips();
    const int count = static_cast<int>(s.levels.size());
    int level = GameManager::Instance ? GameManager::Instance->LevelSelected : 0;
    // Covers a selection left from a longer list: with 8 levels, index 8 is logged as level 9 and
    // the first level opens. The corrected index is written back so that GameManager agrees with
    // the scene.
    if (level < 0 || level >= count) {
        Log::Warning("Washing levels: level {} does not exist; opening level 1", level + 1);
        level = 0;
        if (GameManager::Instance) GameManager::Instance->LevelSelected = 0;
    }
    // Fetched once and given to both the handler and the screen, so that they work on one record
    // even without a manager.
    std::shared_ptr<GameData> data = Record();

    GameObject* sun = Props::Place("Sun", nullptr, glm::vec3(0.0f), {50.0f, 30.0f, 0.0f});
    sun->AddComponent<rs::Light>();
    Props::Block("Floor", nullptr, {0.0f, -0.05f, 0.0f}, {30.0f, 0.1f, 30.0f}, {0.5f, 0.52f, 0.56f}, false);
    Props::Block("BackWall", nullptr, {0.0f, 2.0f, 8.0f}, {16.0f, 4.0f, 0.2f}, {0.8f, 0.86f, 0.92f});

    // These three come first because the later steps fill in their fields.
    auto* counter = GameObject::Create("changeCounter")->AddComponent<rs::ChangeCounterText>();
    auto* handler = GameObject::Create("GamePlayHandler")->AddComponent<GamePlayHandler>();
    auto* screen = GameObject::Create("UIManager")->AddComponent<UIManager>();
    handler->Gdata = data;
    handler->LevelNum = level;
    screen->Gdata = data;
    screen->WinningRewards = s.rewards;
    screen->LevelScene = "WashLevel";

    // The level's car: only the chosen level's is built.
    GameObject* car = GameObject::Create("Car");
    CarWashCars::Build(*car, s.levels[static_cast<std::size_t>(level)].car);
    car->SetActive(false);
    // Sized for the full list although one entry is filled, because `LevelNum` is an index into
    // that list. The resize must come before the reference below is taken, since growing the
    // vector would leave it dangling.
    handler->levelmode1.resize(s.levels.size());
    LevelMode1& l = handler->levelmode1[static_cast<std::size_t>(level)];
    // The hidden car is handed over twice, as the level's surroundings and as the object to be
    // counted.
    l.Envoirment = {car};
    l.Objects_Counter = {car};
    l.AccuracyMultiple = s.levels[static_cast<std::size_t>(level)].car.AccuracyMultiple;
    // Beside the car's front wing, turned to face it.
    l.PlayerPos.position = {3.6f, 0.0f, -2.2f};
    // The yaw belongs to the position above: atan2(3.6, -2.2) is 121.4 degrees. Moving the washer
    // means working it out again.
    l.PlayerPos.rotation = Transform::Euler({0.0f, 121.4f, 0.0f});

    // One washer per gun; the chosen one is switched on by the set-up.
    for (std::size_t i = 0; i < s.guns.size(); ++i) {
        const WashGun& g = s.guns[i];
        GameObject* washer = GameObject::Create("Washer" + std::to_string(i));
        auto* walker = washer->AddComponent<rs::FirstPersonPlayer>();
        GameObject* camera = Props::Place("WasherCamera", washer, {0.0f, 1.6f, 0.0f});
        camera->AddComponent<rs::Camera>()->depth = 2.0f;
        // The walker steers this camera, so KeyAim's calls to SetView move the picture and the
        // water gun, which hangs under the same camera.
        walker->cameraTransform = &camera->transform();
        // The washer stands still and aims with the keys, so the mouse stays free for the buttons.
        walker->captureMouse = false;
        washer->AddComponent<KeyAim>()->walker = walker;
        PlayerInfo* rig = BuildRig("WaterGun", camera, g.colour, g.jetSpeed, g.brush);
        // The handler's Player list holds the washer and not the gun rig inside it, so the rig's
        // four parts are copied to a PlayerInfo on the washer itself.
        auto* info = washer->AddComponent<PlayerInfo>();
        info->paintType = rig->paintType;
        info->particles = rig->particles;
        info->particleHit = rig->particleHit;
        info->GunParticle = rig->GunParticle;
        washer->SetActive(false);
        handler->Player.emplace_back(washer);
        // PlayerSelected is a position in the gun list, the same order in which the washers are
        // made.
        if (static_cast<int>(i) == data->PlayerSelected) handler->GameCamera = camera;
    }
    // A saved choice can lie beyond the list, such as gun 5 when the file now has three. The first
    // washer's camera is then used, so that the handler still has one.
    if (!handler->GameCamera && !handler->Player.empty())
        handler->GameCamera = handler->Player[0]->FindChild("WasherCamera");
    auto* jetSound = GameObject::Create("WaterGunAudio")->AddComponent<rs::AudioSource>();
    // The loop stays silent until it is played through the handler's reference.
    jetSound->playOnAwake = false;
    jetSound->loop = true;
    jetSound->clip = GameClips::Get("water_jet_loop");
    handler->WaterGunAudio = jetSound;

    // The intro: a sweep round the car, then the washer's own view.
    GameObject* timeline = GameObject::Create("CameraTimeline");
    GameObject* intro = Props::Place("StartCutCam", timeline, {-7.0f, 3.5f, -7.0f}, {20.0f, 45.0f, 0.0f});
    // The depth of 5 ranks above the washer cameras' 2, so that the sweep is what shows while both
    // are on.
    intro->AddComponent<rs::Camera>()->depth = 5.0f;
    auto* sweep = intro->AddComponent<rs::Animator>();
    // Move and turn share the name "Play" and a length of 2.5 seconds, so one switch starts both
    // and they end together.
    sweep->AddMove("Play", intro->transform(), {5.0f, 2.2f, -6.0f}, 2.5f);
    sweep->AddRotation("Play", intro->transform(), glm::vec3{15.0f, -40.0f, 0.0f}, 2.5f);
    sweep->SetBool("Play", true);
    // The camera sits under the timeline object and both are switched off, so both must be active
    // before the sweep is seen.
    intro->SetActive(false);
    timeline->SetActive(false);
    handler->CameraTimeline = timeline;
    handler->StartCutCam = intro;

    GameObject* canvas = &ui::CreateCanvas("WashLevelCanvas")->gameObject();
    // The buttons below keep these Refs in their click handlers, since the local pointers end with
    // this function.
    Ref<UIManager> ui(screen);
    Ref<GamePlayHandler> h(handler);
    Label("LevelName", canvas, "LEVEL " + std::to_string(level + 1) + "  " + s.levels[static_cast<std::size_t>(level)].name,
          48.0f, {0.5f, 1.0f}, {0, -150}, {1400, 80}, Palette::Gold);
    Label("Controls", canvas, "Arrows or WASD aim the jet", 32.0f, {0.0f, 0.0f}, {330, 40}, {600, 50}, Palette::Muted);
    rs::Text* percent = Label("CleanPercent", canvas, "", 48.0f, {1.0f, 0.0f}, {-250, 520}, {420, 80});
    counter->format = "{PERCENT} % clean";
    // The counter knows nothing of the label: it passes on the finished line, and the closure
    // writes it if the text still exists.
    counter->onString = [t = Ref<rs::Text>(percent)](const std::string& line) {
        if (t) t->text = line;
    };
    rs::Button* wash = MakeButton("WashButton", canvas, "WASH", Palette::Blue, 52, {1.0f, 0.0f}, {-250, 300}, {280, 280},
                              Call(h, &GamePlayHandler::WashButtonPressed));
    GameObject* marker = GameObject::Create("Marker", &wash->gameObject());
    marker->SetActive(false);
    handler->WashButton = &wash->gameObject();
    auto* hint = GameObject::Create("EyeCheck")->AddComponent<EyeCheck>();
    // Sized like `levelmode1`, with the chosen level's entry filled and the others left empty.
    hint->models.resize(s.levels.size());
    // The argument true asks for inactive objects as well, which is needed because the car was
    // switched off earlier. If no paintable surface is found, the hint has no mesh to show.
    if (auto* body = car->GetComponentInChildren<rs::PaintableSurface>(true))
        hint->models[static_cast<std::size_t>(level)].Meshes = {&body->gameObject()};
    rs::Button* hintButton = MakeButton("EyeCheck1", canvas, "HINT", Palette::Orange, 40, {0.0f, 0.0f}, {200, 300}, {240, 120},
                                    Call(Ref<EyeCheck>(hint), &EyeCheck::EyeCheck1));
    rs::Button* done = MakeButton("DoneButton", canvas, "DONE", Palette::Green, 56, {0.5f, 0.0f}, {0, 160}, {360, 130},
                              Call(ui, &UIManager::WinnigPanalActivate));
    // Hidden at first, as there is nothing to finish yet; UIManager gets it through DoneButton,
    // apart from the buttons used during play.
    done->gameObject().SetActive(false);
    screen->DoneButton = &done->gameObject();
    screen->GamePlayButtons = {&wash->gameObject(), &hintButton->gameObject()};

    GameObject* result = GameObject::Create("CompletePanal", canvas);
    ui::Stretch(*result);
    MenuWidgets::Veil(result);
    GameObject& card = *MenuWidgets::Card("ResultCard", result, {1000, 600}, "LEVEL COMPLETE!");
    Label("RewardCaption", &card, "Coins earned", 44.0f, {0.5f, 0.5f}, {0, 90}, {700, 70});
    // The 0 is a placeholder for the reward, which UIManager fills in through this reference.
    screen->lvelCompleteCoins = Label("lvelCompleteCoins", &card, "0", 96.0f, {0.5f, 0.5f}, {0, -10}, {700, 120}, Palette::Gold);
    MakeButton("Replay", result, "REPLAY", Palette::Blue, 44, {0.5f, 0.5f}, {-320, -200}, {290, 110}, Call(ui, &UIManager::Replay));
    MakeButton("Next", result, "NEXT", Palette::Green, 44, {0.5f, 0.5f}, {0, -200}, {290, 110}, Call(ui, &UIManager::Next));
    MakeButton("Home", result, "HOME", Palette::Slate, 44, {0.5f, 0.5f}, {320, -200}, {290, 110}, Call(ui, &UIManager::Home));
    result->SetActive(false);
    screen->CompletePanal = result;
    // The last level of the list has nothing after it, whatever its number.
    if (level == count - 1)
        if (GameObject* next = result->FindChild("Next")) next->SetActive(false);

    // Links the paint counter to the screen. The threshold is a percentage from 1 to 100, and 70
    // when the settings give none.
    auto* trigger = GameObject::Create("CleanlinessTrigger")->AddComponent<CleanlinessTrigger>();
    trigger->counter = counter;
    trigger->screen = screen;
    trigger->threshold = s.threshold;

    // The set-up runs once every builder above is done.
    struct Starter : Component {
        // Assigned after AddComponent returns, which works because Start runs later. The coroutine
        // is started on the handler and not on this helper, so it belongs to the object whose
        // fields it uses.
        Ref<GamePlayHandler> handler;
        void Start() override {
            if (handler) handler->StartCoroutine(handler->Loading());
        }
    };
    GameObject::Create("LevelStart")->AddComponent<Starter>()->handler = handler;
}
