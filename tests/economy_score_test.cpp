/*
 * Drives coin, XP and level changes through a real station scene and checks each result in the
 * PlayerPrefs store, on the HUD labels and in the congratulations dialog. A test normally seeds
 * the store, opens the scene, calls ScoreManager and reads everything back. The store is the
 * authority: a change starts from the value stored at that moment, and the labels follow it.
 * Levels depend on the XP total landing inside a window, so the size of a gain matters as well as
 * the sum.
 */
#include "audio/SoundManager.h"
#include "economy_station_support.h"

namespace {

using rs::testing::StationTest;

// Label colour for a gain above zero; kRed is for zero or less. The tests compare with exact float
// equality, so the literals must match the game's own.
const glm::vec4 kYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

class ScoreTest : public StationTest {
protected:
    // The store is written before the scene opens, because the first label texts come from it:
    // Open(500, 46, 0) must show "500" and "46". The level is kept under the key "Counter".
    void Open(int coins, int xp, int level) {
        PlayerPrefs::SetInt("TotalCoins", coins);
        PlayerPrefs::SetInt("XP", xp);
        PlayerPrefs::SetInt("Counter", level);
        OpenStation();
    }
    // Dereferences the static instance, so call it only once the station is open.
    ScoreManager& score() { return *ScoreManager::instance; }
};

TEST_F(ScoreTest, FuellingPaymentReachesLevelOneAndTheLabelShowsTheTippedBalance) {
    Open(500, 46, 0);
    EXPECT_EQ(TextOf(ui().TotalCoins), "500");
    EXPECT_EQ(TextOf(ui().TotalXP), "46");

    // 500 + 60 + 5 = 565 coins, and 46 + 4 = 50 XP, the lowest total that gives level 1.
    score().ADD_Coins(60);
    score().ADD_XP(4);
    score().ADD_Tip(5);

    EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), 565);
    EXPECT_EQ(TextOf(ui().TotalCoins), "565") << "the balance shown is the one stored, tip included";
    // These labels carry the amount of the last change, not a total; only the tip gets a "+ "
    // prefix.
    EXPECT_EQ(TextOf(ui().ADD_Coins_Text), "60");
    EXPECT_EQ(TextOf(ui().ADD_Tip_Text), "+ 5");
    EXPECT_EQ(TextOf(ui().ADD_XP_Text), "4");
    EXPECT_EQ(ui().ADD_XP_Text->color, kYellow);
    EXPECT_EQ(TextOf(ui().TotalXP), "50");
    EXPECT_EQ(PlayerPrefs::GetInt("XP"), 50);
    EXPECT_EQ(PlayerPrefs::GetInt("Counter"), 1);
    EXPECT_TRUE(ui().congratulationsDialog->activeSelf());
}

TEST_F(ScoreTest, NonPositiveXpGainsShowRedAndTakeNothingButStillCheckTheLevel) {
    // 55 XP at level 0 sits inside level 1's window: only the check can raise it.
    Open(500, 55, 0);
    for (int gain : {-5, 0}) {
        SCOPED_TRACE(gain);
        // The first pass leaves level 1 and an open dialog behind. Without this reset the second
        // pass would succeed even if a zero gain skipped the level check.
        PlayerPrefs::SetInt("Counter", 0);
        ui().congratulationsDialog->SetActive(false);
        // A gain of -5 is displayed but not applied: the stored XP stays at 55 instead of dropping
        // to 50.
        score().ADD_XP(gain);
        EXPECT_EQ(TextOf(ui().ADD_XP_Text), std::to_string(gain));
        EXPECT_EQ(ui().ADD_XP_Text->color, kRed);
        EXPECT_EQ(PlayerPrefs::GetInt("XP"), 55);
        EXPECT_EQ(TextOf(ui().TotalXP), "55");
        EXPECT_EQ(PlayerPrefs::GetInt("Counter"), 1) << "the level check runs after every gain";
        EXPECT_TRUE(ui().congratulationsDialog->activeSelf());
    }
}

TEST_F(ScoreTest, PenaltyLargerThanTheXpLeavesZeroWithTheNegativeCue) {
    Open(500, 4, 0);
    // The capture has to exist before the penalty so that it sees the log line.
    rs::LogCapture log;
    score().Subtract_XP(6);
    // 4 - 6 is held at 0, while the penalty label still shows the full 6 that was asked for.
    EXPECT_EQ(PlayerPrefs::GetInt("XP"), 0);
    EXPECT_EQ(TextOf(ui().TotalXP), "0");
    EXPECT_EQ(TextOf(ui().Minus_XP_Text), "6");
    EXPECT_EQ(log.Count(rs::LogLevel::Info, "Subtract XP"), 1);
    ASSERT_TRUE(SoundManager::Instance()->negativeSound);
    EXPECT_TRUE(SoundManager::Instance()->negativeSound->isPlaying());
    EXPECT_EQ(SoundManager::Instance()->negativeSound->clip, AudioClipsSource::Instance->Negative);

    score().Subtract_XP(3);
    EXPECT_EQ(PlayerPrefs::GetInt("XP"), 0) << "never below 0";
}

// Level n rises only to n + 1, and only if the new total lies in that level's window. The rows pin
// 50 to 79 for level 1, and 300 in but 304 out for level 4.
TEST_F(ScoreTest, LevelsRiseOneStepAndOnlyFromInsideTheNextWindow) {
    struct Case {
        int level, xp, gain, levelAfter;
    } cases[] = {
        {0, 45, 4, 0},    // 49: not yet
        {0, 48, 2, 1},    // 50: the window's lower bound
        {0, 45, 35, 0},   // 80: level 1's window jumped over; lost for good
        {0, 78, 1, 1},    // 79: the upper bound
        {1, 79, 1, 2},    // 80
        {1, 126, 4, 1},   // 130 from level 1: past its window, no level
        {2, 120, 1, 3},   // 121
        {2, 196, 4, 3},   // 200
        {3, 300, 0, 4},   // 300: a zero gain still checks
        {3, 298, 6, 3},   // 304: above 300 nothing
        {4, 250, 6, 4},   // the last level stays
    };
    Open(500, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << ", " << c.xp << " + " << c.gain);
        PlayerPrefs::SetInt("Counter", c.level);
        PlayerPrefs::SetInt("XP", c.xp);
        // Closed before each row, so an open dialog can only come from this row's gain.
        ui().congratulationsDialog->SetActive(false);
        score().ADD_XP(c.gain);
        EXPECT_EQ(PlayerPrefs::GetInt("Counter"), c.levelAfter);
        EXPECT_EQ(ui().congratulationsDialog->activeSelf(), c.levelAfter != c.level);
    }
}

TEST_F(ScoreTest, LevelOneAt130XpStaysLevelOneForGood) {
    Open(500, 126, 1);
    score().ADD_XP(4);
    // 130 + 40 * 6 = 370. The climb passes 136 and 196, between totals that lift level 2 to 3, but
    // from level 1 only level 2's window counts.
    for (int k = 0; k < 40; ++k) score().ADD_XP(6);
    EXPECT_EQ(PlayerPrefs::GetInt("XP"), 370);
    EXPECT_EQ(PlayerPrefs::GetInt("Counter"), 1);
    EXPECT_FALSE(ui().congratulationsDialog->activeSelf());
}

TEST_F(ScoreTest, EveryChangeStartsFromTheStoredBalance) {
    Open(500, 10, 0);
    PlayerPrefs::SetInt("TotalCoins", 550);  // a rewarded video pays straight into the store
    // 550 + 20 = 570; a balance remembered from opening would give 520.
    score().ADD_Coins(20);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), 570);
    PlayerPrefs::SetInt("TotalCoins", 100);  // a purchase charged directly
    score().ADD_Tip(3);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), 103);
    PlayerPrefs::SetInt("XP", 30);
    score().Subtract_XP(2);
    EXPECT_EQ(PlayerPrefs::GetInt("XP"), 28);
}

TEST_F(ScoreTest, ChargesRefreshTheComputerLabelsAndMayGoNegative) {
    Open(40, 10, 0);
    InventoryManager& inventory = *InventoryManager::instance;
    // With no labels the loop at the end would check nothing and still pass.
    ASSERT_FALSE(inventory.coinsText.empty());
    score().Sub_Coins(75);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), -35) << "callers check the balance; the charge does not";
    EXPECT_EQ(TextOf(ui().ADD_Coins_Text), "75");
    EXPECT_EQ(TextOf(ui().TotalCoins), "-35");
    for (const auto& label : inventory.coinsText) EXPECT_EQ(TextOf(label), "-35");
}

TEST_F(ScoreTest, FirstRunStartsFromTheDefaultBalance) {
    // Opened without seeding, so the defaults apply.
    OpenStation();
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), 500) << "written when the computer is created";
    EXPECT_EQ(TextOf(ui().TotalCoins), "500");
    EXPECT_EQ(TextOf(ui().TotalXP), "0");
    InventoryManager& inventory = *InventoryManager::instance;
    PlayerPrefs::SetInt("TotalCoins", 480);
    inventory.UpdateCoins();
    EXPECT_EQ(TextOf(ui().TotalCoins), "480");
    EXPECT_EQ(TextOf(inventory.coinsText.front()), "480");
}

}  // namespace

namespace {

// Every stored counter stops at the ends of the int range instead of wrapping.
TEST_F(ScoreTest, CountersSaturateAtTheLimits) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // Level 4 is the last, so the huge XP row cannot raise it.
    Open(0, 0, 4);
    struct Case {
        const char* name;
        const char* key;
        int stored;
        // Run only after the row's stored value is written, hence a callable rather than a result.
        std::function<void()> change;
        int expected;
    };
    const Case cases[] = {
        {"payment near 2^31", "TotalCoins", kMax - 10, [&] { score().ADD_Coins(120); }, kMax},
        {"tip at the top", "TotalCoins", kMax, [&] { score().ADD_Tip(3); }, kMax},
        {"charge at the bottom", "TotalCoins", kMin + 5, [&] { score().Sub_Coins(75); }, kMin},
        {"XP near 2^31", "XP", kMax - 1, [&] { score().ADD_XP(10); }, kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::SetInt(c.key, c.stored);
        c.change();
        EXPECT_EQ(PlayerPrefs::GetInt(c.key), c.expected);
    }
}

}  // namespace
