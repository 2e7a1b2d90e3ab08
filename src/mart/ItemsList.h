#pragma once
// The market menu and the order: one entry per sale item (locked until the player's XP band
// reaches it), the picked entries, the order summary's rows and its packaging and delivery
// charges, and the payment.
#include <vector>

#include "core/Game.h"
#include "platform/engine/Template.h"

namespace rs {
class Text;
}
class ItemData;
class ItemInfoDataUI;
class ItemsToPurchaseUI;

class ItemsList : public Component {
public:
    std::vector<Ref<::ItemData>> items;
    Ref<GameObject> itemParent_UI;
    Template TogglePrefab_UI;
    std::vector<Ref<ItemInfoDataUI>> ItemData;
    std::vector<Ref<ItemInfoDataUI>> SelectedItemsList;
    // Published when it starts: nothing may reach it while the scene is being created.
    static inline Ref<ItemsList> instance;
    Ref<GameObject> PurchasedItemsListParent;
    Template PurchaseItemsListUI;
    std::vector<Ref<ItemsToPurchaseUI>> itemsToPurchaseData;
    Ref<GameObject> ItemDetailsMenu;
    int TotalCostItems = 0;
    std::vector<int> packagingCost;
    std::vector<int> DeliveryChargesCost;
    int GrossAmountCost = 0;
    Ref<rs::Text> TotalPriceItems;
    Ref<rs::Text> DeliveryCharges;
    Ref<rs::Text> PackagingCharges;
    Ref<rs::Text> GrossAmount;
    Ref<GameObject> SelectItemsFirst;

    void Start() override;

    void NextButtonPressed();
    void CalculateCharges();
    void PayButtonPressed();
    void LockItems(int xp);
    void UpdateItemsList();
    // The delivery: each ordered quantity is added to its item's stock and saved.
    void UpdateQuantity_Save();

    // Keeps the rows' items and quantities for the delivery; the rows' objects go with the
    // next screen change, the order they describe must not.
    void KeepOrder();

    // How many leading items the XP band unlocks (and customers may ask for).
    static int UnlockedCount(int xp, int itemCount);
    // The least XP whose band unlocks the item at `index`.
    static int XpNeeded(int index);
    // The whole number a label shows; anything else counts as 0, with a warning.
    static int LabelNumber(const rs::Text* label);
    // a × b, or a + b, held at the int range instead of wrapping.
    static int Product(int a, int b);
    static int Sum(int a, int b);

private:
    void CreateItemsMenu();
    void ButtonSound();

    struct OrderLine {
        int itemIndex = 0;
        int quantity = 0;
    };
    std::vector<OrderLine> keptOrder_;
};
