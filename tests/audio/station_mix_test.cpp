// The station's mix, measured in what the device would put out: the music bed (music and
// ambience as the scene starts them) against every cue the game plays over it.
#include <cmath>
#include <iostream>

#include "../forecourt_support.h"
#include "audio/AudioClipsSource.h"
#include "audio/SoundManager.h"
#include "audio/clips/GameClips.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"

namespace {

double PeakDb(const std::vector<float>& mix) {
    float peak = 0;
    for (float x : mix) peak = std::max(peak, std::fabs(x));
    return 20.0 * std::log10(std::max(peak, 1e-9f));
}

class StationMixTest : public forecourt_test::ForecourtTest {
protected:
    rs::AudioDevice& Device() { return rs::Audio::Of(engine).device(); }
    rs::AudioSource* Ambience() { return Find("StationAmbience")->GetComponent<rs::AudioSource>(); }
};

TEST_F(StationMixTest, EveryCueStandsSixDecibelsOverTheMusicBed) {
    ASSERT_TRUE(Ambience()->isPlaying());
    const rs::AudioClipPtr music = GameClips::Get("station_music_loop");
    ASSERT_EQ(AudioClipsSource::Instance->MainMenuClip, music) << "the station plays its own music";
    // The whole loop of the longer of the two beds, so every downbeat and passing car counts.
    const double bedSeconds = std::max(music->length(), GameClips::Get("station_ambience_loop")->length());
    const double bedDb = PeakDb(Device().MixDown(bedSeconds));
    EXPECT_LT(bedDb, -12.0);

    for (const GameClip& clip : GameClips::Table()) {
        if (clip.use == ClipUse::Music || clip.use == ClipUse::Ambience) continue;
        SCOPED_TRACE(clip.name);
        const rs::AudioClipPtr cue = GameClips::Get(clip.name);
        const std::vector<float> bed = Device().MixDown(cue->length());
        GameClips::Play(clip.name);
        std::vector<float> alone = Device().MixDown(cue->length());
        for (std::size_t i = 0; i < alone.size(); ++i) alone[i] -= bed[i];
        const double margin = PeakDb(alone) - bedDb;
        std::cout << clip.name << ": " << margin << " dB over the bed\n";
        EXPECT_GE(margin, 6.0);
        SoundManager::Instance()->StopEffect(nullptr);
    }
}

// The menu plays its music and its cues on the same unrouted sources as the station, so
// their clips' own peaks are what a player hears there.
TEST(MenuMix, StationMusicIsQuieterThanTheMenusAndMenuCuesStandOverIt) {
    auto db = [](const char* name) { return 20.0 * std::log10(GameClips::Get(name)->Peak() / 32768.0); };
    EXPECT_LE(db("station_music_loop"), db("menu_music_loop") - 3.0);
    EXPECT_GE(db("button_click") - db("menu_music_loop"), 6.0);
    EXPECT_GE(db("special_cue") - db("menu_music_loop"), 6.0);
}

// With the menu's Music switch off (the mixer's music group silent) the station has no
// music, yet keeps its ambience; the Sound switch (effects group) would silence that too.
class StationWithMusicOffTest : public StationMixTest {
protected:
    void Prefs() override {
        StationMixTest::Prefs();
        rs::Audio::Of(engine).mixer().SetFloat("BGM", rs::AudioMixer::kSilenceDb);
    }
};

TEST_F(StationWithMusicOffTest, PlaysNoMusicButItsAmbience) {
    EXPECT_EQ(AudioClipsSource::Instance->MainMenuClip, nullptr);
    EXPECT_TRUE(Ambience()->isPlaying());
    EXPECT_GT(Ambience()->outputGain(), 0.0f);
    rs::Audio::Of(engine).mixer().SetFloat("SFX", rs::AudioMixer::kSilenceDb);
    Frame();
    EXPECT_EQ(Ambience()->outputGain(), 0.0f);
}

}  // namespace
