// The player bot run through the real executable, as CI and the crash campaign run it, and
// in-process on the real GamePlay scene where a run needs a prepared saved game.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "forecourt_support.h"
#include "misc/Autopilot.h"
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
    // The mart's whole loop: customers sold to and refused, what they asked for ordered in.
    EXPECT_GE(ledger["customers"]["served"].get<int>(), 1);
    EXPECT_GE(ledger["customers"]["refused"].get<int>(), 1);
    EXPECT_GE(ledger["stock"]["orders"].get<int>(), 1);
    EXPECT_GT(ledger["coins"]["in"]["mart sales"].get<long long>(), 0);
    EXPECT_GT(ledger["coins"]["out"]["stock orders"].get<long long>(), 0);
    EXPECT_GE(ledger["rewardedVideos"].get<int>(), 1);
    EXPECT_GT(ledger["coins"]["in"]["rewarded videos"].get<long long>(), 0);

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

// A saved game part-way on: enough coins for the car wash, and XP just short of level 1.
class AutopilotInGame : public forecourt_test::ForecourtTest {
protected:
    void Prefs() override {
        rs::PlayerPrefs::SetInt("ShowTutorial", 1);
        rs::PlayerPrefs::SetInt("TotalCoins", 6000);
        rs::PlayerPrefs::SetInt("XP", 48);
    }
};

TEST_F(AutopilotInGame, BuysAndRunsTheCarWashAndEveryCoinIsBookedToItsSource) {
    Autopilot bot(engine);
    bot.Run(8 * 60.0);
    const Autopilot::Ledger& l = bot.ledger();
    EXPECT_TRUE(l.carWashBought);
    EXPECT_EQ(rs::PlayerPrefs::GetInt("CarWashOpened"), 1);
    ASSERT_GE(l.washes, 1) << "no car washed in the bay";
    int graded = 0;
    for (const auto& [grade, n] : l.washGrades) graded += n;
    EXPECT_EQ(graded, l.washes);
    EXPECT_EQ(l.coinsOut.at("car wash business"), 5000);
    EXPECT_GE(l.coinsIn.at("car wash"), 50) << "a finished wash pays 50 coins at the least";

    // Every movement by source adds up to the change in the stored balance.
    long long sum = l.startCoins;
    for (const auto& [source, coins] : l.coinsIn) sum += coins;
    for (const auto& [source, coins] : l.coinsOut) sum -= coins;
    EXPECT_EQ(l.startCoins, 6000);
    EXPECT_EQ(sum, rs::PlayerPrefs::GetInt("TotalCoins"));
    EXPECT_EQ(l.endCoins, rs::PlayerPrefs::GetInt("TotalCoins"));
    EXPECT_TRUE(l.consistent());

    // The level is the one the game reached, not a key nobody writes.
    EXPECT_GE(rs::PlayerPrefs::GetInt("Counter"), 1);
    EXPECT_EQ(l.level, rs::PlayerPrefs::GetInt("Counter"));
    EXPECT_EQ(bot.ledger().ToJson()["level"].get<int>(), rs::PlayerPrefs::GetInt("Counter"));
    EXPECT_EQ(l.xp, rs::PlayerPrefs::GetInt("XP"));
}

}  // namespace
