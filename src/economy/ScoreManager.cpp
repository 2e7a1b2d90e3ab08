/*
 * Applies coin and XP changes to the preference store and mirrors them in the HUD. Each change
 * reads the stored total, works out the new one, writes it back and then refreshes the total's
 * label; the amount itself goes to a label of its own. Gaining XP also runs the level check. The
 * labels are reached through UI_Manager::instance, so the HUD has to exist before any of these
 * calls.
 */
#include "economy/ScoreManager.h"

#include <string>

#include "audio/AudioClipsSource.h"
#include "core/Saturating.h"
#include "audio/SoundManager.h"
#include "audio/clips/GameClips.h"
#include "economy/UI_Manager.h"
#include "mart/InventoryManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Text.h"

namespace {

const glm::vec4 kGainColour{1.0f, 0.92156863f, 0.015686275f, 1.0f};
const glm::vec4 kNoGainColour{1.0f, 0.0f, 0.0f, 1.0f};

// Shared by ADD_Coins and Sub_Coins, so a change here alters the sound of spending as well as of
// earning.
void PlayCoinCue() { SoundManager::Instance()->CoinsAddSoundPlay(AudioClipsSource::Instance->CoinsAddSound); }

}  // namespace

// Shows the stored totals at once, so the labels do not wait for the first change to be right.
void ScoreManager::Start() {
    TotalCoins = PlayerPrefs::GetInt("TotalCoins");
    XP = PlayerPrefs::GetInt("XP");
    UI_Manager::instance->TotalXP->text = std::to_string(XP);
    UI_Manager::instance->TotalCoins->text = std::to_string(TotalCoins);
}

void ScoreManager::ADD_Coins(int coins) {
    TotalCoins = PlayerPrefs::GetInt("TotalCoins");
    UI_Manager::instance->ADD_Coins_Text->text = std::to_string(coins);
    TotalCoins = SaturatingAdd(TotalCoins, coins);
    PlayerPrefs::SetInt("TotalCoins", TotalCoins);
    PlayCoinCue();
    UI_Manager::instance->TotalCoins->text = std::to_string(TotalCoins);
}

void ScoreManager::ADD_Tip(int tip) {
    TotalCoins = PlayerPrefs::GetInt("TotalCoins");
    UI_Manager::instance->ADD_Tip_Text->text = "+ " + std::to_string(tip);
    TotalCoins = SaturatingAdd(TotalCoins, tip);
    PlayerPrefs::SetInt("TotalCoins", TotalCoins);
    GameClips::Play("money_arrives");
    // The label follows the balance here too, or it would show the player money they lack.
    UI_Manager::instance->TotalCoins->text = std::to_string(TotalCoins);
}

// The amount is not compared with the balance here, so whether the player can afford it has to be
// settled by the caller.
void ScoreManager::Sub_Coins(int coins) {
    TotalCoins = PlayerPrefs::GetInt("TotalCoins");
    UI_Manager::instance->ADD_Coins_Text->text = std::to_string(coins);
    TotalCoins = SaturatingSub(TotalCoins, coins);
    PlayerPrefs::SetInt("TotalCoins", TotalCoins);
    PlayCoinCue();
    UI_Manager::instance->TotalCoins->text = std::to_string(TotalCoins);
    // Called last, when the new balance is already stored and shown.
    InventoryManager::instance->UpdateCoins();
}

void ScoreManager::ADD_XP(int xp) {
    XP = PlayerPrefs::GetInt("XP");
    rs::Text& gain = *UI_Manager::instance->ADD_XP_Text;
    gain.text = std::to_string(xp);
    // Zero takes the no-gain colour, the same as a negative amount.
    gain.color = xp > 0 ? kGainColour : kNoGainColour;
    // A negative gain is shown but takes nothing off: penalties go through Subtract_XP.
    if (xp >= 0) XP = SaturatingAdd(XP, xp);
    PlayerPrefs::SetInt("XP", XP);
    UI_Manager::instance->TotalXP->text = std::to_string(XP);
    // Has to follow the write above, because Check_XP reads XP from the store again.
    Check_XP();
}

void ScoreManager::Subtract_XP(int xp) {
    XP = PlayerPrefs::GetInt("XP");
    Log::Info("Subtract XP");
    UI_Manager::instance->Minus_XP_Text->text = std::to_string(xp);
    // The total stops at 0: with 30 stored, taking 50 leaves 0 and taking 10 leaves 20. The level
    // is not checked again afterwards, so losing XP does not lower it.
    if (XP < xp)
        XP = 0;
    else
        XP -= xp;
    PlayerPrefs::SetInt("XP", XP);
    SoundManager::Instance()->NegativeSoundPlay(AudioClipsSource::Instance->Negative);
    UI_Manager::instance->TotalXP->text = std::to_string(XP);
}

// Moves the level stored under "Counter" up when XP lies in the next level's window. At level 1
// with 78 XP, a gain of 5 gives 83, which is within 80 to 120, so the level becomes 2. Level 4 is
// the last; from there no branch matches.
void ScoreManager::Check_XP() {
    XP = PlayerPrefs::GetInt("XP");
    const int before = PlayerPrefs::GetInt("Counter");
    int level = before;
    // One step at most, and only from inside the next level's window.
    if (level == 0 && XP >= 50 && XP <= 79)
        level = 1;
    else if (level == 1 && XP >= 80 && XP <= 120)
        level = 2;
    else if (level == 2 && XP >= 121 && XP <= 200)
        level = 3;
    else if (level == 3 && XP >= 201 && XP <= 300)
        level = 4;
    // The dialog and its sound depend on the level having changed, so further gains within the
    // same level stay quiet.
    if (level != before) {
        UI_Manager::instance->congratulationsDialog->SetActive(true);
        GameClips::Play("level_up");
    }
    PlayerPrefs::SetInt("Counter", level);
}
