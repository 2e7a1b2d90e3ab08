#include "mart/InventoryManager.h"

void InventoryManager::Awake() {}
void InventoryManager::Start() { instance = this; }
void InventoryManager::UpdateCoins() {}
void InventoryManager::FuelButtonPressed() {}
