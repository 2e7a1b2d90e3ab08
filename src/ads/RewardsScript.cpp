/*
 * Both networks' rewards meet in AddRewardCoins, which updates the stored total and then notifies
 * the inventory if there is one.
 */
#include "ads/RewardsScript.h"

#include "ads/AdmobAds.h"
#include "core/Saturating.h"
#include "platform/prefs/PlayerPrefs.h"

#include "mart/InventoryManager.h"

namespace {
constexpr int kRewardCoins = 50;
}

void RewardsScript::GiveReward() {
    AddRewardCoins();
    Invoke(&RewardsScript::PreLoadRewardedAd, 1.0f);
}

void RewardsScript::GiveReward_Orrin() { AddRewardCoins(); }

void RewardsScript::MakeNonInteractable() {}

void RewardsScript::PreLoadRewardedAd() { AdmobAds::Instance()->RequestAndLoadRewardedAd(); }

void RewardsScript::AddRewardCoins() {
    // The addition saturates, so a total near the integer limit stops there and does not wrap to a
    // negative balance.
    PlayerPrefs::SetInt("TotalCoins", SaturatingAdd(PlayerPrefs::GetInt("TotalCoins", 0), kRewardCoins));
    if (InventoryManager::instance) InventoryManager::instance->UpdateCoins();
}
