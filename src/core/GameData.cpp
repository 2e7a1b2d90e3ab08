/*
 * Turns the record into JSON text and reads three of its numbers back. The two directions are not
 * symmetric: ToJson writes every field, while ParseRestored fills a separate Restored value and
 * leaves it to the caller to apply it. Unusable text is reported through an empty result and an
 * optional reason, not an exception.
 */
#include "core/GameData.h"

#include <climits>
#include <cmath>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// An unset string becomes JSON null, so its key still appears in the output and stays distinct
// from a string that is set but empty.
Json Str(const std::optional<std::string>& s) { return s ? Json(*s) : Json(nullptr); }

}  // namespace

// ordered_json keeps keys in the order they are first assigned, so the order of the statements and
// table rows here is the member order of the saved text. A new field has to be added at its place
// in that order, not just anywhere.
std::string GameData::ToJson() const {
    Json j;
    j["levelCompletedMode1"] = levelCompletedMode1;
    j["PlayerSelected"] = PlayerSelected;
    j["levelCompleted"] = levelCompleted;
    j["Coins"] = Coins;
    j["RemoveAds"] = RemoveAds;
    j["FirstTime"] = FirstTime;
    // The table points at the members, so no string is copied until Str turns it into JSON.
    const std::pair<const char*, const std::optional<std::string>*> strings[] = {
        {"FirstPriorityMainMenuToLevel", &FirstPriorityMainMenuToLevel},
        {"SecondPriorityMainMenuToLevel", &SecondPriorityMainMenuToLevel},
        {"FirstPriorityLevelToLoading", &FirstPriorityLevelToLoading},
        {"SecondPriorityLevelToLoading", &SecondPriorityLevelToLoading},
        {"FirstPriorityPause", &FirstPriorityPause},
        {"SecondPriorityPause", &SecondPriorityPause},
        {"FirstPriorityLevelComplete", &FirstPriorityLevelComplete},
        {"SecondPriorityLevelComplete", &SecondPriorityLevelComplete},
        {"FirstPriorityLevelFail", &FirstPriorityLevelFail},
        {"SecondPriorityLevelFail", &SecondPriorityLevelFail},
        {"FirstPriorityGamePlayToMainMenu", &FirstPriorityGamePlayToMainMenu},
        {"SecondPriorityGamePlayToMainMenu", &SecondPriorityGamePlayToMainMenu},
        {"FirstPriorityBanner", &FirstPriorityBanner},
        {"SecondPriorityBanner", &SecondPriorityBanner},
        {"FirstPriorityRewarded", &FirstPriorityRewarded},
        {"SecondPriorityRewarded", &SecondPriorityRewarded},
    };
    for (const auto& [key, value] : strings) j[key] = Str(*value);
    const std::pair<const char*, bool> flags[] = {
        {"PlayButtonInstertial", PlayButtonInstertial},
        {"LevelButtonInstertitial", LevelButtonInstertitial},
        {"LevelCompleteInstertial", LevelCompleteInstertial},
        {"LevelFailInstertial", LevelFailInstertial},
        {"PauseButtonInstertial", PauseButtonInstertial},
        {"MenuButtonInstertial", MenuButtonInstertial},
        {"GamePlayBanner", GamePlayBanner},
        {"OtherBanner", OtherBanner},
        {"RewardedVideoServer", RewardedVideoServer},
        {"FirstLoadingScreenNativeAd", FirstLoadingScreenNativeAd},
        {"MainMenuScreenNativeAd", MainMenuScreenNativeAd},
        {"CharacterSelectionScreenNativeAd", CharacterSelectionScreenNativeAd},
        {"SecondLoadingScreenNativeAd", SecondLoadingScreenNativeAd},
        {"PausePanelNativeAd", PausePanelNativeAd},
        {"LevelCompletePanelNativeAd", LevelCompletePanelNativeAd},
        {"LevelFailPanelNativeAd", LevelFailPanelNativeAd},
        {"ExitPanelNativeAd", ExitPanelNativeAd},
    };
    for (const auto& [key, value] : flags) j[key] = value;
    j["name"] = name;
    j["hideFlags"] = hideFlags;
    return j.dump();
}

std::optional<GameData::Restored> GameData::ParseRestored(const std::string& text, std::string* why) {
    // With exceptions off, malformed text yields a discarded value instead of a throw. The object
    // test then also refuses valid JSON of another kind, such as [] or 5.
    const Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) {
        if (why) *why = text.empty() ? "no text" : "not a JSON object";
        return std::nullopt;
    }
    // Starts with all three at 0, which is what a member absent from the text keeps.
    Restored r;
    const std::pair<const char*, int*> fields[] = {
        {"PlayerSelected", &r.PlayerSelected}, {"levelCompleted", &r.levelCompleted}, {"Coins", &r.Coins}};
    // The first bad member ends the parse, so the caller gets a complete result or none, never a
    // half-filled one.
    for (const auto& [key, out] : fields) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        // In range before any conversion: casting 1e77 to an integer is undefined.
        const double d = it->is_number() ? it->get<double>() : 0.5;
        // A whole number may be written with a fraction part: 3.0 gives 3, while 12.5 fails the
        // floor test and 2147483648 fails the range test. Both limits are exact as doubles, so
        // 2147483647 itself still passes.
        const bool whole = it->is_number() && std::isfinite(d) && d >= INT32_MIN && d <= INT32_MAX && d == std::floor(d);
        if (!whole) {
            if (why) *why = std::string("member \"") + key + "\" is not a whole number";
            return std::nullopt;
        }
        *out = static_cast<int>(d);
    }
    return r;
}
