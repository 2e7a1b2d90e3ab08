// The real executable against early quits, quit signals, hostile command lines and unusable
// data folders. Each table row is one run.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/prefs/PreferenceStore.h"
#include "prefs_dir_support.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The record each run must leave as it was. ExpectRecordKept compares against the same three
// numbers.
const char* kSavedRecord = R"({"PlayerSelected":2,"levelCompleted":3,"Coins":120})";

// The game as a child process: stdin and stdout are pipes, stderr goes to a file.
class Game {
public:
    // Starts the game at once. If the pipes cannot be made, `pid_` stays -1 and there is no child
    // to talk to.
    Game(const std::vector<std::string>& args, const fs::path& errFile, const std::vector<std::string>& env = {}) {
        // Everything the child needs is made before the fork: after it, only system calls.
        std::vector<char*> argv{const_cast<char*>(ROADSIDE_BINARY)};
        // The pointers refer to the caller's strings, which outlive the constructor and so are
        // still valid at the exec.
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        // The test's own variables go ahead of the inherited ones, because a lookup takes the
        // first entry with a given name.
        for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        for (char** e = environ; *e; ++e) envp.push_back(*e);
        envp.push_back(nullptr);
        const std::string errPath = errFile.string();
        int in[2], out[2];
        // Close-on-exec keeps the original pipe ends out of the game, while the copies made by
        // `dup2` stay open. If the game inherited the write end of its own stdin, closing ours
        // would never give it an end of input.
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
        // Emptied at each start, so a test that reads the file after a run sees that run's log.
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        pid_ = ::fork();
        // The child leaves by exec or by `_exit`, never by returning, so it cannot carry on with
        // the test program. Code 127 means the game could not be started.
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::dup2(err, 2);
            ::execve(ROADSIDE_BINARY, argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(err);
        ::close(in[0]);
        ::close(out[1]);
        // The parent has closed its copies of the child's ends, so reading `out_` meets an end of
        // file once the game is gone.
        in_ = in[1];
        out_ = ::fdopen(out[0], "r");
    }
    ~Game() {
        if (in_ >= 0) ::close(in_);
        if (out_) std::fclose(out_);
        // `status_` is set once the child has been collected. After that its process id may belong
        // to another process, so no signal is sent.
        if (pid_ > 0 && status_ < 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    void Send(const std::string& line) {
        const std::string text = line + "\n";
        [[maybe_unused]] const ssize_t n = ::write(in_, text.data(), text.size());
    }
    void CloseInput() {
        ::close(in_);
        in_ = -1;
    }
    // Blocks until the game writes a line. The result is null at the end of output and a discarded
    // value for a line that is not JSON. Neither is an object, so callers test `is_object()`.
    json Answer() {
        char buffer[65536];
        if (!out_ || !std::fgets(buffer, sizeof buffer, out_)) return nullptr;
        return json::parse(buffer, nullptr, false);
    }
    void Signal(int sig) { ::kill(pid_, sig); }
    // The exit status, or -1 when the game had not ended within `seconds`.
    // A ceiling for a hung game, not a speed check: sanitizer builds on a busy machine are slow.
    int Wait(double seconds = 120.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            // Asks without blocking, every 10 ms, so that a hung game runs into the time limit and
            // does not hang the test.
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                // A death by signal is reported as 128 plus its number, for example 143 for
                // SIGTERM (15), so it cannot pass for the clean 0 the tests expect.
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                return status_;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
    int in_ = -1;
    FILE* out_ = nullptr;
    int status_ = -1;
};

using rs::test::ReadFile;

class HostileExitTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(dir / "data"); }
    // A test may leave the folder read-only; it must be writable again to be removed.
    void TearDown() override { fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add); }
    // Writes the record anew, so each table row starts from the same state. The store is local and
    // goes away before the game opens the same file.
    void SaveRecord() {
        rs::PreferenceStore store;
        // A store that fell back to memory would leave nothing on disk for the game to load.
        ASSERT_NE(store.Open(dir / "data" / "prefs.sqlite"), rs::StoreOpenResult::InMemory);
        store.SetString("GameData", kSavedRecord);
    }
    // Opens the file again after the game has ended, so it reads what is on disk. A missing or
    // broken record comes back as a non-object, which ExpectRecordKept refuses.
    json Record() {
        rs::PreferenceStore store;
        store.Open(dir / "data" / "prefs.sqlite");
        return json::parse(store.GetString("GameData"), nullptr, false);
    }
    // Waits until the game has written `text` to stderr (it has reached that point).
    bool WaitForLog(const std::string& text) {
        // 24000 tries of 5 ms make 120 s, the same ceiling as Wait.
        for (int i = 0; i < 24000; ++i) {
            if (ReadFile(err).find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    std::vector<std::string> Args(std::vector<std::string> extra) {
        // Puts the test's own data folder after the case's arguments, so no row touches the user's
        // real saves.
        extra.insert(extra.end(), {"--headless", "--data-dir", (dir / "data").string()});
        return extra;
    }
    rs::test::TestDir scratch;
    const fs::path& dir = scratch.path();
    const fs::path err = dir / "stderr.txt";
};

void ExpectRecordKept(const json& record) {
    // An ASSERT in a helper leaves the helper alone, which is enough here: it guards the lookups
    // below.
    ASSERT_TRUE(record.is_object());
    EXPECT_EQ(record["PlayerSelected"], 2);
    EXPECT_EQ(record["levelCompleted"], 3);
    EXPECT_EQ(record["Coins"], 120);
}

TEST_F(HostileExitTest, AQuitBeforeTheFirstFrameKeepsTheSavedRecord) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        // Null leaves stdin open, which the signal rows need: a closed stdin would end the game
        // before the signal does.
        const char* input;   // written to stdin, then stdin is closed
        int signal;          // sent once the game reads its input, or 0
    };
    const fs::path script = dir / "quit.txt";
    std::ofstream(script) << R"({"cmd":"quit"})" "\n";
    const Case cases[] = {
        {"--frames 0", {"--frames", "0"}, "", 0},
        {"--seconds 0", {"--seconds", "0"}, "", 0},
        {"protocol quit before any step", {"--script", script.string()}, "", 0},
        {"stdin closed in control mode", {"--control"}, "", 0},
        {"SIGTERM before any step", {"--control"}, nullptr, SIGTERM},
        {"SIGINT before any step", {"--control"}, nullptr, SIGINT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveRecord();
        Game game(Args(c.args), err);
        if (c.signal) {
            // The answer proves that the game is up and reading its input. A signal sent earlier
            // could hit the process while it is still starting.
            game.Send(R"({"cmd":"scene"})");
            ASSERT_TRUE(game.Answer().is_object());
            game.Signal(c.signal);
        } else if (c.input) {
            game.CloseInput();
        }
        EXPECT_EQ(game.Wait(), 0);
        EXPECT_NE(ReadFile(err).find("GameData saved"), std::string::npos) << "the quit path ran";
        ExpectRecordKept(Record());
    }
}

// Sends each signal at a moment the game is waiting, simulating or running by itself. The exit
// code must be 0 and the record saved, not the default death by signal.
TEST_F(HostileExitTest, EveryQuitSignalTakesTheQuitPathInEveryMode) {
    struct Case {
        const char* name;
        int signal;
        const char* mode;  // "idle": control mode waiting on stdin; "advance": inside a long advance; "run": --seconds
    };
    const Case cases[] = {
        {"SIGTERM, control idle", SIGTERM, "idle"},     {"SIGINT, control idle", SIGINT, "idle"},
        {"SIGHUP, control idle", SIGHUP, "idle"},       {"SIGTERM, long advance", SIGTERM, "advance"},
        {"SIGINT, long advance", SIGINT, "advance"},    {"SIGHUP, long advance", SIGHUP, "advance"},
        {"SIGTERM, headless run", SIGTERM, "run"},      {"SIGHUP, headless run", SIGHUP, "run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveRecord();
        fs::remove(err);  // so the wait below cannot read the previous run's log
        const std::string mode = c.mode;
        // A day of play, so the run is still going when the signal arrives.
        Game game(Args(mode == "run" ? std::vector<std::string>{"--seconds", "86400"} : std::vector<std::string>{"--control"}),
                  err);
        if (mode == "run") {
            ASSERT_TRUE(WaitForLog("GameData loaded"));
        } else {
            game.Send(R"({"cmd":"step"})");
            ASSERT_TRUE(game.Answer().is_object());
            if (mode == "advance") {
                game.Send(R"({"cmd":"advance","seconds":3600})");
                // The advance gives no answer until it is over, so a short wait stands in for a
                // sign that it has begun.
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            }
        }
        game.Signal(c.signal);
        EXPECT_EQ(game.Wait(), 0) << "left through the quit path";
        if (mode == "advance") {
            // Read after the exit: the line waits in the pipe even though its writer is gone.
            const json answer = game.Answer();
            // 3600 s at 60 frames a second is 216000. A missing count defaults to that same number
            // and fails the check.
            EXPECT_LT(answer.value("frames", 216000), 216000) << "the advance stopped early: " << answer;
        }
        EXPECT_NE(ReadFile(err).find("GameData saved"), std::string::npos);
        ExpectRecordKept(Record());
    }
}

TEST_F(HostileExitTest, HostileCommandLinesAreRefusedWithExitTwo) {
    // A plain file where a folder is expected, used both as the folder itself and as the parent of
    // one.
    std::ofstream(dir / "a-file") << "x";
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--seconds", "nan"}, "--seconds: must be a number of seconds"},
        {{"--seconds", "inf"}, "--seconds: must be a number of seconds"},
        {{"--seconds", "-1"}, "--seconds: must be between 0 and 864000"},
        {{"--frames", "-1"}, "--frames"},
        {{"--data-dir", ""}, "--data-dir: must not be empty"},
        {{"--scene", "", "--data-dir", (dir / "data").string()}, "--scene: must not be empty"},
        {{"--scene", "NoSuchScene", "--data-dir", (dir / "data").string()}, "(scenes: "},
        {{"--data-dir", (dir / "a-file").string()}, "cannot be used"},
        {{"--data-dir", (dir / "a-file" / "below").string()}, "cannot be used"},
        {{"--data-root", dir.string()}, "holds no game data"},
        {{"--data-root", ""}, "--data-root: must not be empty"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // One headless frame, so that a command line wrongly accepted ends quickly with 0 instead
        // of running on.
        args.insert(args.begin(), {"--headless", "--frames", "1"});
        // The row about `--frames` replaces the whole line, since the option would otherwise
        // appear twice.
        if (c.args[0] == "--frames") args = {"--headless", "--frames", "-1"};
        SCOPED_TRACE(args.back() + " " + c.message);
        Game game(args, err);
        EXPECT_EQ(game.Wait(), 2);
        const std::string text = ReadFile(err);
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        EXPECT_LT(text.size(), 4000u) << "no 309-digit bounds";
    }
    // The unknown scene's message names the real ones.
    Game game({"--headless", "--frames", "1", "--scene", "Nope", "--data-dir", (dir / "data").string()}, err);
    game.Wait();
    EXPECT_NE(ReadFile(err).find("GamePlay"), std::string::npos);
}

TEST_F(HostileExitTest, AnUnusableDefaultFolderIsToldOnScreen) {
    std::ofstream(dir / "a-file") << "x";
    // Given without `--data-dir`, and so without Args, because the default folder is what is being
    // tested. Pointing XDG_DATA_HOME at a file makes that folder impossible to create.
    Game game({"--headless", "--control"}, err, {"XDG_DATA_HOME=" + (dir / "a-file").string()});
    game.Send(R"({"cmd":"get","path":"StoreNotice/Bar/Text","what":"text"})");
    const json answer = game.Answer();
    // The end of input is what ends control mode, so this comes after the answer has been read.
    game.CloseInput();
    EXPECT_EQ(game.Wait(), 0);
    // The default of false makes an answer without `ok` fail here, before `value` is read.
    ASSERT_EQ(answer.value("ok", false), true) << answer;
    EXPECT_EQ(answer["value"].get<std::string>().rfind("progress cannot be saved: ", 0), 0u) << answer;
    EXPECT_NE(ReadFile(err).find("progress cannot be saved: "), std::string::npos);
}

TEST_F(HostileExitTest, AReadOnlyFolderShowsTheSavedGameAndKeepsItUnchanged) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes through read-only permissions";
    SaveRecord();
    {
        rs::PreferenceStore store;
        store.Open(dir / "data" / "prefs.sqlite");
        // Added beside the record in a store that closes with this block, before the folder loses
        // its write permission.
        store.SetInt("TotalCoins", 1234);
    }
    // The execute bit stays, as without it the files inside could not be reached at all.
    fs::permissions(dir / "data", fs::perms::owner_read | fs::perms::owner_exec);
    Game game(Args({"--control"}), err);
    game.Send(R"({"cmd":"prefs_get","key":"TotalCoins"})");
    const json coins = game.Answer();
    game.Send(R"({"cmd":"prefs_set","key":"TotalCoins","value":1})");
    const json set = game.Answer();
    game.CloseInput();
    EXPECT_EQ(game.Wait(), 0);
    EXPECT_EQ(coins["value"], 1234) << "the saved game, not a fresh 500";
    // The command is answered, but the answer has to admit that the value did not reach the disk.
    EXPECT_EQ(set["saved"], false);
    EXPECT_NE(ReadFile(err).find("changes will not be kept"), std::string::npos);
    // TearDown restores `dir` itself and not the folders below it, so `data` gets its permissions
    // back here, before Record opens the store and the scratch folder is removed.
    fs::permissions(dir / "data", fs::perms::owner_all);
    ExpectRecordKept(Record());
}

}  // namespace
