/*
 * Checks playback timing, pausing, gain and fallback of the audio devices by moving playback on
 * with Advance and reading the state back through voice ids. The parameterised suite runs the same
 * tests on the silent and the SDL backend, with a device opened in SetUp for each test. The plain
 * tests after it cover SDL's mixer channels, its one-at-a-time opening and the silent fallback in
 * AudioDevice::Open. SDL takes its driver from the environment, so tests that need a certain
 * driver hold a ScopedEnv while they open the device.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "../log_expectations_support.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/engine/Log.h"

namespace {

using rs::AudioClip;
using rs::AudioClipPtr;
using rs::AudioDevice;

// Sets an environment variable for one scope, restoring what was there before.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before setenv runs, because setenv may invalidate the pointer
        // getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_.c_str(), old_->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }

private:
    std::string name_;
    // Empty means the variable was not set, so the destructor unsets it; a variable set to an
    // empty string is kept and restored as a value.
    std::optional<std::string> old_;
};

// The length counts frames, not samples, so a stereo clip lasts as long as a mono one and holds
// twice as many samples.
AudioClipPtr Clip(double seconds, int channels = 1) {
    const std::size_t frames = static_cast<std::size_t>(seconds * AudioClip::kSampleRate);
    return std::make_shared<AudioClip>("test_clip", channels,
                                       std::vector<std::int16_t>(frames * static_cast<std::size_t>(channels), 1000));
}

// The same behaviour must hold on the silent backend and on SDL's real mixer path (SDL's
// dummy driver plays into nothing at the device's own pace).
struct Backend {
    const char* name;
    // Called from SetUp rather than when the suite is registered, so a device exists only while
    // its own test runs.
    std::function<std::unique_ptr<AudioDevice>()> open;
};

class AudioDeviceBackends : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        device_ = GetParam().open();
        ASSERT_NE(device_, nullptr);
        // AudioDevice::Open can fall back to the silent backend; without this check the "sdl" runs
        // could pass without touching SDL.
        ASSERT_STREQ(device_->backendName(), GetParam().name);
    }
    std::unique_ptr<AudioDevice> device_;
};

TEST_P(AudioDeviceBackends, OneShotPlaysForItsLengthThenStops) {
    const rs::VoiceId id = device_->Play(Clip(0.5), false, 1.0f);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(device_->IsPlaying(id));
    device_->Advance(0.3);
    EXPECT_TRUE(device_->IsPlaying(id));
    EXPECT_NEAR(device_->Position(id), 0.3, 1e-9);
    // 0.3 + 0.25 = 0.55 s is past the end of the 0.5 s clip, so the voice is dropped and its id
    // reads as not playing, at position 0.
    device_->Advance(0.25);
    EXPECT_FALSE(device_->IsPlaying(id));
    EXPECT_EQ(device_->voiceCount(), 0);
    EXPECT_EQ(device_->Position(id), 0.0);
}

TEST_P(AudioDeviceBackends, LoopKeepsPlayingAndWrapsItsPosition) {
    const rs::VoiceId id = device_->Play(Clip(0.5, 2), true, 1.0f);
    // Wraps fall inside a step, so the remainder must carry over: the second step reaches 0.74 s,
    // which is 0.24 s into the loop.
    for (int i = 0; i < 10; ++i) device_->Advance(0.37);
    EXPECT_TRUE(device_->IsPlaying(id));
    EXPECT_NEAR(device_->Position(id), 0.2, 1e-6);  // 3.7 s into a 0.5 s loop
    device_->Stop(id);
    EXPECT_FALSE(device_->IsPlaying(id));
}

TEST_P(AudioDeviceBackends, PausedVoiceKeepsItsPlaceAndFinishesOnTime) {
    const rs::VoiceId id = device_->Play(Clip(1.0), false, 1.0f);
    device_->Advance(0.4);
    device_->Pause(id);
    EXPECT_FALSE(device_->IsPlaying(id));
    EXPECT_TRUE(device_->IsPaused(id));
    device_->Advance(5.0);
    EXPECT_NEAR(device_->Position(id), 0.4, 1e-9);
    device_->Resume(id);
    EXPECT_TRUE(device_->IsPlaying(id));
    // 0.4 + 0.55 = 0.95 s is just short of the end and the next 0.1 s passes it; the 5 s spent
    // paused do not count.
    device_->Advance(0.55);
    EXPECT_TRUE(device_->IsPlaying(id));
    device_->Advance(0.1);
    EXPECT_FALSE(device_->IsPlaying(id));
}

TEST_P(AudioDeviceBackends, PauseAllHoldsEverythingAndRestoresOwnPauses) {
    const rs::VoiceId running = device_->Play(Clip(1.0), false, 1.0f);
    const rs::VoiceId paused = device_->Play(Clip(1.0), false, 1.0f);
    device_->Pause(paused);
    device_->PauseAll(true);
    // A voice started during the global hold is live at once but stays at 0 until the hold is
    // lifted.
    const rs::VoiceId startedWhileHeld = device_->Play(Clip(1.0), false, 1.0f);
    device_->Advance(10.0);
    EXPECT_EQ(device_->voiceCount(), 3);
    EXPECT_EQ(device_->Position(running), 0.0);
    EXPECT_EQ(device_->Position(startedWhileHeld), 0.0);

    device_->PauseAll(false);
    EXPECT_TRUE(device_->IsPlaying(running));
    EXPECT_TRUE(device_->IsPaused(paused));  // its own pause outlives the global one
    device_->Advance(1.5);
    EXPECT_FALSE(device_->IsPlaying(running));
    EXPECT_FALSE(device_->IsPlaying(startedWhileHeld));
    EXPECT_TRUE(device_->IsPaused(paused));
}

TEST_P(AudioDeviceBackends, BadInputIsHarmless) {
    rs::testing::ExpectLogLine("asked to play a missing clip");
    rs::LogCapture cap;
    EXPECT_EQ(device_->Play(nullptr, false, 1.0f), 0u);
    EXPECT_EQ(cap.Count(rs::LogLevel::Warning, "AudioDevice: asked to play a missing clip"), 1);
    // 0 is what a refused Play returns, and no Play has succeeded on this device yet, so 12345 is
    // unknown to it as well.
    for (rs::VoiceId id : {0u, 12345u}) {
        device_->Stop(id);
        device_->Pause(id);
        device_->Resume(id);
        device_->SetGain(id, 0.5f);
        EXPECT_FALSE(device_->IsPlaying(id));
    }
    device_->Advance(-1.0);

    // Gains are clamped to 0..1, and a NaN is silence rather than noise.
    const rs::VoiceId id = device_->Play(Clip(1.0), false, 3.0f);
    EXPECT_EQ(device_->Gain(id), 1.0f);
    device_->SetGain(id, -2.0f);
    EXPECT_EQ(device_->Gain(id), 0.0f);
    device_->SetGain(id, std::nanf(""));
    EXPECT_EQ(device_->Gain(id), 0.0f);

    // A clip of no frames ends at the next advance, looping or not.
    const rs::VoiceId empty = device_->Play(std::make_shared<AudioClip>(), false, 1.0f);
    const rs::VoiceId emptyLoop = device_->Play(std::make_shared<AudioClip>(), true, 1.0f);
    device_->Advance(0.01);
    EXPECT_FALSE(device_->IsPlaying(empty));
    EXPECT_TRUE(device_->IsPlaying(emptyLoop));
    // With no length to wrap within, the looping empty voice stays live and its position reads 0.
    EXPECT_EQ(device_->Position(emptyLoop), 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Audio, AudioDeviceBackends,
    ::testing::Values(Backend{"silent", [] { return std::unique_ptr<AudioDevice>(new rs::SilentAudioDevice()); }},
                      Backend{"sdl",
                              [] {
                                  // Only the opening needs the variable; it is put back as the
                                  // lambda returns, after the device has been made.
                                  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
                                  return AudioDevice::Open();
                              }}),
    [](const ::testing::TestParamInfo<Backend>& info) { return std::string(info.param.name); });

TEST(SdlAudioDevice, GivesEveryPlayingVoiceItsOwnChannel) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto device = rs::SdlAudioDevice::TryOpen();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->driver(), "dummy");
    const int initial = device->channelCount();
    AudioClipPtr clip = Clip(2.0, 2);
    std::vector<rs::VoiceId> ids;
    // More voices than the device starts with, so it has to grow: 8 initial channels would give 21
    // voices. They loop so that none ends by itself and frees a channel during the checks.
    for (int i = 0; i < initial * 2 + 5; ++i) ids.push_back(device->Play(clip, true, 0.5f));
    EXPECT_GE(device->channelCount(), static_cast<int>(ids.size()));
    for (rs::VoiceId id : ids) EXPECT_TRUE(device->ChannelBusy(id));
    device->Stop(ids.front());
    EXPECT_FALSE(device->ChannelBusy(ids.front()));
    EXPECT_TRUE(device->ChannelBusy(ids.back()));
    // A freed channel is reused rather than allocating another.
    const int channels = device->channelCount();
    device->Play(clip, false, 1.0f);
    EXPECT_EQ(device->channelCount(), channels);
}

TEST(SdlAudioDevice, OnlyOneOpensAtATime) {
    rs::testing::ExpectLogLine("Audio: the sound device is already in use by another audio service; this one is silent");
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto first = AudioDevice::Open();
    ASSERT_STREQ(first->backendName(), "sdl");
    rs::LogCapture cap;
    auto second = AudioDevice::Open();
    EXPECT_STREQ(second->backendName(), "silent");
    EXPECT_EQ(cap.CountLevel(rs::LogLevel::Warning), 1);
    // Destroying the first device gives up the claim on SDL, so the next Open gets the real
    // backend again.
    first.reset();
    EXPECT_STREQ(AudioDevice::Open()->backendName(), "sdl");
}

TEST(AudioDeviceOpen, FallsBackToSilentWithOneLine) {
    rs::testing::ExpectLogLine("Audio: no sound device (Audio target");
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
        rs::LogCapture cap;
        auto device = AudioDevice::Open();
        EXPECT_STREQ(device->backendName(), "silent");
        EXPECT_EQ(cap.CountLevel(rs::LogLevel::Warning), 1);
        EXPECT_EQ(cap.CountContaining(rs::LogLevel::Warning, "Audio: no sound device"), 1);
    }
    rs::LogCapture cap;
    rs::AudioDeviceOptions headless;
    // Silence that was asked for is no failure, so unlike the fallback above it logs no warning.
    headless.headless = true;
    EXPECT_STREQ(AudioDevice::Open(headless)->backendName(), "silent");
    EXPECT_EQ(cap.CountLevel(rs::LogLevel::Warning), 0);
}

}  // namespace
