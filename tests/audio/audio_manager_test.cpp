/*
 * Drives AudioManager through an engine with its own Audio service and checks the sources it
 * creates, reuses, pauses and silences. Background music and effects each go through one source
 * held by the manager, and the static flags IsMusicOn and IsSoundOn decide whether a request is
 * heard. Playback moves only when engine.StepFrames runs, so positions can be compared exactly
 * between steps.
 */
#include "../engine_test_support.h"
#include "audio/AudioManager.h"
#include "platform/audio/Audio.h"

class AudioManagerTest : public rs::testing::EngineTest {
protected:
    // Members initialise in this order, so the service is in place before any source is made; a
    // source that finds none brings one into being itself.
    Audio& audio = engine.Add(std::make_unique<Audio>(AudioOptions{true, false}));
    AudioManager* manager = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    AudioClipPtr song = Clip("song", 4.0), blip = Clip("blip", 0.3);

    static AudioClipPtr Clip(const char* name, double seconds) {
        return std::make_shared<AudioClip>(name, 1, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 44100), 300));
    }
};

namespace {

TEST_F(AudioManagerTest, FirstManagerClaimsItsSlotNotTheClipHolders) {
    EXPECT_EQ(AudioManager::Instance.get(), manager);
    EXPECT_FALSE(AudioClipsSource::Instance);
    EXPECT_EQ(manager->gameObject().scene()->name(), "DontDestroyOnLoad");
    Ref<GameObject> copy(GameObject::Create("AudioManager copy"));
    copy->AddComponent<AudioManager>();
    // The copy is gone only after a frame has run; the Ref then tests false, where a plain pointer
    // would dangle.
    engine.StepFrames(1);
    EXPECT_FALSE(copy) << "a later copy removes itself";
    EXPECT_EQ(AudioManager::Instance.get(), manager);
}

TEST_F(AudioManagerTest, BackgroundPlaysFromTheStartOrResumesWhereItPaused) {
    manager->PlaySingleBg(song, 0.6f, true);
    ASSERT_TRUE(manager->SoundSource);
    AudioSource& bg = *manager->SoundSource;
    EXPECT_EQ(bg.gameObject().name, "song");
    EXPECT_EQ(bg.gameObject().parent(), &manager->gameObject());
    EXPECT_EQ(bg.volume, 0.6f);
    EXPECT_TRUE(bg.isPlaying());
    engine.StepFrames(60);
    // StopSingle pauses rather than stops, which is what lets the next PlaySingleBg carry on from
    // the same position.
    manager->StopSingle();
    EXPECT_TRUE(bg.isPaused());
    const float at = bg.time();
    manager->PlaySingleBg(song, 0.6f, true);
    EXPECT_TRUE(bg.isPlaying());
    EXPECT_EQ(bg.time(), at) << "resumed, not restarted";

    manager->MusicToggling(nullptr);
    EXPECT_FALSE(AudioManager::IsMusicOn);
    EXPECT_FALSE(bg.isPlaying());
    // The same source takes the new settings without starting, so bg stays valid and the toggle
    // below can start it.
    manager->PlaySingleBg(blip, 0.3f, false);
    EXPECT_TRUE(bg.loop) << "with music off the preferences are set with looping on";
    EXPECT_FALSE(bg.isPlaying());
    manager->MusicToggling(nullptr);
    EXPECT_TRUE(AudioManager::IsMusicOn);
    EXPECT_TRUE(bg.isPlaying());
}

TEST_F(AudioManagerTest, EffectsPlayUnlessAlreadyPlayingAndObeyTheSoundFlag) {
    manager->PlaySingleSfx(blip, 1.0f);
    AudioSource& sfx = *manager->SfxSource;
    // Six frames are 0.1 s, well inside the 0.3 s blip, so the second request meets a sound still
    // playing.
    engine.StepFrames(6);
    const float at = sfx.time();
    manager->PlaySingleSfx(blip, 1.0f);
    EXPECT_EQ(sfx.time(), at) << "not restarted while playing";
    manager->StopSFx();
    EXPECT_FALSE(sfx.isPlaying());

    manager->SoundToggling(nullptr);
    EXPECT_FALSE(AudioManager::IsSoundOn);
    manager->PlaySingleSfx(blip, 1.0f);
    EXPECT_FALSE(sfx.isPlaying());
    EXPECT_TRUE(sfx.loop);
    manager->PlaySingleBg(song, 1.0f, true);
    // Stopped by hand so that the checks below depend on ResumeBgSound alone.
    manager->SoundSource->Stop();
    manager->ResumeBgSound();
    EXPECT_FALSE(manager->SoundSource->isPlaying()) << "no resume while sound is off";
    manager->SoundToggling(nullptr);
    manager->ResumeBgSound();
    EXPECT_TRUE(manager->SoundSource->isPlaying());

    // A one-shot on a given source replays that source's own clip; a missing one gets a new, empty source.
    Ref<AudioSource> extra = GameObject::Create("Horn")->AddComponent<AudioSource>();
    extra->clip = blip;
    manager->PlayOnShot(song, 1.0f, extra);
    EXPECT_TRUE(extra->isPlaying());
    EXPECT_EQ(extra->clip, blip);
    manager->StopExtraSFx(extra);
    EXPECT_FALSE(extra->isPlaying());
    const std::size_t children = manager->gameObject().children().size();
    manager->PlayOnShot(song, 1.0f, nullptr);
    EXPECT_EQ(manager->gameObject().children().size(), children + 1);
}

TEST_F(AudioManagerTest, FlagsStartOnInEveryNewRun) {
    AudioManager::IsSoundOn = false;
    AudioManager::IsMusicOn = false;
    // The flags are static and would carry over from one run to the next; constructing an Engine
    // sets both back to true.
    Engine fresh{EngineOptions{}};
    EXPECT_TRUE(AudioManager::IsSoundOn);
    EXPECT_TRUE(AudioManager::IsMusicOn);
}

}  // namespace
