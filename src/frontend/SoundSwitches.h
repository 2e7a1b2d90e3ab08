#pragma once
// What the sound and music switches do, wherever they sit (the main menu's settings card,
// the station's pause menu): sound acts on the mixer's "UII" and "SFX" volumes and the game
// manager's `SoundStop`; music on "BGM", starting or stopping the clip holder's menu tune.
namespace rs {
class AudioMixer;
}

class SoundSwitches {
public:
    static constexpr float kOnDb = -3.0f;
    static constexpr float kOffDb = -80.0f;

    // `mixer` may be null: the volumes then stay as they are, with a warning naming `who`.
    static void Sound(rs::AudioMixer* mixer, bool on, const char* who);
    static void Music(rs::AudioMixer* mixer, bool on, const char* who);
    // Whether the mixer's volumes say on; true without a mixer, as the switches start.
    static bool SoundIsOn(const rs::AudioMixer* mixer);
    static bool MusicIsOn(const rs::AudioMixer* mixer);
};
