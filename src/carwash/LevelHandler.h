#pragma once
// The level screen: lock covers that fall away as levels are won, the chosen level's
// highlight filling up and its description.
#include <memory>
#include <string>
#include <vector>

#include "core/Game.h"
#include "core/GameData.h"
#include "platform/engine/Routine.h"
#include "platform/ui/FillImage.h"
#include "platform/ui/Text.h"

class LevelHandler : public Component {
public:
    // Covers by level index; entry 0 (the first level) is never covered.
    std::vector<Ref<GameObject>> leveUnlockMode1;
    std::shared_ptr<GameData> Gdata;
    Ref<GameObject> NextButton;
    Ref<rs::Text> InfoText;
    std::vector<Ref<rs::FillImage>> Hovers;
    std::vector<std::string> LevelInfo;

    static constexpr float FillStep = 0.05f;
    static constexpr float FillInterval = 0.02f;

    void Start() override;
    void ChangeSceneAndLevel(int level);
    void NextButtonPressed();
    void PressedBackButton();
    // Whether the level's cover is off (the first level always is).
    bool Unlocked(int level) const;

private:
    rs::Routine Fill(Ref<rs::FillImage> image);
    float fill = 0.0f;
    Scheduler::Id filling_ = 0;
};
