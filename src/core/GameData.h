#pragma once
// The washing level mode's record, shared by reference by the components that hold it, and
// saved as JSON under "GameData". Members keep declaration order; "name" and "hideFlags"
// come last, as the record's base type writes them.
#include <memory>
#include <optional>
#include <string>

class GameData {
public:
    int levelCompletedMode1 = 0;
    int PlayerSelected = 0;
    int levelCompleted = 0;
    int Coins = 0;
    bool RemoveAds = false;
    bool FirstTime = false;
    std::optional<std::string> FirstPriorityMainMenuToLevel, SecondPriorityMainMenuToLevel, FirstPriorityLevelToLoading,
        SecondPriorityLevelToLoading, FirstPriorityPause, SecondPriorityPause, FirstPriorityLevelComplete,
        SecondPriorityLevelComplete, FirstPriorityLevelFail, SecondPriorityLevelFail, FirstPriorityGamePlayToMainMenu,
        SecondPriorityGamePlayToMainMenu, FirstPriorityBanner, SecondPriorityBanner, FirstPriorityRewarded,
        SecondPriorityRewarded;
    bool PlayButtonInstertial = false, LevelButtonInstertitial = false, LevelCompleteInstertial = false,
         LevelFailInstertial = false, PauseButtonInstertial = false, MenuButtonInstertial = false,
         GamePlayBanner = false, OtherBanner = false, RewardedVideoServer = false, FirstLoadingScreenNativeAd = false,
         MainMenuScreenNativeAd = false, CharacterSelectionScreenNativeAd = false, SecondLoadingScreenNativeAd = false,
         PausePanelNativeAd = false, LevelCompletePanelNativeAd = false, LevelFailPanelNativeAd = false,
         ExitPanelNativeAd = false;

    std::string name = "GameData";
    int hideFlags = 0;

    // One compact JSON object, no blanks.
    std::string ToJson() const;

    // The three fields a saved record restores; the rest always keep their built values.
    struct Restored {
        int PlayerSelected = 0;
        int levelCompleted = 0;
        int Coins = 0;
    };
    // Empty when the text is not a JSON object or one of the three has the wrong type;
    // a missing member counts as 0.
    static std::optional<Restored> ParseRestored(const std::string& text, std::string* why = nullptr);
};
