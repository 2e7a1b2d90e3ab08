#pragma once
// One entry of the market menu: the item's picture, name, price and stock, the picked
// marker and the lock overlay.
#include "core/Game.h"

namespace rs {
class Image;
class Text;
}  // namespace rs

class ItemInfoDataUI : public Component {
public:
    Ref<rs::Image> itemImage;
    Ref<rs::Text> ItemName;
    Ref<rs::Text> itemPrice;
    Ref<rs::Text> QuantityAvailable;
    Ref<GameObject> Selected;
    Ref<GameObject> Lock;
    int itemIndex = 0;
    // Help steps given from picking; at most four over the whole run.
    static inline int TutorialCounter = 0;

    // The entry's own button; the argument is not used.
    void SelectItem(int i);
};
