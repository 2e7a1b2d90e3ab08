// The real executable, driven the way tools and CI drive it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "prefs_dir_support.h"

namespace {

namespace fs = std::filesystem;

struct ProcessResult {
    // The raw status from `pclose`, not the exit code: 0 means a clean exit with code 0. It stays
    // -1 if the process could not be started.
    int status = -1;
    std::string out;
};

// The command goes through a shell, so `environment` must end with a space and the arguments must
// not need quoting. Standard error is dropped unless asked for, which keeps `out` to the answers
// alone.
ProcessResult Execute(const std::string& args, const std::string& environment = "", bool withErrors = false) {
    ProcessResult run;
    const std::string command = environment + std::string(ROADSIDE_BINARY) + " " + args + (withErrors ? " 2>&1" : " 2>/dev/null");
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.out += buffer;
    // `pclose` waits for the process to end. The output has been read to its end before that, so
    // the game cannot block on a full pipe.
    run.status = pclose(pipe);
    return run;
}

class ExecutableTest : public ::testing::Test {
protected:
    rs::test::TestDir scratch;
    // Refers into `scratch`, which therefore has to be declared first.
    const fs::path& dir = scratch.path();
};

TEST_F(ExecutableTest, HeadlessRunOfThirtySecondsExitsCleanly) {
    const ProcessResult run = Execute("--headless --seconds 30 --data-dir " + dir.string());
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(fs::exists(dir / "prefs.sqlite"));
}

// One answer is expected per script line, in order, so the malformed fourth line must yield an
// error as answers[3] and leave the two after it to run.
TEST_F(ExecutableTest, ScriptedSessionSetsStepsReadsBackAndSurvivesAMalformedLine) {
    const fs::path script = dir / "session.txt";
    std::ofstream(script) << R"({"cmd":"prefs_set","key":"TotalCoins","value":565,"type":"int"})" "\n"
                          << R"({"cmd":"step","frames":30})" "\n"
                          << R"({"cmd":"prefs_get","key":"TotalCoins"})" "\n"
                          << "{not json\n"
                          << R"({"cmd":"get","path":"No/Such/Object","what":"active"})" "\n"
                          << R"({"cmd":"quit"})" "\n";
    const ProcessResult run = Execute("--headless --script " + script.string() + " --data-dir " + (dir / "data").string());
    ASSERT_EQ(run.status, 0);
    std::istringstream lines(run.out);
    std::vector<nlohmann::json> answers;
    // Parsing throws on anything that is not JSON, so a stray log line on standard output fails
    // the test as well.
    for (std::string line; std::getline(lines, line);) answers.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(answers.size(), 6u) << run.out;
    EXPECT_TRUE(answers[0]["ok"]);
    EXPECT_EQ(answers[1]["frames"], 30);
    EXPECT_EQ(answers[2]["value"], 565);
    EXPECT_FALSE(answers[3]["ok"]);
    EXPECT_TRUE(answers[3].contains("error"));
    EXPECT_FALSE(answers[4]["ok"]);
    EXPECT_TRUE(answers[5]["ok"]);

    // The value was committed to the store on disk: a second run reads it back.
    std::ofstream(script) << R"({"cmd":"prefs_get","key":"TotalCoins"})" "\n";
    const ProcessResult again = Execute("--headless --script " + script.string() + " --data-dir " + (dir / "data").string());
    // This script holds one command, so the whole output is a single JSON value. It also has no
    // quit: the run ends with the script.
    EXPECT_EQ(nlohmann::json::parse(again.out)["value"], 565);
}

TEST_F(ExecutableTest, WithoutADisplayTheGameSaysSoAndExits) {
    // No X display and no driver chosen: SDL's off-screen fallback must not count as a screen.
    const ProcessResult run = Execute("--frames 1 --data-dir " + dir.string(), "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ", true);
    // The message is looked for in `out`, which holds standard error too for this run.
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.out.find("no display found: run under a display server, or with --headless"), std::string::npos) << run.out;
}

TEST_F(ExecutableTest, UnknownSceneIsAClearFailure) {
    const ProcessResult run = Execute("--headless --frames 1 --scene NoSuchScene --data-dir " + dir.string());
    EXPECT_NE(run.status, 0);
}

}  // namespace
