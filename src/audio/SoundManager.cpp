/*
 * Plays the game's sounds through nine audio sources that Awake creates on the manager's own
 * object. Most requests pass through Gated, which drops them when the master switch is off or the
 * clip is null, then hand the clip to the one source kept for that kind of sound. Awake has to run
 * first, since the other methods dereference those sources without a check. The master switch is
 * stored in PlayerPrefs as text, written by PersistSetting and read back in Awake.
 */
#include "audio/SoundManager.h"

#include <algorithm>
#include <cctype>

#include "platform/prefs/PlayerPrefs.h"

namespace {

const char* BoolText(bool value) { return value ? "True" : "False"; }

// Letter case and surrounding blanks do not matter; anything but true/false is refused.
bool ParseBool(std::string text, bool& out) {
    // Takes unsigned char because std::isspace is undefined for negative values, which a plain
    // char can hold for non-ASCII bytes.
    auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
    // The reverse search stops at the last non-blank character, and base() turns that into the
    // position just after it, so only trailing blanks go. " True " ends up as "true" after the
    // next step; a text of blanks alone is already empty here and is refused below.
    text.erase(std::find_if_not(text.rbegin(), text.rend(), blank).base(), text.end());
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (text == "true") {
        out = true;
        return true;
    }
    if (text == "false") {
        out = false;
        return true;
    }
    return false;
}

}  // namespace

void SoundManager::Awake() {
    // The object owns the component that AddComponent returns; the lambda only labels it and wraps
    // it in a Ref for the member.
    auto add = [this](const char* name) {
        AudioSource* source = gameObject().AddComponent<AudioSource>();
        source->name = name;
        return Ref<AudioSource>(source);
    };
    _FGAudioSource = add("(AudioSource)FG");
    _BGAudioSource = add("(AudioSource)BG");
    GasFilling = add("(AudioSource)Gas Filling");
    GasFillComplete = add("(AudioSource)Gas Fill Complete");
    CoinsAdd = add("(AudioSource)Coins Add");
    negativeSound = add("(AudioSource)negative Sound");
    _ButtonClick = add("(AudioSource)ButtonClick");
    _SpecialButtonClick = add("(AudioSource)SpecialButtonClick");
    _WinningSound = add("(AudioSource)WinningSound");

    // ParseBool leaves its output alone when it refuses the text, so an unreadable stored value
    // keeps the current switch setting. A missing key falls back to that same setting as text.
    bool stored = _soundEnabled;
    if (ParseBool(PlayerPrefs::GetString(SoundsSettingsKey, BoolText(_soundEnabled)), stored)) _soundEnabled = stored;
}

// Sets the loop flag on each call, so a source never keeps looping because of an earlier request.
// Clip and flag are in place before Play starts the source.
void SoundManager::SetClipAndPlay(AudioSource& source, AudioClipPtr clip, bool loops) {
    source.clip = std::move(clip);
    source.loop = loops;
    source.Play();
}

void SoundManager::SetClipAndStop(AudioSource& source, AudioClipPtr clip) {
    source.clip = std::move(clip);
    source.Stop();
}

void SoundManager::PlayBackgroundMusic(AudioClipPtr clip) {
    // Gated must look at the clip before std::move empties it; the same order holds in the other
    // gated methods.
    if (Gated(clip)) return;
    SetClipAndPlay(*_BGAudioSource, std::move(clip), true);
}

void SoundManager::StopBackgroundMusic(AudioClipPtr clip) {
    if (Gated(clip)) return;
    SetClipAndStop(*_BGAudioSource, std::move(clip));
}

void SoundManager::PlayWinningMusic(AudioClipPtr clip) {
    if (Gated(clip)) return;
    SetClipAndPlay(*_WinningSound, std::move(clip), true);
}

void SoundManager::StopWinningMusic(AudioClipPtr clip) {
    if (Gated(clip)) return;
    SetClipAndStop(*_WinningSound, std::move(clip));
}

void SoundManager::ButtonSoundPlay(AudioClipPtr clip) {
    if (Gated(clip)) return;
    SetClipAndPlay(*_ButtonClick, std::move(clip), false);
}

void SoundManager::SpecialButtonSoundPlay(AudioClipPtr clip) {
    if (Gated(clip)) return;
    SetClipAndPlay(*_SpecialButtonClick, std::move(clip), false);
}

void SoundManager::GasFillingSoundPlay(AudioClipPtr clip) {
    if (Gated(clip)) return;
    SetClipAndPlay(*GasFilling, std::move(clip), true);
}

void SoundManager::GasFillingSoundStop(AudioClipPtr clip) {
    if (Gated(clip)) return;
    SetClipAndStop(*GasFilling, std::move(clip));
}

void SoundManager::GasFillingSoundCompletePlay(AudioClipPtr clip) {
    if (Gated(clip)) return;
    SetClipAndPlay(*GasFillComplete, std::move(clip), false);
}

void SoundManager::CoinsAddSoundPlay(AudioClipPtr clip) {
    if (Gated(clip)) return;
    SetClipAndPlay(*CoinsAdd, std::move(clip), false);
}

void SoundManager::NegativeSoundPlay(AudioClipPtr clip) {
    if (Gated(clip)) return;
    SetClipAndPlay(*negativeSound, std::move(clip), false);
}

void SoundManager::PlayEffect(AudioClipPtr clip) {
    if (Gated(clip)) return;
    // PlayOneShot leaves the source's own clip and loop flag untouched, unlike the methods that
    // assign a clip.
    _FGAudioSource->PlayOneShot(std::move(clip));
}

void SoundManager::PlayVocal(AudioClipPtr clip) {
    if (Gated(clip)) return;
    _FGAudioSource->Stop();
    _FGAudioSource->clip = std::move(clip);
    _FGAudioSource->Play();
}

void SoundManager::PlayEffect(AudioClipPtr clip, bool status) {
    _FGAudioSource->clip = std::move(clip);
    _FGAudioSource->loop = status;
    _FGAudioSource->Play();
}

void SoundManager::StopEffect(AudioClipPtr) { _FGAudioSource->Stop(); }

void SoundManager::Play() {
    // Checked here because Gated would drop a null clip without a word; the warning tells the
    // scene's author what is missing.
    if (!_defaultBGClip) {
        Log::Warning("Default Audio Clip is required for SoundManager ");
        return;
    }
    PlayBackgroundMusic(_defaultBGClip);
}

bool SoundManager::IsEffectsPlaying() const { return _FGAudioSource->isPlaying(); }

void SoundManager::EnableSounds(bool value) {
    _soundEnabled = value;
    _BGAudioSource->SetEnabled(value);
    _FGAudioSource->SetEnabled(value);
}

// Gated does not read this flag, so the silencing comes from the background source's enabled
// state.
void SoundManager::MusicEnabled(bool value) {
    _musicEnabled = value;
    _BGAudioSource->SetEnabled(value);
}

void SoundManager::EffectsEnabled(bool value) {
    _effectEnabled = value;
    _FGAudioSource->SetEnabled(value);
}

void SoundManager::EffectsVolume(float value) {
    // Negative input becomes 0, and so does NaN, because std::max returns its first argument when
    // the comparison fails. The field may hold more than 1 while the source is capped: 1.5 is
    // stored as 1.5 and played at 1.0.
    _effectsVolume = std::max(0.0f, value);
    _FGAudioSource->volume = std::clamp(_effectsVolume, 0.0f, 1.0f);
}

void SoundManager::MusicVolume(float value) {
    _musicVolume = std::max(0.0f, value);
    _BGAudioSource->volume = std::clamp(_musicVolume, 0.0f, 1.0f);
}

void SoundManager::PersistSetting() {
    PlayerPrefs::SetString(SoundsSettingsKey, BoolText(_soundEnabled));
    PlayerPrefs::Save();
}
