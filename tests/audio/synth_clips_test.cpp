/*
 * Measures the game's finished clips against a table of expected durations and loop flags, and
 * checks level, silence at the ends, loop seams, repeatability and WAV output. The fixture waits
 * once for the shared library to be complete, and its tests then read clips from there by name.
 * The repeatability test renders through the recipe itself, so a stored result cannot hide a
 * difference. Sample values are compared as shares of 16-bit full scale, and loudness in decibels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "../log_expectations_support.h"
#include "audio/clips/GameClips.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/engine/Log.h"

namespace {

using rs::AudioClip;
using rs::AudioClipPtr;

// The largest positive 16-bit sample, used as the 0 dB reference.
constexpr double kFullScale = 32767.0;

class SynthClips : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the wait is not repeated for each test. The
    // library is shared and only pointed to; the fixture never frees it.
    static void SetUpTestSuite() {
        GameClips::WaitUntilReady();
        library_ = &rs::ClipLibrary::Shared();
    }
    static rs::ClipLibrary* library_;
};
rs::ClipLibrary* SynthClips::library_ = nullptr;

// RMS of `frames` frames of one channel starting at `first`.
double Rms(const AudioClip& c, int channel, std::size_t first, std::size_t frames) {
    double sum = 0;
    // The caller keeps first + frames within the clip; no range is checked here.
    for (std::size_t i = first; i < first + frames; ++i) sum += std::pow(c.Sample(i, channel), 2);
    return std::sqrt(sum / static_cast<double>(frames));
}

// Durations are wide bounds, not exact values, so a sound can be retuned without touching the
// table.
struct Expect {
    const char* name;
    double minSeconds, maxSeconds;
    bool loop;
    bool steady;  // a noise bed whose loudness should not change anywhere, the seam included
};

// A new game clip needs a row here: the first test compares the number of rows with the game's own
// table.
const Expect kExpected[] = {
    {"button_click", 0.03, 0.15, false, false},        {"special_cue", 0.4, 2.0, false, false},
    {"coin_chime", 0.3, 1.2, false, false},            {"negative_buzz", 0.2, 0.8, false, false},
    {"fuel_filling_loop", 1.0, 6.0, true, true},       {"fill_complete", 0.4, 2.0, false, false},
    {"shutter_rolling", 0.8, 3.0, false, false},       {"pick_up", 0.08, 0.4, false, false},
    {"put_back", 0.08, 0.4, false, false},             {"water_jet_loop", 1.0, 6.0, true, true},
    {"menu_music_loop", 8.0, 16.0, true, false},       {"winning_music_loop", 8.0, 16.0, true, false},
    {"station_music_loop", 8.0, 24.0, true, false},    {"station_ambience_loop", 4.0, 20.0, true, true},
    {"car_leaving_angry", 0.5, 2.5, false, false},     {"notification_chime", 0.3, 1.5, false, false},
    {"money_arrives", 0.2, 1.2, false, false},         {"level_up", 0.6, 2.5, false, false},
    {"door_chime", 0.6, 2.5, false, false},            {"receipt_printer", 0.5, 2.0, false, false},
    {"customer_served", 0.2, 1.2, false, false},       {"cash_register", 0.4, 2.0, false, false},
    {"splash", 0.3, 1.5, false, false},                {"celebration", 0.8, 3.0, false, false},
};

TEST_F(SynthClips, LibraryHoldsEveryGameClipByName) {
    rs::testing::ExpectLogLine("ClipLibrary: no clip named");
    rs::testing::ExpectLogLine("GameClips: no sound named");
    // Equal sizes, together with finding each name below, mean that neither table holds a clip the
    // other lacks.
    ASSERT_EQ(std::size(kExpected), GameClips::Table().size());
    for (const Expect& e : kExpected) {
        EXPECT_TRUE(library_->Has(e.name)) << e.name;
        ASSERT_NE(GameClips::Find(e.name), nullptr) << e.name;
        EXPECT_EQ(GameClips::Find(e.name)->loop, e.loop) << e.name;
    }

    rs::LogCapture cap;
    // An unknown name yields null and a single warning. The same is checked below for the game's
    // own lookup, which reports with its own message.
    EXPECT_EQ(library_->Get("no_such_clip"), nullptr);
    EXPECT_EQ(cap.Count(rs::LogLevel::Warning, "ClipLibrary: no clip named 'no_such_clip'"), 1);
    EXPECT_EQ(GameClips::Get("no_such_clip"), nullptr);
    EXPECT_EQ(cap.Count(rs::LogLevel::Warning, "GameClips: no sound named 'no_such_clip'"), 1);
}

TEST_F(SynthClips, LevelsAreHealthyAndNeverClip) {
    for (const Expect& e : kExpected) {
        SCOPED_TRACE(e.name);
        AudioClipPtr c = library_->Get(e.name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->name(), e.name);
        EXPECT_EQ(c->frequency(), 44100);
        EXPECT_TRUE(c->channels() == 1 || c->channels() == 2);
        EXPECT_GE(c->length(), e.minSeconds);
        EXPECT_LE(c->length(), e.maxSeconds);
        EXPECT_EQ(c->loopable(), e.loop);
        // Each clip peaks at its level in the table (the mix is set by those), never above -1 dBFS.
        const double peakDb = 20.0 * std::log10(c->Peak() / kFullScale);
        // The tolerance works both ways: a clip that came out too quiet fails just like one that
        // is too loud.
        EXPECT_NEAR(peakDb, GameClips::Find(e.name)->peakDb, 0.2);
        // 0.9 of full scale is 29490.3, so a peak of 29490 passes and 29491 fails.
        EXPECT_LE(c->Peak(), 0.9 * kFullScale);
        for (int ch = 0; ch < c->channels(); ++ch) {
            double sum = 0;
            for (std::size_t i = 0; i < c->frames(); ++i) sum += c->Sample(i, ch);
            // The average of a channel should be close to zero; the limit is about 164 steps. A
            // constant offset uses up headroom and makes a click where playback starts or stops.
            EXPECT_LT(std::fabs(sum / static_cast<double>(c->frames())), 0.005 * kFullScale) << "DC offset on channel " << ch;
        }
    }
}

TEST_F(SynthClips, OneShotsStartAndEndInSilence) {
    for (const Expect& e : kExpected) {
        if (e.loop) continue;
        SCOPED_TRACE(e.name);
        AudioClipPtr c = library_->Get(e.name);
        for (int ch = 0; ch < c->channels(); ++ch) {
            // The start may be off zero by about 327 steps, the end by only about 164. A sample
            // far from zero at either end is heard as a click.
            EXPECT_LT(std::abs(c->Sample(0, ch)), 0.01 * kFullScale);
            EXPECT_LT(std::abs(c->Sample(c->frames() - 1, ch)), 0.005 * kFullScale);
        }
    }
}

TEST_F(SynthClips, LoopsJoinWithoutAClickOrALevelJump) {
    for (const Expect& e : kExpected) {
        if (!e.loop) continue;
        SCOPED_TRACE(e.name);
        AudioClipPtr c = library_->Get(e.name);
        const std::size_t n = c->frames();
        const std::size_t win = 2205;  // 50 ms
        for (int ch = 0; ch < c->channels(); ++ch) {
            // The step across the seam is no bigger than the clip's ordinary sample-to-sample motion.
            double diffSq = 0;
            // Collects the squared steps between neighbouring samples. There are n - 1 of them,
            // which is why the mean below divides by that and not by n.
            for (std::size_t i = 1; i < n; ++i) diffSq += std::pow(c->Sample(i, ch) - c->Sample(i - 1, ch), 2);
            const double typicalStep = std::sqrt(diffSq / static_cast<double>(n - 1));
            // In a loop the last sample is followed by the first, so this is the step a listener
            // gets at each repeat.
            const double seam = std::abs(c->Sample(n - 1, ch) - c->Sample(0, ch));
            // The fixed floor of about 327 keeps very smooth clips from failing on a harmless
            // step. With a typical step of 50 the floor decides, since 4 * 50 is 200; with 100 the
            // limit is 400.
            EXPECT_LE(seam, std::max(4.0 * typicalStep, 0.01 * kFullScale)) << "channel " << ch;
            if (!e.steady) continue;  // music is meant to be louder on its downbeat
            // A noise bed's loudness matches either side of the seam.
            const double before = Rms(*c, ch, n - win, win), after = Rms(*c, ch, 0, win);
            // Adding 1 keeps a silent stretch from dividing by zero or taking the logarithm of
            // zero. Levels of 1000 and 1400 differ by about 2.9 dB and pass; 1000 and 1500 differ
            // by about 3.5 dB and fail.
            EXPECT_LT(std::fabs(20.0 * std::log10((after + 1) / (before + 1))), 3.0) << "channel " << ch;
        }
    }
}

TEST(Synth, RendersTheSameClipEveryTime) {
    const rs::AudioClip a = GameClips::Make(*GameClips::Find("coin_chime")), b = GameClips::Make(*GameClips::Find("coin_chime"));
    // Two empty clips would also be equal, so this check has to come first.
    EXPECT_FALSE(a.samples().empty());
    EXPECT_EQ(a.samples(), b.samples());
}

// Writes every clip as a WAV file for listening and level checks. Set ROADSIDE_AUDIO_DUMP
// to a directory to keep them; otherwise they go to a temporary directory.
TEST_F(SynthClips, DumpsWavFiles) {
    rs::testing::ExpectLogLine("cannot write WAV file");
    const char* env = std::getenv("ROADSIDE_AUDIO_DUMP");
    const std::filesystem::path dir = env ? std::filesystem::path(env)
                                          : std::filesystem::path(::testing::TempDir()) /
                                                ("roadside_clips-" + std::to_string(getpid()));  // suites run side by side
    std::filesystem::create_directories(dir);
    for (const std::string& name : library_->Names()) {
        AudioClipPtr c = library_->Get(name);
        const std::filesystem::path file = dir / (name + ".wav");
        ASSERT_TRUE(c->WriteWav(file.string()));
        // A 44-byte header and two bytes a sample, counted over all channels: 4410 samples give 44
        // + 8820 = 8864 bytes.
        EXPECT_EQ(std::filesystem::file_size(file), 44 + c->samples().size() * 2) << name;
        std::ifstream in(file, std::ios::binary);
        char header[12] = {};
        in.read(header, 12);
        // The buffer has no terminating zero, so the lengths are given explicitly. Bytes 4 to 7
        // lie between the two tags and are not checked.
        EXPECT_EQ(std::string(header, 4), "RIFF");
        EXPECT_EQ(std::string(header + 8, 4), "WAVE");
    }
    // Only the temporary folder is removed; a folder named by the environment variable keeps its
    // files.
    if (!env) std::filesystem::remove_all(dir);

    rs::LogCapture cap;
    // The parent folder does not exist, so the file cannot be opened. The call returns false and
    // logs one error; it does not throw.
    EXPECT_FALSE(library_->Get("button_click")->WriteWav("/nonexistent-dir/click.wav"));
    EXPECT_EQ(cap.CountContaining(rs::LogLevel::Error, "cannot write WAV file"), 1);
}

}  // namespace
