#pragma once
// Grants the reward of a watched rewarded video: 50 coins onto "TotalCoins", whatever the
// network reports and whatever `coins` holds.
#include "core/PersistentSingleton.h"

class RewardsScript : public PersistentSingleton<RewardsScript> {
public:
    int coins = 0;

    // AdMob's reward; the next AdMob rewarded video is asked for 1 s later.
    void GiveReward();
    // The second network's reward; it reloads its own video.
    void GiveReward_Orrin();
    void MakeNonInteractable();

private:
    void PreLoadRewardedAd();
    void AddRewardCoins();
};
