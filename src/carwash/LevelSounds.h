#pragma once
// The level mode's button sounds; a scene without a clip holder stays silent.
#include "audio/AudioClipsSource.h"
#include "audio/SoundManager.h"

namespace LevelSounds {

inline void Click() {
    if (AudioClipsSource::Instance)
        if (auto s = SoundManager::Instance()) s->ButtonSoundPlay(AudioClipsSource::Instance->ButtonClick);
}
inline void SpecialClick() {
    if (AudioClipsSource::Instance)
        if (auto s = SoundManager::Instance()) s->SpecialButtonSoundPlay(AudioClipsSource::Instance->CheckPoint);
}
inline void StopWinningMusic() {
    if (AudioClipsSource::Instance)
        if (auto s = SoundManager::Instance()) s->StopWinningMusic(AudioClipsSource::Instance->LevelSuccessClip);
}

}  // namespace LevelSounds
