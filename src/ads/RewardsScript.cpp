#include "ads/RewardsScript.h"

#include <climits>

#include "ads/AdmobAds.h"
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
    const int total = PlayerPrefs::GetInt("TotalCoins", 0);
    // A balance at the top of the int range stays there rather than wrapping negative.
    PlayerPrefs::SetInt("TotalCoins", total > INT_MAX - kRewardCoins ? INT_MAX : total + kRewardCoins);
    if (InventoryManager::instance) InventoryManager::instance->UpdateCoins();
}
