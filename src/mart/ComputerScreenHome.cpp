/*
 * OnEnable resets the computer to home, LateUpdate hides covered and remembers it in held_, and
 * OnDisable brings it back.
 */
#include "mart/ComputerScreenHome.h"

#include "mart/InventoryManager.h"

void ComputerScreenHome::OnEnable() {
    held_ = false;
    // A notice already up at opening is dropped, not held, because held_ stays false.
    if (covered) covered->SetActive(false);
    if (InventoryManager::instance && InventoryManager::instance->Delivering()) return;
    for (const Ref<GameObject>& s : screens)
        if (s) s->SetActive(false);
    if (home) home->SetActive(true);
}

void ComputerScreenHome::LateUpdate() {
    if (covered && covered->activeSelf()) {
        covered->SetActive(false);
        held_ = true;
    }
}

void ComputerScreenHome::OnDisable() {
    if (held_ && covered) covered->SetActive(true);
    held_ = false;
}
