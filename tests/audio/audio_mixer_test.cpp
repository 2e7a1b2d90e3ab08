/*
 * Checks the mixer's decibel conversion and how group volumes combine, with no device or engine
 * involved. A volume is set in decibels through an exposed parameter, and GroupGain turns it into
 * a linear factor multiplied by those of the parent groups up to Master. Bad names and values
 * leave the mixer as it was and are reported in the log.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../log_expectations_support.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Log.h"

namespace {

using rs::AudioMixer;

TEST(AudioMixer, DecibelsToGain) {
    struct Case {
        float dB, gain;
    };
    // Gain is 10^(dB/20), so -6.0206 dB halves the signal. At -80 dB and below it is exactly 0,
    // and 40 dB yields 10, the gain of 20 dB, instead of 100.
    const Case cases[] = {{-80.0f, 0.0f}, {-120.0f, 0.0f}, {-79.0f, 0.000112f}, {-6.0206f, 0.5f},
                          {-3.0f, 0.7079f}, {0.0f, 1.0f},     {6.0206f, 2.0f},    {40.0f, 10.0f}};
    for (const Case& c : cases) EXPECT_NEAR(AudioMixer::DbToGain(c.dB), c.gain, 1e-4f) << c.dB << " dB";
    EXPECT_EQ(AudioMixer::DbToGain(std::nanf("")), 0.0f);
    // The logarithm of 0 has no finite value, so silence maps to the -80 dB floor.
    EXPECT_EQ(AudioMixer::GainToDb(0.0f), -80.0f);
    EXPECT_NEAR(AudioMixer::GainToDb(0.5f), -6.0206f, 1e-3f);
}

TEST(AudioMixer, GameMixerSwitchesEachGroupOnItsOwn) {
    AudioMixer mixer = AudioMixer::CreateGameMixer();
    for (const char* param : {"UII", "SFX", "BGM"}) {
        float dB = 0;
        ASSERT_TRUE(mixer.GetFloat(param, dB)) << param;
        EXPECT_EQ(dB, -3.0f);
        EXPECT_NEAR(mixer.GroupGain(param), 0.708f, 1e-3f);
    }
    // The menu's sound switch off: interface and effects silent, music untouched.
    ASSERT_TRUE(mixer.SetFloat("UII", -80.0f));
    ASSERT_TRUE(mixer.SetFloat("SFX", -80.0f));
    EXPECT_EQ(mixer.GroupGain("UII"), 0.0f);
    EXPECT_EQ(mixer.GroupGain("SFX"), 0.0f);
    EXPECT_NEAR(mixer.GroupGain("BGM"), 0.708f, 1e-3f);
    float dB = 0;
    EXPECT_TRUE(mixer.GetFloat("SFX", dB));
    EXPECT_EQ(dB, -80.0f);

    // Master scales every group below it, but never a source routed nowhere.
    ASSERT_TRUE(mixer.SetFloat("Master", -6.0206f));
    // Half of the group's own 0.708, as -6.0206 dB on Master is a factor of 0.5.
    EXPECT_NEAR(mixer.GroupGain("BGM"), 0.354f, 1e-3f);
    ASSERT_TRUE(mixer.SetFloat("Master", -80.0f));
    EXPECT_EQ(mixer.GroupGain("BGM"), 0.0f);
    EXPECT_EQ(mixer.GroupGain(""), 1.0f);
}

TEST(AudioMixer, NestedGroupsMultiplyAndValuesAreClamped) {
    AudioMixer mixer = AudioMixer::CreateGameMixer();
    ASSERT_TRUE(mixer.AddGroup("Footsteps", "SFX", "StepsVolume", -6.0206f));
    EXPECT_NEAR(mixer.GroupGain("Footsteps"), 0.708f * 0.5f, 1e-3f);
    const std::uint64_t before = mixer.revision();
    ASSERT_TRUE(mixer.SetFloat("StepsVolume", 100.0f));
    // The revision grows with a change of value, so a reader can tell that a gain it holds is out
    // of date.
    EXPECT_GT(mixer.revision(), before);
    float dB = 0;
    mixer.GetFloat("StepsVolume", dB);
    EXPECT_EQ(dB, AudioMixer::kMaxDb);
}

TEST(AudioMixer, BadNamesAndValuesAreRefusedWithAWarning) {
    rs::testing::ExpectLogLine("AudioMixer: no exposed parameter");
    rs::testing::ExpectLogLine("set to a value that is not a number; kept at");
    rs::testing::ExpectLogLine("AudioMixer: cannot add group");
    rs::testing::ExpectLogLine("its sources play unmixed");
    AudioMixer mixer = AudioMixer::CreateGameMixer();
    rs::LogCapture cap;
    EXPECT_FALSE(mixer.SetFloat("Music", -3.0f));
    EXPECT_EQ(cap.Count(rs::LogLevel::Warning, "AudioMixer: no exposed parameter 'Music'"), 1);
    float out = 42.0f;
    EXPECT_FALSE(mixer.GetFloat("Music", out));
    // A failed GetFloat leaves the caller's variable untouched.
    EXPECT_EQ(out, 42.0f);

    EXPECT_FALSE(mixer.SetFloat("BGM", std::nanf("")));
    mixer.GetFloat("BGM", out);
    EXPECT_EQ(out, -3.0f);

    EXPECT_FALSE(mixer.AddGroup("SFX"));                 // taken
    EXPECT_FALSE(mixer.AddGroup("Voice", "Nowhere"));    // no parent
    EXPECT_FALSE(mixer.AddGroup("Voice", "Master", "BGM"));  // parameter taken
    // Neither failed attempt may leave a half-made group behind.
    EXPECT_FALSE(mixer.HasGroup("Voice"));

    // An unknown group plays unmixed and is reported once, not every frame.
    rs::LogCapture frames;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(mixer.GroupGain("Ambience"), 1.0f);
    EXPECT_EQ(frames.CountContaining(rs::LogLevel::Warning, "no group 'Ambience'"), 1);
}

}  // namespace
