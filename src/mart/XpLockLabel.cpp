/*
 * Finds the market entry above it by climbing its parents, then writes the XP that entry needs:
 * index 12 gives "Needs 50 XP".
 */
#include "mart/XpLockLabel.h"

#include <string>

#include "mart/ItemInfoDataUI.h"
#include "mart/ItemsList.h"
#include "platform/ui/Text.h"

void XpLockLabel::Start() {
    const ItemInfoDataUI* entry = nullptr;
    for (Transform* t = &transform(); t && !entry; t = t->parent()) entry = t->gameObject().GetComponent<ItemInfoDataUI>();
    if (!entry || !label) return;
    label->text = "Needs " + std::to_string(ItemsList::XpNeeded(entry->itemIndex)) + " XP";
}
