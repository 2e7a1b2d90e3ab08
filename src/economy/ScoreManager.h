#pragma once
// The station's bookkeeper: every coin and XP change of the forecourt, the mart and the car
// wash goes through here. Each operation re-reads the stored value before it changes it, so
// purchases and rewards that write "TotalCoins" directly are never overwritten by a stale copy.
#include "core/Game.h"

class ScoreManager : public Component {
public:
    // Published when created, so callers reach it from the scene's first frame.
    static inline Ref<ScoreManager> instance;

    int TotalCoins = 0;
    int XP = 0;

    void Awake() override { instance = this; }
    void Start() override;

    void ADD_Coins(int coins);
    void ADD_XP(int xp);
    void ADD_Tip(int tip);
    void Sub_Coins(int coins);
    void Subtract_XP(int xp);

private:
    void Check_XP();
};
