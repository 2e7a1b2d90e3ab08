#include "mart/ComputerScreenHome.h"

#include "mart/InventoryManager.h"

void ComputerScreenHome::OnEnable() {
    if (covered) covered->SetActive(false);
    if (InventoryManager::instance && InventoryManager::instance->Delivering()) return;
    for (const Ref<GameObject>& s : screens)
        if (s) s->SetActive(false);
    if (home) home->SetActive(true);
}
