// Protocol lines written to break the game: each is refused with an answer and the session
// goes on. One row per hostile line.
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine_test_support.h"
#include "platform/automation/ControlLine.h"
#include "platform/automation/ControlSession.h"
#include "platform/automation/PlatformCommands.h"
#include "platform/engine/StopSignals.h"

namespace rs {
namespace {

using Json = ControlSession::Json;

// Repeats open and close depth times each around inner, so the two always balance: Nested(2, "[",
// "]", "1") gives [[1]]. The 80000-deep id below comes to 160001 characters, which is why the size
// is reserved first.
std::string Nested(int depth, const std::string& open, const std::string& close, const std::string& inner) {
    std::string s;
    s.reserve(static_cast<std::size_t>(depth) * (open.size() + close.size()) + inner.size());
    for (int i = 0; i < depth; ++i) s += open;
    s += inner;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

// The running index keeps the keys distinct, so the object really has n + 1 members: ManyKeys(2)
// gives {"cmd":"step","k0":1,"k1":1}.
std::string ManyKeys(int n) {
    std::string s = R"({"cmd":"step")";
    for (int i = 0; i < n; ++i) s += ",\"k" + std::to_string(i) + "\":1";
    return s + "}";
}

// The session drives the engine inherited from the base fixture, so a test can send a line and
// then read its effect straight from the engine.
class HostileLinesTest : public testing::EngineTest {
protected:
    void SetUp() override {
        InstallPlatformCommands();
        session = std::make_unique<ControlSession>(engine);
    }
    Json Send(const std::string& line) { return Json::parse(session->Handle(line)); }
    std::unique_ptr<ControlSession> session;
};

TEST_F(HostileLinesTest, EachLineIsRefusedWithAnAnswerAndTheGameGoesOn) {
    struct Case {
        std::string name;
        std::string line;
        // Matched as a substring, so a row pins only the telling words; the unknown-key row, for
        // one, leaves the list of valid names open.
        std::string error;  // part of the answer's "error"
    };
    // Several rows sit just past a limit. 1e309 exceeds the largest double, about 1.8e308; 1e39 is
    // a valid double but would overflow a float, whose largest value is about 3.4e38. In the
    // ceiling row both values are within their own ranges, yet 3600 s at 0.001 s a frame makes
    // 3600000 frames, over the 216000 allowed.
    const Case cases[] = {
        {"number beyond double range", R"({"cmd":"scene","x":1e309})", "malformed JSON"},
        {"number beyond double range in a list", "[1e309]", "malformed JSON"},
        {"deeply nested id", R"({"cmd":"scene","id":)" + Nested(80000, "[", "]", "1") + "}", "nests deeper than 32"},
        {"nested id within the depth cap", R"({"cmd":"scene","id":{"a":[1]}})", R"("id" must be a string)"},
        {"deeply nested object", Nested(5000, R"({"a":)", "}", "1"), "nests deeper than 32"},
        {"twenty thousand keys", ManyKeys(20000), "more than 1024 members"},
        {"line over a megabyte", R"({"cmd":"scene","pad":")" + std::string(ControlLimits::kMaxLineBytes, 'x') + "\"}",
         "longer than 1048576 bytes"},
        {"time scale 1e7", R"({"cmd":"time_scale","value":1e7})", R"("value" must be between 0 and 100)"},
        {"time scale taken as infinity", R"({"cmd":"time_scale","value":1e39})", R"("value" must be between 0 and 100)"},
        {"step of 2^31-1 frames", R"({"cmd":"step","frames":2147483647})", R"("frames" must be between 0 and 216000)"},
        {"step with a tiny dt", R"({"cmd":"step","dt":1e-300})", R"("dt" must be between 0.001 and 0.25)"},
        {"step with a huge dt", R"({"cmd":"step","dt":1e300})", R"("dt" must be between 0.001 and 0.25)"},
        {"advance of 1e300 s", R"({"cmd":"advance","seconds":1e300})", R"("seconds" must be between 0 and 3600)"},
        {"advance past the frame ceiling", R"({"cmd":"advance","seconds":3600,"dt":0.001})", "more than 216000 frames"},
        {"unknown key", R"({"cmd":"input","key":"LeftShift","down":true})", "unknown key 'LeftShift' (valid: "},
        {"unknown axis", R"({"cmd":"input","axis":"Sideways","value":1})", "unknown axis 'Sideways' (valid: 'Horizontal'"},
        {"unknown pad button", R"({"cmd":"input","button":"z","down":true})", "unknown button 'z'"},
        {"axis value out of range", R"({"cmd":"input","axis":"Vertical","value":1e30})", R"("value" must be between -1 and 1)"},
        {"teleport far beyond the world", R"({"cmd":"teleport","path":"//Target","to":[1e300,0,0]})", "between -1e6 and 1e6"},
        {"look of 1e300 pixels", R"({"cmd":"look","dx":1e300})", R"("dx" must be between)"},
    };
    // The teleport row names a real object, so the answer it expects is about the coordinates and
    // not about a missing target.
    engine.BeginBuild();
    engine.CreateObject("Target");
    engine.EndBuild();
    // One session takes all the rows in turn, so anything a refused line left behind would carry
    // over into the next row and the checks after the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Json answer = Send(c.line);
        EXPECT_EQ(answer["ok"], false);
        // A missing "error" reads as an empty string, in which none of the expected texts can be
        // found, so it fails the row too.
        EXPECT_NE(answer.value("error", "").find(c.error), std::string::npos) << answer.value("error", "");
        EXPECT_FALSE(answer.contains("id")) << "only scalar ids are echoed";
    }
    // The refused time scales and key press must have left no trace, and a plain step must still
    // run, one frame being the default.
    EXPECT_EQ(engine.time().timeScale, 1.0f);
    EXPECT_EQ(engine.input().GetKey("left shift"), false);
    const Json step = Send(R"({"cmd":"step","id":7})");
    EXPECT_EQ(step["frames"], 1);
    EXPECT_EQ(step["id"], 7);
}

// The counterpart of the refusals: values exactly on the ends of the ranges are accepted.
TEST_F(HostileLinesTest, TheValidNamesAndRangeEndsAreTaken) {
    EXPECT_EQ(Send(R"({"cmd":"input","key":"left shift","down":true})")["ok"], true);
    // Read back with no frame in between: the input line takes effect as it is handled.
    EXPECT_TRUE(engine.input().GetKey("left shift"));
    EXPECT_EQ(Send(R"({"cmd":"input","axis":"Horizontal","value":-1})")["ok"], true);
    EXPECT_EQ(engine.input().GetAxis("Horizontal"), -1.0f);
    EXPECT_EQ(Send(R"({"cmd":"input","button":"start","down":true})")["ok"], true);
    EXPECT_EQ(Send(R"({"cmd":"time_scale","value":100})")["value"], 100);
    EXPECT_EQ(Send(R"({"cmd":"step","frames":0,"dt":0.25})")["frames"], 0);
    // 0.5 s in frames of 0.25 s makes 2 frames. The time scale of 100 set above is still in force
    // and does not change that count.
    EXPECT_EQ(Send(R"({"cmd":"advance","seconds":0.5,"dt":0.25})")["frames"], 2);
    EXPECT_EQ(Send(R"({"cmd":"scene","id":"a"})")["id"], "a");
    EXPECT_EQ(Send(R"({"cmd":"scene","id":null})")["id"], nullptr);
}

TEST(ControlLineReading, AnOverlongLineIsAnsweredAndTheNextLineStillRuns) {
    Engine engine{EngineOptions{}};
    // The first line would also fail as JSON, so the length message shows that its size is judged
    // first. Its tail must be dropped up to the newline, or the leftover braces would be answered
    // as a line of their own.
    std::istringstream in(std::string(ControlLimits::kMaxLineBytes + 10, '{') + "\n" + R"({"cmd":"step","frames":2})" "\n");
    std::ostringstream out;
    EXPECT_EQ(RunControlLoop(engine, in, out), 1);
    std::istringstream lines(out.str());
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_NE(first.find("longer than 1048576 bytes"), std::string::npos) << first;
    EXPECT_EQ(Json::parse(second)["frames"], 2);
}

// One flag is shared by the engine, which gives up the advance, and the reader, which then hands
// the loop no further line.
TEST(ControlLineReading, AnInterruptEndsALongAdvanceBetweenFramesAndTheLoopWithIt) {
    Engine engine{EngineOptions{}};
    std::atomic<bool> stop{false};
    engine.SetInterrupt(&stop);
    // Stands in for the signal handler: the flag turns true during the tenth frame.
    struct Tripwire : Component {
        std::atomic<bool>* stop = nullptr;
        int frames = 0;
        void Update() override {
            if (++frames == 10) stop->store(true);
        }
    };
    engine.BeginBuild();
    // The pointer is set before EndBuild, ahead of the first Update that could use it.
    engine.CreateObject("Tripwire")->AddComponent<Tripwire>()->stop = &stop;
    engine.EndBuild();
    std::istringstream in(R"({"cmd":"advance","seconds":3600})" "\n" R"({"cmd":"step"})" "\n");
    std::ostringstream out;
    StreamLineReader reader(in, &stop);
    RunControlLoop(engine, reader, out);
    const Json answer = Json::parse(out.str());
    // The frame that raises the flag is finished and counted, hence 10 and not 9.
    EXPECT_EQ(answer["frames"], 10);
    // The first newline is also the last character, so exactly one answer was written.
    EXPECT_EQ(out.str().find('\n'), out.str().size() - 1) << "the step after the interrupt did not run";
}

}  // namespace
}  // namespace rs
