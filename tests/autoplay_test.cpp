// The player bot run through the real executable, as CI and the crash campaign run it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "prefs_dir_support.h"

namespace {

namespace fs = std::filesystem;

int RunGame(const std::string& args) {
    const std::string command = std::string(ROADSIDE_BINARY) + " " + args + " >/dev/null 2>&1";
    return std::system(command.c_str());
}

class AutoplayTest : public ::testing::Test {
protected:
    rs::test::TestDir scratch;
    const fs::path& dir = scratch.path();
};

TEST_F(AutoplayTest, TenMinutesServeCarsAndTheLedgerAddsUp) {
    const fs::path acks = dir / "acks.txt";
    ASSERT_EQ(RunGame("--headless --autoplay --minutes 10 --seed 7 --data-dir " + dir.string() + " --acks " + acks.string()), 0);
    std::ifstream in(dir / "autoplay-ledger.json");
    ASSERT_TRUE(in) << "no ledger beside the saved game";
    const nlohmann::json ledger = nlohmann::json::parse(in);
    EXPECT_NEAR(ledger["simulatedMinutes"].get<double>(), 10.0, 0.1);
    EXPECT_GE(ledger["cars"]["served"].get<int>(), 1);
    EXPECT_GT(ledger["coins"]["in"]["fuel sales"].get<long long>(), 0);
    EXPECT_GT(ledger["xp"].get<int>(), 0);

    // Recomputed here rather than trusted: every movement by source, from the start to the end.
    long long sum = ledger["coins"]["start"].get<long long>();
    for (const auto& [source, coins] : ledger["coins"]["in"].items()) sum += coins.get<long long>();
    for (const auto& [source, coins] : ledger["coins"]["out"].items()) sum -= coins.get<long long>();
    EXPECT_EQ(sum, ledger["coins"]["end"].get<long long>());
    EXPECT_TRUE(ledger["coins"]["consistent"].get<bool>());

    // The last acknowledged coins are the ledger's closing figure.
    std::ifstream lines(acks);
    std::map<std::string, long long> last;
    std::string key;
    long long value = 0;
    while (lines >> key >> value) last[key] = value;
    EXPECT_EQ(last["TotalCoins"], ledger["coins"]["end"].get<long long>());
    EXPECT_GT(last["AutopilotTick"], 0);
}

TEST_F(AutoplayTest, RefusesToShareTheGameWithTheControlProtocol) {
    EXPECT_EQ(WEXITSTATUS(RunGame("--headless --autoplay --control --data-dir " + dir.string())), 2);
    EXPECT_EQ(WEXITSTATUS(RunGame("--headless --autoplay --minutes -1 --data-dir " + dir.string())), 2);
}

}  // namespace
