/*
 * Builds the market menu from the sale items and carries an order from picking to delivery.
 * Entries are made in the order of `items`, and that shared position ties an entry to its item,
 * its lock and its stock. Next turns the picked entries into summary rows, CalculateCharges totals
 * them with the charges held in the labels, and paying takes that stored total. KeepOrder must run
 * while the rows exist, because UpdateQuantity_Save works from its copy.
 */
#include "platform/engine/Random.h"
#include "platform/engine/Log.h"
#include "platform/engine/Engine.h"
#include "mart/ItemsList.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include "audio/AudioClipsSource.h"
#include "audio/SoundManager.h"
#include "core/BehaviourExtensions.h"
#include "economy/UI_Manager.h"
#include "mart/InventoryManager.h"
#include "mart/ItemData.h"
#include "mart/ItemInfoDataUI.h"
#include "mart/ItemsToPurchaseUI.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tutorial/TutorialManager.h"

namespace {

// The 64-bit argument holds the product or sum of any two ints exactly, so 50000 × 50000 arrives
// as 2500000000 and is held at 2147483647.
int Clamped(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int Pick(Random& random, const std::vector<int>& candidates) {
    // With no candidates the charge becomes 0, and size() - 1 is never used as a bound of -1.
    if (candidates.empty()) return 0;
    return candidates[static_cast<std::size_t>(random.Range(0, static_cast<int>(candidates.size()) - 1))];
}

}  // namespace

int ItemsList::Product(int a, int b) { return Clamped(static_cast<std::int64_t>(a) * b); }
int ItemsList::Sum(int a, int b) { return Clamped(static_cast<std::int64_t>(a) + b); }

// These bands mirror XpNeeded and both must change together: 79 XP unlocks 16 items, indices 0 to
// 15, and index 16 needs 80.
int ItemsList::UnlockedCount(int xp, int itemCount) {
    int unlocked = itemCount;
    if (xp <= 49)
        unlocked = 11;
    else if (xp <= 79)
        unlocked = 16;
    else if (xp <= 120)
        unlocked = 26;
    else if (xp <= 200)
        unlocked = 31;
    // A short list caps the band: 60 XP with 12 items gives 12, which keeps LockItems inside its
    // vector.
    return std::min(unlocked, itemCount);
}

int ItemsList::XpNeeded(int index) {
    if (index < 11) return 0;
    if (index < 16) return 50;
    if (index < 26) return 80;
    if (index < 31) return 121;
    return 201;
}

int ItemsList::LabelNumber(const rs::Text* label) {
    if (!label) return 0;
    const std::string& s = label->text;
    int value = 0;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars stops at the first character that doesn't fit, so the end check rejects "12
    // coins"; empty text and numbers beyond int fail through the error code.
    if (error != std::errc() || end != s.data() + s.size()) {
        Log::Warning("ItemsList: label '{}' shows '{}', not a whole number; counted as 0", label->gameObject().name, s);
        return 0;
    }
    return value;
}

void ItemsList::Start() {
    instance = this;
    CreateItemsMenu();
    Random& random = engine().random();
    // The label is the only place the drawn charge is kept; CalculateCharges reads it back, so it
    // must stay a bare number.
    PackagingCharges->text = std::to_string(Pick(random, packagingCost));
    DeliveryCharges->text = std::to_string(Pick(random, DeliveryChargesCost));
}

void ItemsList::CreateItemsMenu() {
    ItemData.clear();
    // The member ItemData hides the class of that name inside this class, hence the leading `::`.
    for (const Ref<::ItemData>& item : items) {
        GameObject* copy = TogglePrefab_UI.Instantiate(&itemParent_UI->transform());
        auto* entry = copy->GetComponent<ItemInfoDataUI>();
        ItemData.emplace_back(entry);
        entry->itemImage->sprite = item->itemImages;
        entry->ItemName->text = item->itemNames;
        entry->itemPrice->text = std::to_string(item->ItemPrice);
        entry->QuantityAvailable->text = std::to_string(item->AvailableQuantity);
        entry->itemIndex = item->itemIndex;
    }
    LockItems(PlayerPrefs::GetInt("XP"));
}

// The argument is ignored and XP is read afresh. Locks are only taken off here, never put back.
void ItemsList::LockItems(int) {
    const int unlocked = UnlockedCount(PlayerPrefs::GetInt("XP"), static_cast<int>(ItemData.size()));
    for (int k = 0; k < unlocked; ++k) ItemData[static_cast<std::size_t>(k)]->Lock->SetActive(false);
}

void ItemsList::UpdateItemsList() {
    for (std::size_t k = 0; k < ItemData.size() && k < items.size(); ++k)
        ItemData[k]->QuantityAvailable->text = std::to_string(items[k]->AvailableQuantity);
}

void ItemsList::ButtonSound() { SoundManager::Instance()->ButtonSoundPlay(AudioClipsSource::Instance->ButtonClick); }

void ItemsList::NextButtonPressed() {
    // A selection already in the list is used as it stands; the entries' markers are searched only
    // when it is empty.
    if (SelectedItemsList.empty()) {
        for (const Ref<ItemInfoDataUI>& entry : ItemData)
            if (entry->Selected->activeSelf()) SelectedItemsList.push_back(entry);
        if (SelectedItemsList.empty()) {
            SelectItemsFirst->SetActive(true);
            return;
        }
    }
    itemsToPurchaseData.clear();
    for (const Ref<ItemInfoDataUI>& entry : SelectedItemsList) {
        GameObject* copy = PurchaseItemsListUI.Instantiate(&PurchasedItemsListParent->transform());
        auto* row = copy->GetComponent<ItemsToPurchaseUI>();
        row->ItemName->text = entry->ItemName->text;
        row->itemImage->sprite = entry->itemImage->sprite;
        // The row's Start parses this text as the price of one unit.
        row->ItemPrice->text = entry->itemPrice->text;
        row->itemIndex = entry->itemIndex;
        itemsToPurchaseData.emplace_back(row);
    }
    ButtonSound();
    ItemDetailsMenu->SetActive(true);
    // A new row's TotalPrice is 0 until its own Start has run, so adding up at once would miss it.
    BehaviourExtensions::CallWithDelay(*this, [this] { CalculateCharges(); }, 0.2f);
}

// Rows of 40 and 60 with charges of 5 and 10 give an item total of 100 and a gross of 115. Rows
// also call this after each quantity change.
void ItemsList::CalculateCharges() {
    int total = 0;
    // A reference whose row is gone is skipped.
    for (const Ref<ItemsToPurchaseUI>& row : itemsToPurchaseData)
        if (row) total = Sum(total, row->TotalPrice);
    TotalCostItems = total;
    TotalPriceItems->text = std::to_string(TotalCostItems);
    GrossAmountCost = Sum(Sum(TotalCostItems, LabelNumber(PackagingCharges.get())), LabelNumber(DeliveryCharges.get()));
    GrossAmount->text = std::to_string(GrossAmountCost);
}

void ItemsList::PayButtonPressed() {
    // Having exactly the gross amount is enough: 115 coins against 115 leaves 0.
    if (PlayerPrefs::GetInt("TotalCoins") < GrossAmountCost) {
        UI_Manager::instance->NoCoinsDialog->SetActive(true);
    } else {
        PlayerPrefs::SetInt("TotalCoins", PlayerPrefs::GetInt("TotalCoins") - GrossAmountCost);
        InventoryManager::instance->PayButtonPressed();
    }
    ButtonSound();
    if (PlayerPrefs::GetInt("ShowTutorial") == 1) TutorialManager::instance->ShowHelp();
}

void ItemsList::KeepOrder() {
    // Each call replaces the order kept before, so two orders never mix.
    keptOrder_.clear();
    for (const Ref<ItemsToPurchaseUI>& row : itemsToPurchaseData)
        if (row) keptOrder_.push_back({row->itemIndex, row->quantity});
}

// The kept lines are not cleared here, so a second call without a new KeepOrder would add the same
// goods again.
void ItemsList::UpdateQuantity_Save() {
    for (const OrderLine& line : keptOrder_) {
        // itemIndex serves as the position in `items`, so the two must agree; a line outside the
        // list is dropped.
        if (line.itemIndex < 0 || line.itemIndex >= static_cast<int>(items.size())) continue;
        ::ItemData& item = *items[static_cast<std::size_t>(line.itemIndex)];
        // Added to what is on the shelf: the goods already there were paid for too.
        item.AvailableQuantity = Sum(item.AvailableQuantity, line.quantity);
        item.SetQuantityOfItemsAvailable();
        item.ShowItemsInMarket();
    }
}
