/*
 * Turns switch positions into mixer levels and reads them back by comparing against the off level,
 * so no separate on/off flag is consulted. Music also starts or stops the menu clip, even without
 * a mixer.
 */
#include "frontend/SoundSwitches.h"

#include "audio/AudioClipsSource.h"
#include "audio/SoundManager.h"
#include "core/GameManager.h"
#include "platform/audio/AudioMixer.h"

namespace {

void SetMixer(rs::AudioMixer* mixer, const char* parameter, float dB, const char* who) {
    if (!mixer) {
        Log::Warning("{}: no audio mixer is set, so '{}' stays as it is", who, parameter);
        return;
    }
    mixer->SetFloat(parameter, dB);
}

bool IsOn(const rs::AudioMixer* mixer, const char* parameter) {
    float dB = SoundSwitches::kOnDb;
    if (mixer) mixer->GetFloat(parameter, dB);
    // Any level above -80 counts as on, so -40 does too; a null mixer keeps the -3 preset above.
    return dB > SoundSwitches::kOffDb;
}

}  // namespace

void SoundSwitches::Sound(rs::AudioMixer* mixer, bool on, const char* who) {
    SetMixer(mixer, "UII", on ? kOnDb : kOffDb, who);
    SetMixer(mixer, "SFX", on ? kOnDb : kOffDb, who);
    // Holds true while sound is on and false while it is off.
    GameManager::Instance->SoundStop = on;
}

void SoundSwitches::Music(rs::AudioMixer* mixer, bool on, const char* who) {
    SetMixer(mixer, "BGM", on ? kOnDb : kOffDb, who);
    if (on) SoundManager::Instance()->PlayBackgroundMusic(AudioClipsSource::Instance->MainMenuClip);
    else SoundManager::Instance()->StopBackgroundMusic(AudioClipsSource::Instance->MainMenuClip);
}

// Reading "UII" is enough here because Sound sets it together with "SFX".
bool SoundSwitches::SoundIsOn(const rs::AudioMixer* mixer) { return IsOn(mixer, "UII"); }
bool SoundSwitches::MusicIsOn(const rs::AudioMixer* mixer) { return IsOn(mixer, "BGM"); }
