// The front end in the real executable, through the control protocol: from the title to the
// menu, and out of the game by the menu's Exit, saves included.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// What one run of the program left behind. A status of -1 stays in place when the pipe could not
// be opened; otherwise it is the value pclose returned. There is one entry in answers for each
// line the program printed, in the order printed.
struct SessionRun {
    int status = -1;
    std::vector<nlohmann::json> answers;
};

// Plays the commands through the real executable and returns once it has ended. The directory must
// exist already, since opening the script file does not create it. Saved data goes to its "data"
// folder, which is kept between calls, so a later run in the same directory sees what an earlier
// one stored.
SessionRun Script(const fs::path& dir, const std::string& commands) {
    const fs::path script = dir / "script.txt";
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before the program starts.
    std::ofstream(script) << commands;
    const std::string command = std::string(ROADSIDE_BINARY) + " --headless --script " + script.string() +
                                " --data-dir " + (dir / "data").string() + " 2>/dev/null";
    SessionRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::string out;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    run.status = pclose(pipe);
    std::istringstream lines(out);
    // With exceptions turned off, a line that is not JSON becomes a discarded value and still
    // takes its place in the list.
    for (std::string line; std::getline(lines, line);) run.answers.push_back(nlohmann::json::parse(line, nullptr, false));
    return run;
}

TEST(FrontendAppTest, TitleThenMenuThenExitLeavesThroughTheQuitPathWithTheSaves) {
    const fs::path dir = fs::temp_directory_path() / "roadside-frontend-exit";
    fs::remove_all(dir);
    fs::create_directories(dir);

    const SessionRun first = Script(dir, R"({"cmd":"scene"}
{"cmd":"advance","seconds":8.9}
{"cmd":"scene"}
{"cmd":"advance","seconds":0.2}
{"cmd":"scene"}
{"cmd":"get","path":"//LoadingLine","what":"fill"}
{"cmd":"click","path":"//Exit"}
{"cmd":"get","path":"//ExitPanal","what":"active"}
{"cmd":"click","path":"//ExitYes"}
{"cmd":"step","frames":1}
{"cmd":"scene"}
)");
    ASSERT_EQ(first.status, 0);
    ASSERT_GE(first.answers.size(), 9u);
    EXPECT_EQ(first.answers[0]["value"][0], "Start");
    EXPECT_EQ(first.answers[2]["value"][0], "Start");
    EXPECT_EQ(first.answers[4]["value"][0], "MainManu");
    EXPECT_FALSE(first.answers[5]["ok"]) << "the start screen's bar went with its scene";
    EXPECT_TRUE(first.answers[6]["ok"]);
    EXPECT_EQ(first.answers[7]["value"], true);
    EXPECT_TRUE(first.answers[8]["ok"]);
    // Eleven commands are sent, so ten answers at most means the last "scene" was never answered.
    EXPECT_LE(first.answers.size(), 10u) << "the session ended with the game's own quit";

    // The quit path wrote the saved record, and the menu's visit counter was kept.
    const SessionRun second = Script(dir, R"({"cmd":"prefs_get","key":"GameData"}
{"cmd":"prefs_get","key":"MainmenuRateusCount"}
{"cmd":"quit"}
)");
    ASSERT_EQ(second.status, 0);
    ASSERT_EQ(second.answers.size(), 3u);
    EXPECT_TRUE(second.answers[0]["value"].is_string());
    EXPECT_EQ(second.answers[1]["value"], 1);
    fs::remove_all(dir);
}

}  // namespace
