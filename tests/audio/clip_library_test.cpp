/*
 * Drives a clip library through repeated starts against one cache folder, then checks single cache
 * files, clips that are filled in after being handed out, and a rendered tune. The cache tests
 * share a fixture whose folder outlives each library, so the folder is the only thing carried from
 * one run to the next. The recipes count their own calls, which tells a clip that was rendered
 * from one that was read back. Within a run the order is fixed: render, wait for all, and only
 * then look at clips and statistics.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>

#include "../log_expectations_support.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/audio/Tune.h"
#include "platform/engine/Log.h"

namespace {

namespace fs = std::filesystem;
using rs::AudioClip;
using rs::ClipLibrary;
using rs::ClipRecipe;

// Fills interleaved stereo with a repeating ramp that depends on the index alone, so two calls
// with the same name and length can be compared sample by sample. Values stay between -10000 and
// 9999: i = 0 gives -10000, and i = 541 gives 20017 % 20000 - 10000 = -9983.
AudioClip Ramp(const std::string& name, std::size_t frames = 4410) {
    std::vector<std::int16_t> s(frames * 2);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<std::int16_t>((i * 37) % 20000 - 10000);
    return AudioClip(name, 2, std::move(s), false);
}

class ClipCacheTest : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side out of each other's folder.
    fs::path dir = fs::path(::testing::TempDir()) / ("clip-cache-" + std::to_string(::getpid()));
    // Atomic because the recipes increment it from whichever thread runs them.
    std::atomic<int> renders{0};
    void SetUp() override { fs::remove_all(dir); }
    void TearDown() override { fs::remove_all(dir); }

    // Each recipe holds a pointer to this fixture, so the library using it must be finished before
    // the fixture goes. The captured name points at a string literal and stays valid.
    std::vector<ClipRecipe> Recipes() {
        std::vector<ClipRecipe> r;
        for (const char* name : {"alpha", "beta", "gamma"})
            r.push_back({name, false, [this, name] {
                             ++renders;
                             return Ramp(name);
                         }});
        return r;
    }
    // A new library each time stands for a new program start; nothing in memory is reused. The
    // samples of "beta" must match whether they were rendered or read, and the statistics are
    // returned by value because the library ends here.
    ClipLibrary::Stats RunOnce(const std::string& key = "key-1") {
        ClipLibrary library;
        library.Render(Recipes(), {dir, key, 2});
        library.WaitAll();
        EXPECT_TRUE(library.allReady());
        EXPECT_EQ(library.Get("beta")->samples(), Ramp("beta").samples());
        return library.stats();
    }
};

TEST_F(ClipCacheTest, ASecondStartReadsWhatTheFirstWrote) {
    const ClipLibrary::Stats first = RunOnce();
    EXPECT_EQ(first.rendered, 3);
    EXPECT_EQ(first.fromCache, 0);
    const ClipLibrary::Stats second = RunOnce();
    EXPECT_EQ(second.rendered, 0);
    EXPECT_EQ(second.fromCache, 3);
    // The counter spans both runs, so 3 confirms from the recipes' side that the second start
    // called none of them.
    EXPECT_EQ(renders, 3);

    // Changed recipes (another key): every clip is made again and the files rewritten.
    const ClipLibrary::Stats changed = RunOnce("key-2");
    EXPECT_EQ(changed.rendered, 3);
    // The files from "key-1" are still there but do not match, so each clip counts twice: once as
    // rejected and once as rendered.
    EXPECT_EQ(changed.rejected, 3);
    EXPECT_EQ(RunOnce("key-2").fromCache, 3);
}

TEST_F(ClipCacheTest, ADamagedFileIsRenderedAgainAndRewritten) {
    RunOnce();
    {
        // Opening for both reading and writing keeps the existing bytes; writing alone would empty
        // the file. The block closes the stream, so the changed byte is on disk before the next
        // run reads it.
        std::fstream f(dir / "beta.clip", std::ios::in | std::ios::out | std::ios::binary);
        // One byte is overwritten in place and the length stays the same, so a size check alone
        // could not notice the damage.
        f.seekp(-3, std::ios::end);
        f.put('\x55');
    }
    const ClipLibrary::Stats after = RunOnce();
    EXPECT_EQ(after.fromCache, 2);
    EXPECT_EQ(after.rendered, 1);
    EXPECT_EQ(after.rejected, 1);
    // Read directly, without a library, to show that the rerun replaced the damaged file and did
    // not just work around it.
    EXPECT_TRUE(ClipLibrary::ReadCacheFile(dir / "beta.clip", "beta", false, "key-1").ready());
}

// Every way a file can be wrong is refused, never half-trusted.
TEST_F(ClipCacheTest, ReadRefusesEveryKindOfBadFile) {
    fs::create_directories(dir);
    const fs::path good = dir / "clip.clip";
    ASSERT_TRUE(ClipLibrary::WriteCacheFile(good, Ramp("clip"), "k"));
    const AudioClip back = ClipLibrary::ReadCacheFile(good, "clip", false, "k");
    ASSERT_TRUE(back.ready());
    EXPECT_EQ(back.channels(), 2);
    EXPECT_EQ(back.samples(), Ramp("clip").samples());

    std::ifstream in(good, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The defaults describe the correct request, so a row names only what it changes. The last
    // three rows leave the bytes intact and ask for the wrong key, name or loop flag instead.
    struct Case {
        const char* what;
        std::function<std::string(std::string)> damage;
        std::string name = "clip", key = "k";
        bool loop = false;
    };
    const Case cases[] = {
        {"empty", [](std::string) { return std::string(); }},
        {"not a clip file", [](std::string b) { return std::string(b.size(), 'x'); }},
        {"truncated samples", [](std::string b) { return b.substr(0, b.size() - 10); }},
        {"bytes appended", [](std::string b) { return b + "extra"; }},
        {"a sample changed", [](std::string b) { b[b.size() / 2] ^= 0x20; return b; }},
        {"another format", [](std::string b) { b[8] = static_cast<char>(ClipLibrary::kCacheFormat + 1); return b; }},
        {"header cut short", [](std::string b) { return b.substr(0, 14); }},
        {"stale key", [](std::string b) { return b; }, "clip", "k2"},
        {"another clip's file", [](std::string b) { return b; }, "other", "k"},
        {"a one-shot read as a loop", [](std::string b) { return b; }, "clip", "k", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path bad = dir / "bad.clip";
        // The temporary stream is closed at the end of this statement, so the whole file is
        // written before it is read. Truncating stops a longer earlier case from leaving its tail
        // behind.
        std::ofstream(bad, std::ios::binary | std::ios::trunc) << c.damage(bytes);
        EXPECT_FALSE(ClipLibrary::ReadCacheFile(bad, c.name, c.loop, c.key).ready());
    }
    EXPECT_FALSE(ClipLibrary::ReadCacheFile(dir / "missing.clip", "clip", false, "k").ready());
}

TEST_F(ClipCacheTest, AnUnwritableCacheFolderStillMakesEveryClip) {
    rs::testing::ExpectLogLine("as the clip cache");
    // A plain file takes the folder's name, so "sub" cannot be created beneath it.
    std::ofstream(dir.string()) << "a file where the folder should be";
    rs::LogCapture cap;
    ClipLibrary library;
    library.Render(Recipes(), {dir / "sub", "k", 1});
    library.WaitAll();
    EXPECT_EQ(library.stats().rendered, 3);
    EXPECT_TRUE(library.Get("gamma")->ready());
    // One warning covers the whole run, not one for each of the three clips.
    EXPECT_EQ(cap.CountContaining(rs::LogLevel::Warning, "clips are made every start"), 1);
    fs::remove(dir);
}

// Clips handed out before they exist: a loop waits and then starts, a one-shot is skipped.
TEST(PendingClip, LoopsWaitForTheirClipAndOneShotsAreSkippedQuietly) {
    auto pending = AudioClip::Pending("later", true);
    auto cue = AudioClip::Pending("cue", false);
    EXPECT_FALSE(pending->ready());
    EXPECT_EQ(pending->frames(), 0u);

    rs::SilentAudioDevice device;
    rs::LogCapture cap;
    const rs::VoiceId loop = device.Play(pending, true, 1.0f);
    EXPECT_NE(loop, 0u);
    // Zero is the id for "no voice", and the empty log shows that the skip is not reported as a
    // problem.
    EXPECT_EQ(device.Play(cue, false, 1.0f), 0u);
    EXPECT_TRUE(cap.Empty());
    device.Advance(0.5);
    EXPECT_TRUE(device.IsPlaying(loop));
    EXPECT_EQ(device.Position(loop), 0.0) << "nothing sounds, so nothing moves, until the clip is ready";

    AudioClip made = Ramp("later", 44100);
    // A clip accepts only samples made under its own name; the refusal leaves it pending, so the
    // next fill still succeeds.
    EXPECT_FALSE(pending->Fill(Ramp("another name")));
    EXPECT_TRUE(pending->Fill(std::move(made)));
    EXPECT_FALSE(pending->Fill(Ramp("later"))) << "a ready clip never changes under its players";
    device.Advance(0.25);  // starts here, from the beginning
    device.Advance(0.25);
    // Two steps of 0.25 s passed since the fill, yet the position is 0.25: the first step starts
    // the voice at 0 and only the second moves it.
    EXPECT_NEAR(device.Position(loop), 0.25, 1e-9);
    EXPECT_EQ(device.MixDown(0.01).size(), 441u * 2);
}

// A tune of two bars whose only note is in the second: the loop is exactly the bars' length
// and the note sounds where it was written, not before.
TEST(Tune, PlaysItsNotesWhereTheyAreWrittenInALoopOfItsBars) {
    rs::Tune tune;
    // A beat lasts 0.5 s and a bar of four beats 2 s, so two bars make the 4 s loop expected
    // below. The half-second tail must not lengthen it.
    tune.bpm = 120;
    tune.bars = {{48, {60, 64, 67, 72}}, {43, {59, 62, 67, 71}}};
    tune.room.wet = 0;
    tune.tailSeconds = 0.5;
    rs::TunePart melody;
    melody.kind = rs::PartKind::Melody;
    // Melody beats count from the start of the tune: beat 4 is 2.0 s, and one beat of length ends
    // at 2.5 s.
    melody.notes = {{4.0, 1.0, 69}};
    rs::TunePart bass;
    bass.kind = rs::PartKind::Bass;
    // Bass beats count within a bar and the pattern repeats in each: beat 1 sounds at 0.5 s and
    // again at 2.5 s.
    bass.notes = {{1.0, 0.5, 0}};
    tune.parts = {melody, bass};
    const rs::synth::Stereo out = rs::RenderTune(tune);
    ASSERT_EQ(out.size(), rs::synth::Frames(4.0));
    // Looks at the left channel only. The windows sit a little inside each note, clear of its
    // attack and release.
    auto loudest = [&](double from, double to) {
        float peak = 0;
        for (std::size_t i = rs::synth::Frames(from); i < rs::synth::Frames(to); ++i) peak = std::max(peak, std::fabs(out.l[i]));
        return peak;
    };
    EXPECT_GT(loudest(2.05, 2.45), 0.1f) << "the melody's note, bar 2";
    EXPECT_GT(loudest(0.55, 0.7), 0.1f) << "the bass on beat 2 of bar 1";
    EXPECT_GT(loudest(2.55, 2.7), 0.1f) << "and of bar 2";
    EXPECT_LT(loudest(0.0, 0.45), 0.02f);
    EXPECT_LT(loudest(1.1, 1.95), 0.02f);
}

}  // namespace
