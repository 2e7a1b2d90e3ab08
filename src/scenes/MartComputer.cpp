/*
 * Builds the mart's computer screens in code, on panels that the HUD and InventoryManager already
 * hold, and wires their buttons. BuildEntry and BuildRow describe one market entry and one order
 * row; BuildMartComputer hands both to an ItemsList as templates, together with the labels and
 * containers it works on. Moving between screens is a matter of hiding one object and showing
 * another inside click handlers, which hold Ref handles because they run long after the builder
 * has returned. Back buttons have to exist before the panel stack is filled, since the stack finds
 * them by name.
 */
#include "platform/engine/Template.h"
#include "platform/engine/Log.h"
#include "platform/engine/Engine.h"
#include "scenes/MartComputer.h"

#include <string>

#include "economy/UI_Manager.h"
#include "mart/ComputerScreenHome.h"
#include "mart/CounterManager.h"
#include "mart/CustomerController.h"
#include "mart/InventoryManager.h"
#include "mart/ItemData.h"
#include "mart/ItemInfoDataUI.h"
#include "mart/ItemsList.h"
#include "mart/ItemsToPurchaseUI.h"
#include "mart/ScrollKeys.h"
#include "mart/XpLockLabel.h"
#include "misc/DeactivateWithTime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PanelStack.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollGrid.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilders.h"
#include "scenes/HudWidgets.h"

namespace {

using Hud = HudWidgets;

const glm::vec4 kScreen{0.05f, 0.07f, 0.11f, 1.0f};
const glm::vec4 kEntry{0.13f, 0.16f, 0.22f, 1.0f};
const glm::vec4 kGreen{0.2f, 0.75f, 0.35f, 1.0f};
const glm::vec4 kMuted{0.70f, 0.74f, 0.80f, 1.0f};
// One market entry: two rows fit between the title and the buttons.
const glm::vec2 kCell{260.0f, 300.0f};
// One order row: four and a part of the next show, so a longer order plainly scrolls.
const glm::vec2 kRow{1240.0f, 84.0f};

// A muted label for fixed wording. Values that change are made with Hud::Label directly, so that
// their pointer can be kept and their colour set apart.
rs::Text* Caption(GameObject* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size, const std::string& text, float fontSize,
                  rs::TextAnchor alignment = rs::TextAnchor::MiddleCenter) {
    rs::Text* t = Hud::Label("Caption", parent, anchor, position, size, text, fontSize);
    t->alignment = alignment;
    t->color = kMuted;
    return t;
}

// Hides `from` and shows `to`; the screens' back buttons.
void Back(GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, GameObject* from, GameObject* to,
          std::function<void()> also = {}) {
    // The two screens are held as Ref handles and `also` is copied into the handler, so nothing
    // here depends on the caller's locals at click time.
    Hud::Button(name, parent, anchor, position, {260.0f, 100.0f}, "Back", Hud::kClose)
        ->onClick.push_back([f = Ref<GameObject>(from), t = Ref<GameObject>(to), also] {
            // The extra step runs before the swap, while `from` is still showing and `to` is still
            // hidden.
            if (also) also();
            f->SetActive(false);
            t->SetActive(true);
        });
}

// One market entry: picture, name, unit price and stock, with its picked marker and lock.
void BuildEntry(GameObject& root) {
    auto* rect = root.AddComponent<rs::RectTransform>();
    rect->sizeDelta = {260.0f, 320.0f};
    auto* card = root.AddComponent<rs::Image>();
    card->color = kEntry;
    card->cornerRadius = 18.0f;
    auto* entry = root.AddComponent<ItemInfoDataUI>();
    // The whole card is the button, which is why the images laid over it below have raycastTarget
    // off: a click on the picture or a panel has to reach this handler.
    root.AddComponent<rs::Button>()->onClick.push_back([e = Ref<ItemInfoDataUI>(entry)] { e->SelectItem(0); });

    GameObject* picked = rs::ui::CreateElement("Selected", &root, {0.5f, 0.5f}, {0.0f, 0.0f}, kCell);
    auto* frame = picked->AddComponent<rs::Image>();
    frame->color = kGreen;
    frame->cornerRadius = 20.0f;
    frame->raycastTarget = false;
    // Inset by 16 in each direction, so 260 by 300 becomes 244 by 284 and 8 units of the green
    // frame stay visible on every side as a border.
    rs::ui::CreatePanel("Inner", picked, {0.5f, 0.5f}, {0.0f, 0.0f}, kCell - glm::vec2(16.0f), {0.10f, 0.22f, 0.16f, 1.0f}, 14.0f)->raycastTarget = false;
    rs::ui::CreatePanel("Tick", picked, {1.0f, 1.0f}, {-14.0f, -14.0f}, {54.0f, 54.0f}, kGreen, 27.0f)->raycastTarget = false;
    Hud::Label("Mark", picked, {1.0f, 1.0f}, {-14.0f, -14.0f}, {54.0f, 54.0f}, "\u2713", 36.0f)->bold = true;
    // An entry starts unpicked. The component gets the marker's object, so the frame, tick and
    // check mark turn on and off together.
    picked->SetActive(false);
    entry->Selected = picked;

    auto* image = rs::ui::CreateElement("itemImage", &root, {0.5f, 1.0f}, {0.0f, -20.0f}, {130.0f, 130.0f})->AddComponent<rs::Image>();
    image->preserveAspect = true;
    image->raycastTarget = false;
    entry->itemImage = image;
    entry->ItemName = Hud::Label("ItemName", &root, {0.5f, 1.0f}, {0.0f, -160.0f}, {240.0f, 44.0f}, "", 28.0f);
    entry->ItemName->bold = true;
    // Price and stock are two lines measured up from the card's bottom edge, at 70 and 24, each
    // with its caption on the left and its value on the right. A value must share its caption's y
    // to stay on the same line.
    Caption(&root, {0.0f, 0.0f}, {18.0f, 70.0f}, {110.0f, 40.0f}, "Price", 24.0f, rs::TextAnchor::MiddleLeft);
    entry->itemPrice = Hud::Label("itemPrice", &root, {1.0f, 0.0f}, {-18.0f, 70.0f}, {110.0f, 40.0f}, "", 28.0f);
    entry->itemPrice->alignment = rs::TextAnchor::MiddleRight;
    entry->itemPrice->color = Hud::kGold;
    Caption(&root, {0.0f, 0.0f}, {18.0f, 24.0f}, {130.0f, 40.0f}, "In stock", 24.0f, rs::TextAnchor::MiddleLeft);
    entry->QuantityAvailable = Hud::Label("QuantityAvailable", &root, {1.0f, 0.0f}, {-18.0f, 24.0f}, {110.0f, 40.0f}, "0", 28.0f);
    entry->QuantityAvailable->alignment = rs::TextAnchor::MiddleRight;

    // Shows in the template; the menu lifts it from the entries the player's XP reaches.
    GameObject* lock = rs::ui::CreateElement("Lock", &root, {0.5f, 0.5f}, {0.0f, 0.0f}, kCell);
    // The shade is translucent, so a locked item can still be made out beneath it, and it takes no
    // clicks itself.
    auto* shade = lock->AddComponent<rs::Image>();
    shade->color = {0.0f, 0.0f, 0.0f, 0.72f};
    shade->cornerRadius = 18.0f;
    shade->raycastTarget = false;
    Hud::Label("Padlock", lock, {0.5f, 0.5f}, {0.0f, 40.0f}, {200.0f, 80.0f}, "LOCKED", 34.0f)->bold = true;
    // The label is created blank and handed to XpLockLabel; the fixed "LOCKED" text needs no
    // handle.
    auto* needs = lock->AddComponent<XpLockLabel>();
    needs->label = Hud::Label("Needs", lock, {0.5f, 0.5f}, {0.0f, -20.0f}, {240.0f, 50.0f}, "", 28.0f);
    needs->label->color = Hud::kGold;
    entry->Lock = lock;
}

// One order summary row: picture, name, the row's price, − quantity +.
void BuildRow(GameObject& root) {
    auto* rect = root.AddComponent<rs::RectTransform>();
    rect->sizeDelta = kRow;
    auto* back = root.AddComponent<rs::Image>();
    back->color = kEntry;
    back->cornerRadius = 14.0f;
    auto* row = root.AddComponent<ItemsToPurchaseUI>();
    auto* image = rs::ui::CreateElement("itemImage", &root, {0.0f, 0.5f}, {20.0f, 0.0f}, {70.0f, 70.0f})->AddComponent<rs::Image>();
    image->preserveAspect = true;
    image->raycastTarget = false;
    row->itemImage = image;
    row->ItemName = Hud::Label("ItemName", &root, {0.0f, 0.5f}, {120.0f, 0.0f}, {420.0f, 60.0f}, "", 32.0f);
    row->ItemName->alignment = rs::TextAnchor::MiddleLeft;
    // One handle to the row serves both quantity buttons, and each handler keeps its own copy.
    Ref<ItemsToPurchaseUI> r(row);
    // Minus, quantity and plus are centred at 80, 190 and 300, an even 110 apart. Moving one means
    // moving the others to keep the number in the middle.
    Hud::Button("DecreaseQuantityButtonPressed", &root, {0.5f, 0.5f}, {80.0f, 0.0f}, {72.0f, 72.0f}, "-", Hud::kButton)
        ->onClick.push_back([r] { r->DecreaseQuantityButtonPressed(); });
    row->Quantity = Hud::Label("Quantity", &root, {0.5f, 0.5f}, {190.0f, 0.0f}, {120.0f, 60.0f}, "1", 36.0f);
    row->Quantity->bold = true;
    Hud::Button("IncreaseQuantityButtonPressed", &root, {0.5f, 0.5f}, {300.0f, 0.0f}, {72.0f, 72.0f}, "+", Hud::kButton)
        ->onClick.push_back([r] { r->IncreaseQuantityButtonPressed(); });
    row->ItemPrice = Hud::Label("ItemPrice", &root, {1.0f, 0.5f}, {-30.0f, 0.0f}, {200.0f, 60.0f}, "", 36.0f);
    row->ItemPrice->alignment = rs::TextAnchor::MiddleRight;
    row->ItemPrice->color = Hud::kGold;
}

// Adds one caption and value pair and returns only the value, since the caption never changes. `y`
// is measured from the bottom of the parent; `total` makes the line larger and its value bold and
// gold.
rs::Text* ChargeLine(GameObject* parent, float y, const std::string& caption, const std::string& name, bool total) {
    Caption(parent, {0.5f, 0.0f}, {-130.0f, y}, {360.0f, 50.0f}, caption, total ? 36.0f : 30.0f, rs::TextAnchor::MiddleLeft);
    rs::Text* value = Hud::Label(name, parent, {0.5f, 0.0f}, {130.0f, y}, {200.0f, 50.0f}, "0", total ? 40.0f : 32.0f);
    value->alignment = rs::TextAnchor::MiddleRight;
    value->bold = total;
    if (total) value->color = Hud::kGold;
    return value;
}

}  // namespace

// Returns the new list, or null if the computer or the inventory is missing, so the caller must
// check. The main, market, summary and car-wash screens have to be set on the inventory
// beforehand; the fuel screen may be null, and so may `panels`. Call it once per HUD: handlers are
// appended, so a second run would make one click on the buy button purchase twice.
ItemsList* BuildMartComputer(UI_Manager& hud, const MartSettings& settings, const std::vector<ItemData*>& items,
                             rs::PanelStack* panels) {
    GameObject* computer = hud.ComputerScreen.get();
    InventoryManager* inventory = FindObjectOfType<InventoryManager>(true);
    // Checked before anything is created, so a failed build leaves no half-made screens behind.
    if (!computer || !inventory) {
        Log::Error("GamePlay: the station HUD has no computer screen; the mart's screens are left out");
        return nullptr;
    }
    Ref<InventoryManager> inv(inventory);
    GameObject* main = inventory->MainMenuObj.get();
    GameObject* market = inventory->MarketMenu.get();
    GameObject* summary = inventory->itemsMenu.get();
    GameObject* carWash = inventory->CarWashScreen.get();
    GameObject* fuel = inventory->FuelSupplyMenu.get();

    // The list sits on an object of its own and not under the computer, so hiding the computer
    // does not deactivate it.
    auto* list = GameObject::Create("ItemsList")->AddComponent<ItemsList>();
    for (ItemData* item : items) list->items.emplace_back(item);
    list->packagingCost = settings.packagingCost;
    list->DeliveryChargesCost = settings.DeliveryChargesCost;

    // Main screen: Market above Fuel, Car Wash below.
    Hud::Button("MarketButtonPressed", main, {0.5f, 0.5f}, {0.0f, 220.0f}, {520.0f, 140.0f}, "Market", Hud::kButton)
        ->onClick.push_back([inv, m = Ref<GameObject>(market), h = Ref<GameObject>(main)] {
            // The inventory is told first, while the main screen is still up; the screens swap
            // afterwards.
            inv->MarketButtonPressed();
            h->SetActive(false);
            m->SetActive(true);
        });
    // Copied to a plain int because the handlers outlive the `settings` reference. The opening
    // call, the purchase and the caption all use this one value, so the price shown is the price
    // passed on.
    const int price = settings.carWashPrice;
    Hud::Button("ServicePurchasedOpen", main, {0.5f, 0.5f}, {0.0f, -100.0f}, {520.0f, 140.0f}, "Car Wash", Hud::kButton)
        ->onClick.push_back([inv, price, c = Ref<GameObject>(carWash), h = Ref<GameObject>(main)] {
            h->SetActive(false);  // as the market does, so its buttons do not show through
            c->SetActive(true);
            // Here the order is the reverse of the market button's: the car-wash screen is already
            // active when the inventory is told.
            inv->ServicePurchasedOpen(price);
        });
    // This button already exists on the inventory, so only a handler is added to it.
    inventory->BuyBusinessButton->onClick.push_back([inv, price] { inv->ServicePurchased(price); });
    Caption(carWash, {0.5f, 1.0f}, {0.0f, -200.0f}, {800.0f, 60.0f}, "Price: " + std::to_string(price) + " coins", 38.0f);
    // The name "Back" matters: the panel stack at the end of this function looks the button up by
    // it.
    Back(carWash, "Back", {0.0f, 0.0f}, {180.0f, 90.0f}, carWash, main);
    if (fuel) Back(fuel, "Back", {0.0f, 0.0f}, {180.0f, 90.0f}, fuel, main);

    // The market menu.
    market->AddComponent<rs::Image>()->color = kScreen;
    // Titles sit below the banner ad's strip at the top of the screen.
    Hud::Label("Title", market, {0.5f, 1.0f}, {0.0f, -140.0f}, {900.0f, 70.0f}, "Market", 52.0f)->bold = true;
    Caption(market, {0.5f, 1.0f}, {0.0f, -192.0f}, {1200.0f, 36.0f}, "Pick the items to order, then press Next", 28.0f);
    // The inventory keeps a list of coin labels, and the market and the summary each add their
    // own. The colour is set through back(), so that line must directly follow the push.
    inventory->coinsText.push_back(Hud::Label("coinsText", market, {0.0f, 1.0f}, {140.0f, -70.0f}, {260.0f, 70.0f}, "0", 44.0f));
    inventory->coinsText.back()->color = Hud::kGold;
    // Five columns take 5 x 260 + 4 x 28 = 1412 of the 1640 width, and two rows take 2 x 300 + 28
    // = 628 of the 640 height. A larger cell or gap would cut into the second row.
    rs::ScrollGrid* grid = rs::ui::CreateScrollGrid("ItemGrid", market, {0.5f, 0.5f}, {0.0f, -40.0f}, {1640.0f, 640.0f}, kCell);
    grid->columns = 5;
    grid->spacing = {28.0f, 28.0f};
    grid->gameObject().AddComponent<ScrollKeys>()->grid = grid;
    // The list gets the grid's content, not the grid itself, because the content is the part that
    // scrolls.
    list->itemParent_UI = &grid->content->gameObject();
    list->TogglePrefab_UI = Template("TogglePrefab_UI", BuildEntry);
    // The handle that the Next and Pay handlers capture in place of the raw pointer.
    Ref<ItemsList> items_(list);
    Hud::Button("NextButtonPressed", market, {1.0f, 0.0f}, {-200.0f, 90.0f}, {300.0f, 110.0f}, "Next", Hud::kGold)
        ->onClick.push_back([items_, m = Ref<GameObject>(market)] {
            items_->NextButtonPressed();
            // NextButtonPressed decides whether the order opens. The market is hidden only if the
            // summary really came up; otherwise the player stays here. ItemDetailsMenu is assigned
            // further down, which is early enough because no click can arrive during the build.
            if (items_->ItemDetailsMenu->activeSelf()) m->SetActive(false);
        });
    Back(market, "Back", {0.0f, 0.0f}, {180.0f, 90.0f}, market, main);
    // Sits at the same height as Back and Next, in the space between them.
    GameObject* notice = &rs::ui::CreatePanel("SelectItemsFirst", market, {0.5f, 0.0f}, {0.0f, 90.0f}, {700.0f, 100.0f},
                                   {0.55f, 0.15f, 0.12f, 1.0f}, 18.0f)->gameObject();
    Hud::Label("Message", notice, {0.5f, 0.5f}, {0.0f, 0.0f}, {680.0f, 90.0f}, "Select items first", 36.0f);
    notice->AddComponent<DeactivateWithTime>()->Timer = 2;
    // Hidden from the start; the list holds the object so that it can be shown when needed.
    notice->SetActive(false);
    list->SelectItemsFirst = notice;

    // The order summary.
    summary->AddComponent<rs::Image>()->color = kScreen;
    // This is the object the Next handler tests to learn whether the summary opened.
    list->ItemDetailsMenu = summary;
    Hud::Label("Title", summary, {0.5f, 1.0f}, {0.0f, -140.0f}, {900.0f, 70.0f}, "Your Order", 52.0f)->bold = true;
    // Four rows and the gaps after them take 4 x (84 + 10) = 376 of the 410 height, which leaves
    // 34 units of a fifth row in view. Change the height, kRow or the spacing together, or that
    // hint of more rows is lost.
    rs::ScrollGrid* rows = rs::ui::CreateScrollGrid("PurchasedItemsListParent", summary, {0.5f, 1.0f}, {0.0f, -190.0f},
                                                           {1300.0f, 410.0f}, kRow);
    rows->columns = 1;
    rows->spacing = {10.0f, 10.0f};
    rows->gameObject().AddComponent<ScrollKeys>()->grid = rows;
    list->PurchasedItemsListParent = &rows->content->gameObject();
    list->PurchaseItemsListUI = Template("PurchaseItemsListUI", BuildRow);
    // Above the buttons, clear of the bottom row where the tutorial's hints sit.
    GameObject* totals = rs::ui::CreateElement("Totals", summary, {0.5f, 0.0f}, {0.0f, 200.0f}, {700.0f, 300.0f});
    // The three charges are 55 apart, at 230, 175 and 120, and the total drops a further 70 to 50,
    // which sets it off from the lines it sums up.
    list->TotalPriceItems = ChargeLine(totals, 230.0f, "Items", "TotalPriceItems", false);
    list->PackagingCharges = ChargeLine(totals, 175.0f, "Packaging", "PackagingCharges", false);
    list->DeliveryCharges = ChargeLine(totals, 120.0f, "Delivery", "DeliveryCharges", false);
    list->GrossAmount = ChargeLine(totals, 50.0f, "Total", "GrossAmount", true);
    inventory->coinsText.push_back(Hud::Label("coinsText", summary, {0.0f, 1.0f}, {140.0f, -70.0f}, {260.0f, 70.0f}, "0", 44.0f));
    inventory->coinsText.back()->color = Hud::kGold;
    Hud::Button("PayButtonPressed", summary, {1.0f, 0.0f}, {-200.0f, 90.0f}, {300.0f, 110.0f}, "Pay", Hud::kGold)
        ->onClick.push_back([items_] { items_->PayButtonPressed(); });
    // Leads back to the market and not to the main screen, and tells the inventory before the
    // swap. Its name differs from the other back buttons, and the lookup for the panel stack has
    // to match it.
    Back(summary, "GoBackToMarketMenu", {0.0f, 0.0f}, {180.0f, 90.0f}, summary, market, [inv] { inv->GoBackToMarketMenu(); });

    // Each opening starts at the main screen; a landed delivery closes the computer.
    auto* home = computer->AddComponent<ComputerScreenHome>();
    home->home = main;
    // `main` is left out because it is the screen to return to. The fuel entry is added even when
    // it is null.
    home->screens = {market, summary, carWash, fuel};
    inventory->onDelivered.push_back([c = Ref<GameObject>(computer), d = Ref<GameObject>(inventory->DeliveryReadyScreen)] {
        d->SetActive(false);
        c->SetActive(false);
        // The counter is looked up when the delivery lands, not when this is built. There may be
        // no customer being served at that moment, and then the screens simply close.
        if (CounterManager::instance && CounterManager::instance->currentCustomerServed)
            CounterManager::instance->currentCustomerServed->StockArrived();
    });

    // The refusal, on the item-not-available panel; its back button keeps the customer waiting.
    GameObject* panel = hud.ItemNotAvailablePanel.get();
    // The panel must have children named "Card" and "Hide", and "Hide" a child named "Caption";
    // they are used below without a check.
    GameObject* card = panel->FindChild("Card");
    GameObject* keep = panel->FindChild("Hide");
    // Switches from the counter's camera back to the counter object. It captures nothing and reads
    // the instance on each call, so both buttons below can share it.
    const auto restoreCounter = [] {
        CounterManager& counter = *CounterManager::instance;
        counter.CounterCamera->SetActive(false);
        counter.CounterObj->SetActive(true);
    };
    // The existing button moves 170 to the left to pair with Refuse, placed 170 to the right at
    // the same height.
    keep->GetComponent<rs::RectTransform>()->anchoredPosition = {-170.0f, -200.0f};
    keep->FindChild("Caption")->GetComponent<rs::Text>()->text = "Back";
    // Added to whatever handlers the button already has, so its earlier behaviour stays.
    keep->GetComponent<rs::Button>()->onClick.push_back(restoreCounter);
    Hud::Button("RefuseCustomerButtonPressed", panel, {0.5f, 0.5f}, {170.0f, -200.0f}, {260.0f, 90.0f}, "Refuse", Hud::kClose)
        ->onClick.push_back([restoreCounter] {
            CounterManager& counter = *CounterManager::instance;
            // The refusal is reported first, while the customer panel and counter camera are still
            // as they were; only then is the view put back.
            counter.RefuseCustomerButtonPressed();
            counter.DealWithCustomerObj->SetActive(false);
            restoreCounter();
        });
    if (panels) {
        // Going back does what each screen's own back button does; the computer itself and the
        // item-not-available panel join the stack with the station's other panels.
        const auto closesBy = [panels](GameObject* screen, GameObject* button) {
            // Clicking the real button, instead of swapping screens here, means its extra steps
            // run too: leaving the summary this way still calls GoBackToMarketMenu. A screen whose
            // button is not found is not added.
            if (screen && button)
                panels->Add(*screen, [b = Ref<rs::Button>(button->GetComponent<rs::Button>())] { b->Click(); });
        };
        closesBy(market, market->FindChild("Back"));
        closesBy(summary, summary->FindChild("GoBackToMarketMenu"));
        closesBy(carWash, carWash->FindChild("Back"));
        // Tested here because fuel->FindChild is evaluated before closesBy can make its own null
        // check.
        if (fuel) closesBy(fuel, fuel->FindChild("Back"));
    }
    Caption(card, {0.5f, 1.0f}, {-120.0f, -280.0f}, {400.0f, 40.0f}, "Wanted", 26.0f);
    Caption(card, {0.5f, 1.0f}, {200.0f, -280.0f}, {200.0f, 40.0f}, "Stock price", 26.0f);
    // The line moves down clear of the two captions.
    if (GameObject* message = card->FindChild("Message"))
        if (auto* rect = message->GetComponent<rs::RectTransform>()) rect->anchoredPosition = {0.0f, -95.0f};
    return list;
}
