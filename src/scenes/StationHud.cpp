/*
 * Builds the station's whole HUD as one object tree and hands its parts to the managers by filling
 * in their fields. BuildStationHud creates the UI_Manager on the root, then the counters, messages
 * and dialogs, while BuildComputerScreen does the same for the InventoryManager. Panels that
 * appear on demand are created and left inactive. Creation order matters, since later siblings
 * draw over earlier ones. Button callbacks hold Refs to the components they call, and the rate-us
 * dialog is kept as a recipe, not as a built object.
 */
#include "scenes/StationHud.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "economy/RateUsButtonsHandler.h"
#include "economy/ScoreManager.h"
#include "economy/UI_Manager.h"
#include "frontend/MenuWidgets.h"
#include "mart/InventoryManager.h"
#include "misc/Deactivate.h"
#include "misc/DeactivateWithTime.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"
#include "platform/input/TouchOnlyGraphics.h"
#include "platform/ui/Button.h"
#include "platform/engine/Engine.h"
#include "platform/ui/PanelStack.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/HudWidgets.h"

// Building -------------------------------------------------------------------------------------

namespace {

// The station's captions sit a size under the fuel panels'.
constexpr float kCaptionSize = 30.0f;

// A hidden modal dialog: a dimmed backdrop that absorbs presses, a card with a message and a
// close button named after Deactivate's operation.
GameObject* Dialog(const std::string& name, GameObject* parent, const std::string& message, glm::vec2 size = {900, 420}) {
    GameObject* dialog = ui::CreateStretched(name, parent);
    ui::AddImage(*dialog, {0.0f, 0.0f, 0.0f, 0.55f});
    // Sits on the dialog itself and not on the card, so the Hide button acts on backdrop and card
    // together.
    auto* closer = dialog->AddComponent<Deactivate>();
    GameObject* card = ui::CreateElement("Card", dialog, {0.5f, 0.5f}, {0.0f, 0.0f}, size);
    ui::AddImage(*card, HudWidgets::kCard, 24.0f);
    // The text area leaves room for the button: a 900 by 420 card gives 820 by 240, lifted by 40.
    // The button goes 80 above the card's lower edge, here at 80 - 210 = -130, and follows the
    // edge when a caller asks for another size.
    HudWidgets::Label("Message", card, {0.5f, 0.5f}, {0.0f, 40.0f}, {size.x - 80.0f, size.y - 180.0f}, message, 38.0f);
    // A direct child of the dialog, so tools find it as NoCoinsDialog/@Button.
    rs::Button* close = HudWidgets::Button("Hide", dialog, {0.5f, 0.5f}, {0.0f, 80.0f - size.y * 0.5f}, {260.0f, 90.0f}, "OK", HudWidgets::kButton, kCaptionSize);
    close->onClick.push_back([closer = Ref<Deactivate>(closer)] { closer->Hide(); });
    dialog->SetActive(false);
    return dialog;
}

// A hidden panel that closes itself some game seconds after each showing.
GameObject* Toast(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                  const std::string& message, int seconds) {
    GameObject* panel = ui::CreateElement(name, parent, anchor, position, size);
    ui::AddImage(*panel, HudWidgets::kPanel, 18.0f);
    // Inset by 20 at the sides and 10 at top and bottom, so a 700 by 120 toast has 660 by 100 for
    // its text.
    HudWidgets::Label("Message", panel, {0.5f, 0.5f}, {0.0f, 0.0f}, size - glm::vec2(40.0f, 20.0f), message, 34.0f);
    // Switched off before the timer component is added, so the component joins a panel that is not
    // showing and building it does not count as a showing.
    panel->SetActive(false);
    panel->AddComponent<DeactivateWithTime>()->Timer = seconds;
    return panel;
}

// An empty, full-size parent for widgets that are added elsewhere. Whatever is put in it stays out
// of sight until the container itself is activated.
GameObject* HiddenContainer(const std::string& name, GameObject* parent) {
    GameObject* o = ui::CreateStretched(name, parent);
    o->SetActive(false);
    return o;
}

void BuildRateUsDialog(GameObject& root, const StationHudSettings& settings) {
    // Unlike the other dialogs this one brings its own canvas, and its order of 50 puts it above
    // the HUD's 10 whatever the order of creation.
    auto* canvas = root.AddComponent<rs::Canvas>();
    canvas->sortingOrder = 50;
    root.AddComponent<rs::RectTransform>()->Stretch();
    ui::AddImage(root, {0.0f, 0.0f, 0.0f, 0.6f});
    auto* handler = root.AddComponent<RateUsButtonsHandler>();
    GameObject* card = ui::CreateElement("Card", &root, {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 460.0f});
    ui::AddImage(*card, HudWidgets::kCard, 24.0f);
    HudWidgets::Label("Title", card, {0.5f, 1.0f}, {0.0f, -70.0f}, {820.0f, 80.0f}, settings.Text("RateUsTitle"), 46.0f)->bold = true;
    HudWidgets::Label("Message", card, {0.5f, 0.5f}, {0.0f, 20.0f}, {820.0f, 120.0f}, settings.Text("RateUsMessage"), 36.0f);
    // One handle serves both buttons and the back action, each callback keeping its own copy.
    Ref<RateUsButtonsHandler> h(handler);
    HudWidgets::Button("RateUsYesPressed", &root, {0.5f, 0.5f}, {-170.0f, -150.0f}, {280.0f, 90.0f}, "Rate Now", HudWidgets::kButton, kCaptionSize)
        ->onClick.push_back([h] { h->RateUsYesPressed(); });
    HudWidgets::Button("RateUsNoPressed", &root, {0.5f, 0.5f}, {170.0f, -150.0f}, {280.0f, 90.0f}, "Later", HudWidgets::kClose, kCaptionSize)
        ->onClick.push_back([h] { h->RateUsNoPressed(); });
    // Going back answers "Later".
    if (auto* panels = Engine::Current().FindObjectOfType<rs::PanelStack>()) panels->Add(root, [h] { h->RateUsNoPressed(); });
}

void BuildComputerScreen(UI_Manager& ui, GameObject* hud, const StationHudSettings& settings) {
    GameObject* screen = ui::CreateStretched("ComputerScreen", hud);
    ui::AddImage(*screen, {0.02f, 0.04f, 0.08f, 0.96f});
    ui.ComputerScreen = screen;
    // Not on the screen itself: the manager must wake and start while the computer is closed.
    auto* inventory = GameObject::Create("InventoryManager", hud)->AddComponent<InventoryManager>();
    Ref<InventoryManager> inv(inventory);

    // The main screen: the balance and the way to each of the computer's screens.
    GameObject* main = ui::CreateStretched("MainMenuObj", screen);
    inventory->MainMenuObj = main;
    HudWidgets::Label("Title", main, {0.5f, 1.0f}, {0.0f, -90.0f}, {1200.0f, 100.0f}, "Station Computer", 56.0f)->bold = true;
    ui::CreateIcon("CoinIcon", main, {1.0f, 1.0f}, {-320.0f, -93.0f}, 64.0f, HudWidgets::IconTexture(Icon::Coin));
    // coinsText is a list, so this label is appended and other balance labels can stand beside it.
    inventory->coinsText.push_back(
        HudWidgets::Label("coinsText", main, {1.0f, 1.0f}, {-100.0f, -90.0f}, {200.0f, 70.0f}, "0", 44.0f, rs::TextAnchor::MiddleLeft));

    // Kept in a local as well as in the manager, because the Fuel button and the computer's close
    // button both capture it.
    GameObject* fuelMenu = HiddenContainer("FuelSupplyMenu", screen);
    inventory->FuelSupplyMenu = fuelMenu;
    HudWidgets::Button("FuelButtonPressed", main, {0.5f, 0.5f}, {0.0f, 60.0f}, {520.0f, 140.0f}, "Fuel", HudWidgets::kButton, kCaptionSize)
        ->onClick.push_back([inv, menu = Ref<GameObject>(fuelMenu)] {
            // The manager's handler runs first and the menu is activated after it, so the menu
            // ends up showing whatever state the handler left it in.
            inv->FuelButtonPressed();
            menu->SetActive(true);
        });

    // Both are created empty here; only their places in the tree and the manager's fields are
    // settled.
    inventory->MarketMenu = HiddenContainer("MarketMenu", screen);
    inventory->itemsMenu = HiddenContainer("itemsMenu", screen);

    GameObject* delivery = ui::CreateStretched("DeliveryReadyScreen", screen);
    ui::AddImage(*delivery, HudWidgets::kPanel);
    HudWidgets::Label("Message", delivery, {0.5f, 0.5f}, {0.0f, 120.0f}, {1200.0f, 100.0f}, "Your order is on its way", 48.0f);
    // The digit is just a starting text; the label is handed over so that the manager can write
    // the time into it.
    inventory->TimerText = HudWidgets::Label("TimerText", delivery, {0.5f, 0.5f}, {0.0f, -40.0f}, {300.0f, 160.0f}, "6", 120.0f);
    delivery->SetActive(false);
    inventory->DeliveryReadyScreen = delivery;

    GameObject* carWash = ui::CreateStretched("CarWashScreen", screen);
    ui::AddImage(*carWash, HudWidgets::kPanel);
    inventory->ServicePurchaseNotifText =
        HudWidgets::Label("ServicePurchaseNotifText", carWash, {0.5f, 0.5f}, {0.0f, 120.0f}, {1300.0f, 260.0f}, "", 38.0f);
    // BuyObj and PurchaseObj take the same place on the screen and only BuyObj starts active. Code
    // that shows one has to hide the other, or their captions overlap.
    GameObject* buy = ui::CreateElement("BuyObj", carWash, {0.5f, 1.0f}, {0.0f, -120.0f}, {600.0f, 100.0f});
    HudWidgets::Label("Status", buy, {0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 100.0f}, "Car Wash Business", 48.0f);
    inventory->BuyObj = buy;
    GameObject* purchased = ui::CreateElement("PurchaseObj", carWash, {0.5f, 1.0f}, {0.0f, -120.0f}, {600.0f, 100.0f});
    inventory->BusinessStatusText = HudWidgets::Label("BusinessStatusText", purchased, {0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 100.0f}, "", 48.0f);
    purchased->SetActive(false);
    inventory->PurchaseObj = purchased;
    // No press handler is attached here; the manager receives the button itself.
    inventory->BuyBusinessButton = HudWidgets::Button("BuyBusinessButton", carWash, {0.5f, 0.0f}, {0.0f, 200.0f}, {400.0f, 110.0f}, "Buy", HudWidgets::kButton, kCaptionSize);
    rs::Button* video = HudWidgets::Button("VideoAdButtonForCarWash", carWash, {0.5f, 0.0f}, {0.0f, 340.0f}, {560.0f, 110.0f},
                                   settings.Text("WatchVideo"), HudWidgets::kGold, kCaptionSize);
    // This press goes to the UI_Manager, although the button is held by the InventoryManager.
    video->onClick.push_back([ui = Ref<UI_Manager>(&ui)] { ui->WatchVideoAd(); });
    // Hidden from the start, in its own place above the Buy button, so showing it later shifts
    // nothing.
    video->gameObject().SetActive(false);
    inventory->VideoAdButtonForCarWash = video;
    carWash->SetActive(false);
    inventory->CarWashScreen = carWash;

    // Closes the whole computer; a screen shown over the main one closes with it.
    auto* closer = screen->AddComponent<Deactivate>();
    HudWidgets::Button("Hide", screen, {1.0f, 1.0f}, {-70.0f, -70.0f}, {100.0f, 100.0f}, "X", HudWidgets::kClose, kCaptionSize)
        ->onClick.push_back([closer = Ref<Deactivate>(closer), menus = std::vector<Ref<GameObject>>{fuelMenu, carWash}] {
            // Switches these menus off before the screen closes, so the next opening does not
            // begin with the fuel menu or the car wash still lying over the main screen. Another
            // menu that should behave this way belongs in the captured list. A menu that no longer
            // exists is skipped.
            for (const Ref<GameObject>& m : menus)
                if (m) m->SetActive(false);
            closer->Hide();
        });
    // Done last, once the whole tree beneath it is in place. The InventoryManager hangs from the
    // HUD and is not switched off by this.
    screen->SetActive(false);
}

}  // namespace

// Call it once for each station scene: each call makes a new HUD with its own managers. The
// returned UI_Manager is the way to the widgets made here.
UI_Manager* BuildStationHud(const StationHudSettings& settings) {
    GameObject* hud = GameObject::Create("StationHud");
    hud->AddComponent<rs::Canvas>()->sortingOrder = 10;
    hud->AddComponent<rs::RectTransform>()->Stretch();
    auto* ui = hud->AddComponent<UI_Manager>();
    hud->AddComponent<ScoreManager>();

    ui->CustomersWaiting = settings.Text("CustomersWaiting");
    ui->CarsWaiting = settings.Text("CarsWaiting");
    ui->ObjectiveString = settings.Text("ObjectiveString");
    ui->People = HudWidgets::IconTexture(Icon::People);
    // Must be set before the notification bar is built, since the bar's icon takes this texture as
    // its first picture.
    ui->Cars = HudWidgets::IconTexture(Icon::Car);

    // Containers filled by the controls, the interaction kit and the washing screen; first so
    // they draw beneath the panels and dialogs.
    ui->PlayerControls = ui::CreateStretched("PlayerControls", hud);
    ui->ZELL_UI = ui::CreateStretched("ZELL_UI", hud);
    // These two start hidden, unlike the two containers above, whose contents show as soon as they
    // are added.
    ui->PowerWashUI = HiddenContainer("PowerWashUI", hud);
    ui->CarFuelManagerPanel = HiddenContainer("CarFuelManagerPanel", hud);

    // Counters along the top edge, each with the last change beneath it.
    GameObject* top = ui::CreateElement("TopBar", hud, {0.0f, 1.0f}, {40.0f, -30.0f}, {1180.0f, 100.0f});
    // The counters share one row 1180 wide, each an icon with its label 80 further right: coins
    // from 30, experience from 400 and fuel from 760. The fuel label ends at 840 + 320 = 1160, so
    // a fourth counter would need a wider bar.
    ui::AddImage(*top, HudWidgets::kBar, 20.0f);
    ui::CreateIcon("CoinIcon", top, {0.0f, 0.5f}, {30.0f, 0.0f}, 64.0f, HudWidgets::IconTexture(Icon::Coin));
    ui->TotalCoins = HudWidgets::Label("TotalCoins", top, {0.0f, 0.5f}, {110.0f, 0.0f}, {240.0f, 80.0f}, "0", 44.0f, rs::TextAnchor::MiddleLeft);
    ui::CreateIcon("XpIcon", top, {0.0f, 0.5f}, {400.0f, 0.0f}, 64.0f, HudWidgets::IconTexture(Icon::XpStar));
    ui->TotalXP = HudWidgets::Label("TotalXP", top, {0.0f, 0.5f}, {480.0f, 0.0f}, {200.0f, 80.0f}, "0", 44.0f, rs::TextAnchor::MiddleLeft);
    ui::CreateIcon("FuelIcon", top, {0.0f, 0.5f}, {760.0f, 0.0f}, 64.0f, HudWidgets::IconTexture(Icon::FuelDrop));
    ui->FuelAvailable = HudWidgets::Label("FuelAvailable", top, {0.0f, 0.5f}, {840.0f, 0.0f}, {320.0f, 80.0f}, "0 L", 44.0f, rs::TextAnchor::MiddleLeft);
    // The change labels hang from the bar's lower edge at the x of their counter: coins and tip at
    // 110 and 230, experience gained and lost at 480 and 590. They start empty, so nothing shows
    // until a change is written, and each pair has separate places so both can be seen at once.
    ui->ADD_Coins_Text = HudWidgets::Label("ADD_Coins_Text", top, {0.0f, 0.0f}, {110.0f, -50.0f}, {110.0f, 44.0f}, "", 30.0f, rs::TextAnchor::MiddleLeft);
    ui->ADD_Tip_Text = HudWidgets::Label("ADD_Tip_Text", top, {0.0f, 0.0f}, {230.0f, -50.0f}, {110.0f, 44.0f}, "", 30.0f, rs::TextAnchor::MiddleLeft);
    ui->ADD_XP_Text = HudWidgets::Label("ADD_XP_Text", top, {0.0f, 0.0f}, {480.0f, -50.0f}, {100.0f, 44.0f}, "", 30.0f, rs::TextAnchor::MiddleLeft);
    ui->Minus_XP_Text = HudWidgets::Label("Minus_XP_Text", top, {0.0f, 0.0f}, {590.0f, -50.0f}, {100.0f, 44.0f}, "", 30.0f, rs::TextAnchor::MiddleLeft);
    ui->Minus_XP_Text->color = {1.0f, 0.3f, 0.3f, 1.0f};

    rs::Button* watch = HudWidgets::Button("WatchVideoAd", hud, {1.0f, 1.0f}, {-40.0f, -30.0f}, {480.0f, 100.0f},
                                   settings.Text("WatchVideo"), HudWidgets::kGold, kCaptionSize);
    watch->onClick.push_back([u = Ref<UI_Manager>(ui)] { u->WatchVideoAd(); });

    // The notification bar beneath the counters; the scene closes it after a few seconds.
    GameObject* bar = ui::CreateElement("NotificationBar", hud, {0.0f, 1.0f}, {40.0f, -190.0f}, {1180.0f, 100.0f});
    ui::AddImage(*bar, HudWidgets::kBar, 20.0f);
    ui->NotifIcon = ui::CreateIcon("NotifIcon", bar, {0.0f, 0.5f}, {24.0f, 0.0f}, 72.0f, ui->Cars);
    ui->NotifText = HudWidgets::Label("NotifText", bar, {0.0f, 0.5f}, {120.0f, 0.0f}, {1030.0f, 90.0f}, "", 36.0f, rs::TextAnchor::MiddleLeft);
    // Hidden before its timer is added, in the same order as in Toast.
    bar->SetActive(false);
    bar->AddComponent<DeactivateWithTime>()->Timer = settings.Seconds("NotificationBar", 4);
    ui->NotificationBar = bar;

    // The first-run objective, typed into its label.
    GameObject* objective = ui::CreateElement("Objective", hud, {0.0f, 1.0f}, {40.0f, -320.0f}, {680.0f, 360.0f});
    ui::AddImage(*objective, HudWidgets::kPanel, 20.0f);
    HudWidgets::Label("Title", objective, {0.5f, 1.0f}, {0.0f, -40.0f}, {600.0f, 60.0f}, "Objective", 40.0f)->bold = true;
    ui->ObjectiveText = HudWidgets::Label("ObjectiveText", objective, {0.5f, 1.0f}, {0.0f, -110.0f}, {620.0f, 230.0f}, "", 32.0f,
                              rs::TextAnchor::UpperLeft);
    auto* objectiveCloser = objective->AddComponent<Deactivate>();
    HudWidgets::Button("Hide", objective, {1.0f, 1.0f}, {-30.0f, -30.0f}, {60.0f, 60.0f}, "X", HudWidgets::kClose, kCaptionSize)
        ->onClick.push_back([c = Ref<Deactivate>(objectiveCloser)] { c->Hide(); });
    // While the mouse steers the view it cannot reach the X: name the key that closes it.
    rs::Text* escHint = HudWidgets::Label("EscHint", objective, {1.0f, 1.0f}, {-110.0f, -30.0f}, {90.0f, 40.0f}, "Esc", 26.0f);
    escHint->color = {0.75f, 0.78f, 0.85f, 1.0f};
    // Used the other way round here: with exceptTouch set, the listed target is meant for players
    // who are not on touch. Only the hint is listed, so the X is left alone.
    auto* hint = objective->AddComponent<rs::TouchOnlyGraphics>();
    hint->exceptTouch = true;
    hint->targets.emplace_back(&escHint->gameObject());
    objective->SetActive(false);
    // It covers the left of the view, where the pump is from the mart door: it goes by
    // itself a while after the text is typed, or earlier by its X.
    objective->AddComponent<DeactivateWithTime>()->Timer = settings.Seconds("Objective", 20);
    ui->Objective = objective;
    // The top banner stays up for the whole visit: the counters and what hangs beneath them
    // step down clear of it, the video button of the medium rectangle's corner.
    MenuWidgets::KeepClearOfAds(*top, {bar, objective}, false);
    // Hangs from the right-hand corner with nothing beneath it, so its list of followers is empty.
    // The call above names the bar and the objective, and therefore has to come after both are
    // built.
    MenuWidgets::KeepClearOfAds(watch->gameObject(), {}, false);

    // Messages that come and go by themselves.
    ui->ItemSoldPanel = Toast("ItemSoldPanel", hud, {0.5f, 0.5f}, {0.0f, 260.0f}, {700.0f, 120.0f},
                              settings.Text("ItemSold"), settings.Seconds("ItemSoldPanel", 2));
    // Shares its position with the item-sold message. If both are up at once, this one is drawn on
    // top because it was created later.
    ui->CustomerUnservedPanel = Toast("CustomerUnservedPanel", hud, {0.5f, 0.5f}, {0.0f, 260.0f}, {800.0f, 120.0f},
                                      settings.Text("CustomerUnserved"), settings.Seconds("CustomerUnservedPanel", 2));
    ui->GainMoreXP = Toast("GainMoreXP", hud, {0.5f, 0.5f}, {0.0f, -300.0f}, {800.0f, 120.0f}, settings.Text("GainMoreXP"),
                           settings.Seconds("GainMoreXP", 2));

    // The counter's out-of-stock panel, filled from the wanted item.
    GameObject* notAvailable = Dialog("ItemNotAvailablePanel", hud, settings.Text("ItemNotAvailable"), {900.0f, 560.0f});
    // Relies on the name Dialog gives its card and uses the result without a test, so a rename
    // there has to be repeated here. The same holds for the message path below, except that a
    // missing message is merely skipped.
    GameObject* card = notAvailable->FindChild("Card");
    // Starts without a picture; the name and price labels beneath it start empty as well.
    ui->itemImage = ui::CreateIcon("itemImage", card, {0.5f, 1.0f}, {0.0f, -110.0f}, 140.0f, nullptr);
    ui->itemName = HudWidgets::Label("itemName", card, {0.5f, 1.0f}, {-120.0f, -230.0f}, {400.0f, 60.0f}, "", 36.0f);
    ui->itemPrice = HudWidgets::Label("itemPrice", card, {0.5f, 1.0f}, {200.0f, -230.0f}, {200.0f, 60.0f}, "", 36.0f);
    // Dialog centres the message 40 above the middle, which would meet the name and price row: on
    // a 560 high card that row sits at 280 - 230 = 50. Moving the message to -50 puts its text
    // under the row.
    if (GameObject* message = notAvailable->FindChild("Card/Message"))
        if (auto* rect = message->GetComponent<rs::RectTransform>()) rect->anchoredPosition = {0.0f, -50.0f};
    ui->ItemNotAvailablePanel = notAvailable;

    // These three take the default card size and need nothing beyond their message, so the
    // manager's field is filled straight from the call.
    ui->NotEnoughGasScreen = Dialog("NotEnoughGasScreen", hud, settings.Text("NotEnoughGas"));
    ui->NoCoinsDialog = Dialog("NoCoinsDialog", hud, settings.Text("NoCoins"));
    ui->congratulationsDialog = Dialog("congratulationsDialog", hud, settings.Text("Congratulations"));

    // Has neither a close button nor a timer, unlike the dialogs and toasts, so the code that
    // shows it must also hide it.
    GameObject* refilling = ui::CreateStretched("FuelRefillingScreen", hud);
    ui::AddImage(*refilling, {0.0f, 0.0f, 0.0f, 0.35f});
    HudWidgets::Label("Message", refilling, {0.5f, 0.0f}, {0.0f, 95.0f}, {1200.0f, 90.0f}, settings.Text("FuelRefilling"), 44.0f);
    refilling->SetActive(false);
    ui->FuelRefillingScreen = refilling;

    BuildComputerScreen(*ui, hud, settings);

    // Washing screen pieces: the car wash and the washing gameplay bind them.
    ui->CarWashCompleteButton = &HudWidgets::Button("CarWashCompleteButton", hud, {1.0f, 0.0f}, {-260.0f, 120.0f}, {420.0f, 120.0f},
                                            "Done", HudWidgets::kButton, kCaptionSize)->gameObject();
    // The field holds the button's object and not the button component, and no press handler is
    // added here: whoever binds it fetches the button from the object. The put-back button beneath
    // is handled in the same way.
    ui->CarWashCompleteButton->SetActive(false);
    ui->PowerGunPutBackButton = &HudWidgets::Button("PowerGunPutBackButton", hud, {0.0f, 0.0f}, {260.0f, 120.0f}, {420.0f, 120.0f},
                                            "Put Back", HudWidgets::kButton, kCaptionSize)->gameObject();
    ui->PowerGunPutBackButton->SetActive(false);
    // The last child added to the HUD, so that it covers everything created before it. A new HUD
    // element created after this point would show through the blackout.
    GameObject* blackOut = ui::CreateStretched("BlackOut", hud);
    ui::AddImage(*blackOut, {0.0f, 0.0f, 0.0f, 1.0f});
    blackOut->SetActive(false);
    ui->BlackOut = blackOut;

    // The builder may run after this function has returned, when the caller's settings could be
    // gone, so the lambda carries its own copy and not the reference.
    StationHudSettings dialogSettings = settings;
    ui->RateUsDialog = Template("RateUsDialog", [dialogSettings](GameObject& root) { BuildRateUsDialog(root, dialogSettings); });
    return ui;
}
