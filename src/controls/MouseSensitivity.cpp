/*
 * Guards one saved float with the limits FirstPersonPlayer declares, on the way in and on the way
 * out.
 */
#include "controls/MouseSensitivity.h"

#include <algorithm>
#include <cmath>

#include "core/Game.h"
#include "platform/interaction/FirstPersonPlayer.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
using Player = rs::FirstPersonPlayer;
}

float MouseSensitivity::Read() {
    // An absent key is normal on a first run, so it gives the default without the warning.
    if (!PlayerPrefs::HasKey(kKey)) return Player::kDefaultMouseSensitivity;
    const float stored = PlayerPrefs::GetFloat(kKey, Player::kDefaultMouseSensitivity);
    if (std::isfinite(stored) && stored >= Player::kMinMouseSensitivity && stored <= Player::kMaxMouseSensitivity)
        return stored;
    Log::Warning("Saved mouse sensitivity {} is outside {} to {}; using {}", stored, Player::kMinMouseSensitivity,
                 Player::kMaxMouseSensitivity, Player::kDefaultMouseSensitivity);
    return Player::kDefaultMouseSensitivity;
}

float MouseSensitivity::Write(float value) {
    // clamp would let NaN through, so values that are not finite become the default first.
    // Otherwise 2.0 is stored as 0.6 and 0.001 as 0.02.
    const float stored = std::isfinite(value) ? std::clamp(value, Player::kMinMouseSensitivity, Player::kMaxMouseSensitivity)
                                              : Player::kDefaultMouseSensitivity;
    PlayerPrefs::SetFloat(kKey, stored);
    return stored;
}
