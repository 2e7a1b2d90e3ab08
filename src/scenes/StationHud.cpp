#include "scenes/StationHud.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "core/SettingsFile.h"

#include "economy/RateUsButtonsHandler.h"
#include "economy/ScoreManager.h"
#include "economy/UI_Manager.h"
#include "mart/InventoryManager.h"
#include "misc/Deactivate.h"
#include "misc/DeactivateWithTime.h"
#include "platform/render/IconGenerator.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// Settings -------------------------------------------------------------------------------------

std::string StationHudSettings::Text(const std::string& key) const {
    auto it = texts.find(key);
    return it == texts.end() ? key : it->second;
}

int StationHudSettings::Seconds(const std::string& key, int fallback) const {
    auto it = selfClosingSeconds.find(key);
    return it == selfClosingSeconds.end() ? fallback : it->second;
}

StationHudSettings StationHudSettings::Defaults() {
    StationHudSettings s;
    s.texts = {
        {"CustomersWaiting", "Customers are waiting at the Counter"},
        {"CarsWaiting", "Cars are waiting for Gas at the Pump"},
        {"ObjectiveString", "Objective: Run your Gas Station. Fill the cars with Gas, stock the Mart and serve the "
                            "Customers to earn Coins and XP."},
        {"ItemSold", "Payment Received"},
        {"ItemNotAvailable", "This item is out of stock"},
        {"CustomerUnserved", "Customer left without the item"},
        {"NotEnoughGas", "Not enough Gas in the station! Buy more Fuel from the computer in the Mart."},
        {"NoCoins", "You don't have enough coins for this purchase."},
        {"FuelRefilling", "Fuel tanker is delivering Gas..."},
        {"GainMoreXP", "Gain more XP to unlock this item"},
        {"Congratulations", "Congratulations! You have reached a new level."},
        {"RateUsTitle", "Enjoying the game?"},
        {"RateUsMessage", "Please take a moment to rate us."},
        {"WatchVideo", "Watch Video: +50 Coins"},
    };
    s.selfClosingSeconds = {{"ItemSoldPanel", 2}, {"NotificationBar", 4}, {"CustomerUnservedPanel", 2}, {"GainMoreXP", 2},
                            {"Objective", 20}};
    return s;
}

StationHudSettings StationHudSettings::Load(const std::string& path) {
    StationHudSettings s = Defaults();
    const std::optional<nlohmann::json> file = ReadSettingsObject(path, "HUD settings", "texts");
    if (!file) return s;
    const nlohmann::json& root = *file;
    if (auto t = root.find("texts"); t != root.end() && t->is_object()) {
        for (auto& [key, value] : t->items()) {
            if (value.is_string())
                s.texts[key] = value.get<std::string>();
            else
                Log::Warning("HUD settings: texts.{} is not a string; ignored", key);
        }
    }
    if (auto t = root.find("selfClosingSeconds"); t != root.end() && t->is_object()) {
        for (auto& [key, value] : t->items()) {
            if (auto seconds = SettingWhole(value, 0, 3600))
                s.selfClosingSeconds[key] = static_cast<int>(*seconds);
            else
                Log::Warning("HUD settings: selfClosingSeconds.{} is not a whole number of seconds from 0 to 3600; kept {}",
                             key, s.selfClosingSeconds.count(key) ? std::to_string(s.selfClosingSeconds[key]) : "the default");
        }
    }
    return s;
}

// Building -------------------------------------------------------------------------------------

namespace {

const glm::vec4 kPanel{0.08f, 0.10f, 0.14f, 0.92f};
// Dialog cards are opaque: the tutorial hands and labels beneath must not read through them.
const glm::vec4 kCard{0.08f, 0.10f, 0.14f, 1.0f};
const glm::vec4 kBar{0.05f, 0.06f, 0.09f, 0.75f};
const glm::vec4 kButton{0.16f, 0.52f, 0.86f, 1.0f};
const glm::vec4 kClose{0.80f, 0.22f, 0.20f, 1.0f};
const glm::vec4 kWhite{1.0f};
const glm::vec4 kGold{1.0f, 0.84f, 0.25f, 1.0f};

// A UI element pinned at `anchor` of its parent (both anchors and the pivot there).
GameObject* Element(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    GameObject* o = GameObject::Create(name, parent);
    auto* rect = o->AddComponent<rs::RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = anchor;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return o;
}

GameObject* Stretched(const std::string& name, GameObject* parent) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<rs::RectTransform>()->Stretch();
    return o;
}

rs::Image* Fill(GameObject* o, glm::vec4 colour, float corner = 0.0f) {
    auto* image = o->AddComponent<rs::Image>();
    image->color = colour;
    image->cornerRadius = corner;
    return image;
}

rs::Text* Label(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                const std::string& text, float fontSize, rs::TextAnchor alignment = rs::TextAnchor::MiddleCenter) {
    auto* label = Element(name, parent, anchor, position, size)->AddComponent<rs::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = alignment;
    label->color = kWhite;
    label->shadowColor = {0.0f, 0.0f, 0.0f, 0.6f};
    return label;
}

std::shared_ptr<rs::Texture> IconTexture(rs::Icon icon) { return rs::Texture::Create(rs::IconGenerator::Make(icon, 96)); }

rs::Image* IconImage(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position, float size,
                std::shared_ptr<rs::Texture> sprite) {
    auto* image = Element(name, parent, anchor, position, {size, size})->AddComponent<rs::Image>();
    image->sprite = std::move(sprite);
    image->preserveAspect = true;
    image->raycastTarget = false;
    return image;
}

rs::Button* MakeButton(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                       const std::string& caption, glm::vec4 colour) {
    GameObject* o = Element(name, parent, anchor, position, size);
    Fill(o, colour, 12.0f);
    auto* button = o->AddComponent<rs::Button>();
    if (!caption.empty()) {
        rs::Text* text = Label("Caption", o, {0.5f, 0.5f}, {0.0f, 0.0f}, size, caption, 30.0f);
        text->bold = true;
    }
    return button;
}

// A hidden modal dialog: a dimmed backdrop that absorbs presses, a card with a message and a
// close button named after Deactivate's operation.
GameObject* Dialog(const std::string& name, GameObject* parent, const std::string& message, glm::vec2 size = {900, 420}) {
    GameObject* dialog = Stretched(name, parent);
    Fill(dialog, {0.0f, 0.0f, 0.0f, 0.55f});
    auto* closer = dialog->AddComponent<Deactivate>();
    GameObject* card = Element("Card", dialog, {0.5f, 0.5f}, {0.0f, 0.0f}, size);
    Fill(card, kCard, 24.0f);
    Label("Message", card, {0.5f, 0.5f}, {0.0f, 40.0f}, {size.x - 80.0f, size.y - 180.0f}, message, 38.0f);
    // A direct child of the dialog, so tools find it as NoCoinsDialog/@Button.
    rs::Button* close = MakeButton("Hide", dialog, {0.5f, 0.5f}, {0.0f, 80.0f - size.y * 0.5f}, {260.0f, 90.0f}, "OK", kButton);
    close->onClick.push_back([closer = Ref<Deactivate>(closer)] { closer->Hide(); });
    dialog->SetActive(false);
    return dialog;
}

// A hidden panel that closes itself some game seconds after each showing.
GameObject* Toast(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                  const std::string& message, int seconds) {
    GameObject* panel = Element(name, parent, anchor, position, size);
    Fill(panel, kPanel, 18.0f);
    Label("Message", panel, {0.5f, 0.5f}, {0.0f, 0.0f}, size - glm::vec2(40.0f, 20.0f), message, 34.0f);
    panel->SetActive(false);
    panel->AddComponent<DeactivateWithTime>()->Timer = seconds;
    return panel;
}

GameObject* HiddenContainer(const std::string& name, GameObject* parent) {
    GameObject* o = Stretched(name, parent);
    o->SetActive(false);
    return o;
}

void BuildRateUsDialog(GameObject& root, const StationHudSettings& settings) {
    auto* canvas = root.AddComponent<rs::Canvas>();
    canvas->sortingOrder = 50;
    root.AddComponent<rs::RectTransform>()->Stretch();
    Fill(&root, {0.0f, 0.0f, 0.0f, 0.6f});
    auto* handler = root.AddComponent<RateUsButtonsHandler>();
    GameObject* card = Element("Card", &root, {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 460.0f});
    Fill(card, kCard, 24.0f);
    Label("Title", card, {0.5f, 1.0f}, {0.0f, -70.0f}, {820.0f, 80.0f}, settings.Text("RateUsTitle"), 46.0f)->bold = true;
    Label("Message", card, {0.5f, 0.5f}, {0.0f, 20.0f}, {820.0f, 120.0f}, settings.Text("RateUsMessage"), 36.0f);
    Ref<RateUsButtonsHandler> h(handler);
    MakeButton("RateUsYesPressed", &root, {0.5f, 0.5f}, {-170.0f, -150.0f}, {280.0f, 90.0f}, "Rate Now", kButton)
        ->onClick.push_back([h] { h->RateUsYesPressed(); });
    MakeButton("RateUsNoPressed", &root, {0.5f, 0.5f}, {170.0f, -150.0f}, {280.0f, 90.0f}, "Later", kClose)
        ->onClick.push_back([h] { h->RateUsNoPressed(); });
}

void BuildComputerScreen(UI_Manager& ui, GameObject* hud, const StationHudSettings& settings) {
    GameObject* screen = Stretched("ComputerScreen", hud);
    Fill(screen, {0.02f, 0.04f, 0.08f, 0.96f});
    ui.ComputerScreen = screen;
    // Not on the screen itself: the manager must wake and start while the computer is closed.
    auto* inventory = GameObject::Create("InventoryManager", hud)->AddComponent<InventoryManager>();
    Ref<InventoryManager> inv(inventory);

    // The main screen: the balance and the way to each of the computer's screens.
    GameObject* main = Stretched("MainMenuObj", screen);
    inventory->MainMenuObj = main;
    Label("Title", main, {0.5f, 1.0f}, {0.0f, -90.0f}, {1200.0f, 100.0f}, "Station Computer", 56.0f)->bold = true;
    IconImage("CoinIcon", main, {1.0f, 1.0f}, {-320.0f, -93.0f}, 64.0f, IconTexture(rs::Icon::Coin));
    inventory->coinsText.push_back(
        Label("coinsText", main, {1.0f, 1.0f}, {-100.0f, -90.0f}, {200.0f, 70.0f}, "0", 44.0f, rs::TextAnchor::MiddleLeft));

    GameObject* fuelMenu = HiddenContainer("FuelSupplyMenu", screen);
    inventory->FuelSupplyMenu = fuelMenu;
    MakeButton("FuelButtonPressed", main, {0.5f, 0.5f}, {0.0f, 60.0f}, {520.0f, 140.0f}, "Fuel", kButton)
        ->onClick.push_back([inv, menu = Ref<GameObject>(fuelMenu)] {
            inv->FuelButtonPressed();
            menu->SetActive(true);
        });

    inventory->MarketMenu = HiddenContainer("MarketMenu", screen);
    inventory->itemsMenu = HiddenContainer("itemsMenu", screen);

    GameObject* delivery = Stretched("DeliveryReadyScreen", screen);
    Fill(delivery, kPanel);
    Label("Message", delivery, {0.5f, 0.5f}, {0.0f, 120.0f}, {1200.0f, 100.0f}, "Your order is on its way", 48.0f);
    inventory->TimerText = Label("TimerText", delivery, {0.5f, 0.5f}, {0.0f, -40.0f}, {300.0f, 160.0f}, "6", 120.0f);
    delivery->SetActive(false);
    inventory->DeliveryReadyScreen = delivery;

    GameObject* carWash = Stretched("CarWashScreen", screen);
    Fill(carWash, kPanel);
    inventory->ServicePurchaseNotifText =
        Label("ServicePurchaseNotifText", carWash, {0.5f, 0.5f}, {0.0f, 120.0f}, {1300.0f, 260.0f}, "", 38.0f);
    GameObject* buy = Element("BuyObj", carWash, {0.5f, 1.0f}, {0.0f, -120.0f}, {600.0f, 100.0f});
    Label("Status", buy, {0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 100.0f}, "Car Wash Business", 48.0f);
    inventory->BuyObj = buy;
    GameObject* purchased = Element("PurchaseObj", carWash, {0.5f, 1.0f}, {0.0f, -120.0f}, {600.0f, 100.0f});
    inventory->BusinessStatusText = Label("BusinessStatusText", purchased, {0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 100.0f}, "", 48.0f);
    purchased->SetActive(false);
    inventory->PurchaseObj = purchased;
    inventory->BuyBusinessButton = MakeButton("BuyBusinessButton", carWash, {0.5f, 0.0f}, {0.0f, 200.0f}, {400.0f, 110.0f}, "Buy", kButton);
    rs::Button* video = MakeButton("VideoAdButtonForCarWash", carWash, {0.5f, 0.0f}, {0.0f, 340.0f}, {560.0f, 110.0f},
                                   settings.Text("WatchVideo"), kGold);
    video->onClick.push_back([ui = Ref<UI_Manager>(&ui)] { ui->WatchVideoAd(); });
    video->gameObject().SetActive(false);
    inventory->VideoAdButtonForCarWash = video;
    carWash->SetActive(false);
    inventory->CarWashScreen = carWash;

    // Closes the whole computer; a screen shown over the main one closes with it.
    auto* closer = screen->AddComponent<Deactivate>();
    MakeButton("Hide", screen, {1.0f, 1.0f}, {-70.0f, -70.0f}, {100.0f, 100.0f}, "X", kClose)
        ->onClick.push_back([closer = Ref<Deactivate>(closer), menus = std::vector<Ref<GameObject>>{fuelMenu, carWash}] {
            for (const Ref<GameObject>& m : menus)
                if (m) m->SetActive(false);
            closer->Hide();
        });
    screen->SetActive(false);
}

}  // namespace

UI_Manager* BuildStationHud(const StationHudSettings& settings) {
    GameObject* hud = GameObject::Create("StationHud");
    hud->AddComponent<rs::Canvas>()->sortingOrder = 10;
    hud->AddComponent<rs::RectTransform>()->Stretch();
    auto* ui = hud->AddComponent<UI_Manager>();
    hud->AddComponent<ScoreManager>();

    ui->CustomersWaiting = settings.Text("CustomersWaiting");
    ui->CarsWaiting = settings.Text("CarsWaiting");
    ui->ObjectiveString = settings.Text("ObjectiveString");
    ui->People = IconTexture(rs::Icon::People);
    ui->Cars = IconTexture(rs::Icon::Car);

    // Containers filled by the controls, the interaction kit and the washing screen; first so
    // they draw beneath the panels and dialogs.
    ui->PlayerControls = Stretched("PlayerControls", hud);
    ui->ZELL_UI = Stretched("ZELL_UI", hud);
    ui->PowerWashUI = HiddenContainer("PowerWashUI", hud);
    ui->CarFuelManagerPanel = HiddenContainer("CarFuelManagerPanel", hud);

    // Counters along the top edge, each with the last change beneath it.
    GameObject* top = Element("TopBar", hud, {0.0f, 1.0f}, {40.0f, -30.0f}, {1180.0f, 100.0f});
    Fill(top, kBar, 20.0f);
    IconImage("CoinIcon", top, {0.0f, 0.5f}, {30.0f, 0.0f}, 64.0f, IconTexture(rs::Icon::Coin));
    ui->TotalCoins = Label("TotalCoins", top, {0.0f, 0.5f}, {110.0f, 0.0f}, {240.0f, 80.0f}, "0", 44.0f, rs::TextAnchor::MiddleLeft);
    IconImage("XpIcon", top, {0.0f, 0.5f}, {400.0f, 0.0f}, 64.0f, IconTexture(rs::Icon::XpStar));
    ui->TotalXP = Label("TotalXP", top, {0.0f, 0.5f}, {480.0f, 0.0f}, {200.0f, 80.0f}, "0", 44.0f, rs::TextAnchor::MiddleLeft);
    IconImage("FuelIcon", top, {0.0f, 0.5f}, {760.0f, 0.0f}, 64.0f, IconTexture(rs::Icon::FuelDrop));
    ui->FuelAvailable = Label("FuelAvailable", top, {0.0f, 0.5f}, {840.0f, 0.0f}, {320.0f, 80.0f}, "0 L", 44.0f, rs::TextAnchor::MiddleLeft);
    ui->ADD_Coins_Text = Label("ADD_Coins_Text", top, {0.0f, 0.0f}, {110.0f, -50.0f}, {110.0f, 44.0f}, "", 30.0f, rs::TextAnchor::MiddleLeft);
    ui->ADD_Tip_Text = Label("ADD_Tip_Text", top, {0.0f, 0.0f}, {230.0f, -50.0f}, {110.0f, 44.0f}, "", 30.0f, rs::TextAnchor::MiddleLeft);
    ui->ADD_XP_Text = Label("ADD_XP_Text", top, {0.0f, 0.0f}, {480.0f, -50.0f}, {100.0f, 44.0f}, "", 30.0f, rs::TextAnchor::MiddleLeft);
    ui->Minus_XP_Text = Label("Minus_XP_Text", top, {0.0f, 0.0f}, {590.0f, -50.0f}, {100.0f, 44.0f}, "", 30.0f, rs::TextAnchor::MiddleLeft);
    ui->Minus_XP_Text->color = {1.0f, 0.3f, 0.3f, 1.0f};

    rs::Button* watch = MakeButton("WatchVideoAd", hud, {1.0f, 1.0f}, {-40.0f, -30.0f}, {480.0f, 100.0f},
                                   settings.Text("WatchVideo"), kGold);
    watch->onClick.push_back([u = Ref<UI_Manager>(ui)] { u->WatchVideoAd(); });

    // The notification bar beneath the counters; the scene closes it after a few seconds.
    GameObject* bar = Element("NotificationBar", hud, {0.0f, 1.0f}, {40.0f, -190.0f}, {1180.0f, 100.0f});
    Fill(bar, kBar, 20.0f);
    ui->NotifIcon = IconImage("NotifIcon", bar, {0.0f, 0.5f}, {24.0f, 0.0f}, 72.0f, ui->Cars);
    ui->NotifText = Label("NotifText", bar, {0.0f, 0.5f}, {120.0f, 0.0f}, {1030.0f, 90.0f}, "", 36.0f, rs::TextAnchor::MiddleLeft);
    bar->SetActive(false);
    bar->AddComponent<DeactivateWithTime>()->Timer = settings.Seconds("NotificationBar", 4);
    ui->NotificationBar = bar;

    // The first-run objective, typed into its label.
    GameObject* objective = Element("Objective", hud, {0.0f, 1.0f}, {40.0f, -320.0f}, {680.0f, 360.0f});
    Fill(objective, kPanel, 20.0f);
    Label("Title", objective, {0.5f, 1.0f}, {0.0f, -40.0f}, {600.0f, 60.0f}, "Objective", 40.0f)->bold = true;
    ui->ObjectiveText = Label("ObjectiveText", objective, {0.5f, 1.0f}, {0.0f, -110.0f}, {620.0f, 230.0f}, "", 32.0f,
                              rs::TextAnchor::UpperLeft);
    auto* objectiveCloser = objective->AddComponent<Deactivate>();
    MakeButton("Hide", objective, {1.0f, 1.0f}, {-30.0f, -30.0f}, {60.0f, 60.0f}, "X", kClose)
        ->onClick.push_back([c = Ref<Deactivate>(objectiveCloser)] { c->Hide(); });
    objective->SetActive(false);
    // It covers the left of the view, where the pump is from the mart door: it goes by
    // itself a while after the text is typed, or earlier by its X.
    objective->AddComponent<DeactivateWithTime>()->Timer = settings.Seconds("Objective", 20);
    ui->Objective = objective;

    // Messages that come and go by themselves.
    ui->ItemSoldPanel = Toast("ItemSoldPanel", hud, {0.5f, 0.5f}, {0.0f, 260.0f}, {700.0f, 120.0f},
                              settings.Text("ItemSold"), settings.Seconds("ItemSoldPanel", 2));
    ui->CustomerUnservedPanel = Toast("CustomerUnservedPanel", hud, {0.5f, 0.5f}, {0.0f, 260.0f}, {800.0f, 120.0f},
                                      settings.Text("CustomerUnserved"), settings.Seconds("CustomerUnservedPanel", 2));
    ui->GainMoreXP = Toast("GainMoreXP", hud, {0.5f, 0.5f}, {0.0f, -300.0f}, {800.0f, 120.0f}, settings.Text("GainMoreXP"),
                           settings.Seconds("GainMoreXP", 2));

    // The counter's out-of-stock panel, filled from the wanted item.
    GameObject* notAvailable = Dialog("ItemNotAvailablePanel", hud, settings.Text("ItemNotAvailable"), {900.0f, 560.0f});
    GameObject* card = notAvailable->FindChild("Card");
    ui->itemImage = IconImage("itemImage", card, {0.5f, 1.0f}, {0.0f, -110.0f}, 140.0f, nullptr);
    ui->itemName = Label("itemName", card, {0.5f, 1.0f}, {-120.0f, -230.0f}, {400.0f, 60.0f}, "", 36.0f);
    ui->itemPrice = Label("itemPrice", card, {0.5f, 1.0f}, {200.0f, -230.0f}, {200.0f, 60.0f}, "", 36.0f);
    notAvailable->FindChild("Card/Message")->GetComponent<rs::RectTransform>()->anchoredPosition = {0.0f, -50.0f};
    ui->ItemNotAvailablePanel = notAvailable;

    ui->NotEnoughGasScreen = Dialog("NotEnoughGasScreen", hud, settings.Text("NotEnoughGas"));
    ui->NoCoinsDialog = Dialog("NoCoinsDialog", hud, settings.Text("NoCoins"));
    ui->congratulationsDialog = Dialog("congratulationsDialog", hud, settings.Text("Congratulations"));

    GameObject* refilling = Stretched("FuelRefillingScreen", hud);
    Fill(refilling, {0.0f, 0.0f, 0.0f, 0.35f});
    Label("Message", refilling, {0.5f, 0.0f}, {0.0f, 95.0f}, {1200.0f, 90.0f}, settings.Text("FuelRefilling"), 44.0f);
    refilling->SetActive(false);
    ui->FuelRefillingScreen = refilling;

    BuildComputerScreen(*ui, hud, settings);

    // Washing screen pieces: the car wash and the washing gameplay bind them.
    ui->CarWashCompleteButton = &MakeButton("CarWashCompleteButton", hud, {1.0f, 0.0f}, {-260.0f, 120.0f}, {420.0f, 120.0f},
                                            "Done", kButton)->gameObject();
    ui->CarWashCompleteButton->SetActive(false);
    ui->PowerGunPutBackButton = &MakeButton("PowerGunPutBackButton", hud, {0.0f, 0.0f}, {260.0f, 120.0f}, {420.0f, 120.0f},
                                            "Put Back", kButton)->gameObject();
    ui->PowerGunPutBackButton->SetActive(false);
    GameObject* blackOut = Stretched("BlackOut", hud);
    Fill(blackOut, {0.0f, 0.0f, 0.0f, 1.0f});
    blackOut->SetActive(false);
    ui->BlackOut = blackOut;

    StationHudSettings dialogSettings = settings;
    ui->RateUsDialog = Template("RateUsDialog", [dialogSettings](GameObject& root) { BuildRateUsDialog(root, dialogSettings); });
    return ui;
}
