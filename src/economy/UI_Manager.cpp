#include "economy/UI_Manager.h"

void UI_Manager::Start() {}
void UI_Manager::showRateUsDialog() {}
void UI_Manager::ShowNotification() {}
void UI_Manager::ShowNotificationForCarWash() {}
void UI_Manager::SetNotificationISCustomer(bool) {}
void UI_Manager::WatchVideoAd() {}
Routine UI_Manager::DisplayText() { co_return; }
