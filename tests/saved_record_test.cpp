/*
 * Checks how the game's record goes to and from the preference store as JSON text under the key
 * GameData. ToJson produces the text, the manager's SaveData or a quit writes it, and a manager
 * reads it back during the first frame stepped after its creation. The tests therefore store their
 * text before creating the manager, and change fields of the built record between creation and
 * that frame, so that a restored value can be told from an untouched one. Text that cannot be used
 * leaves the built record alone.
 */
#include "core/PersistentDataManager.h"
#include "engine_test_support.h"
#include "log_expectations_support.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

using rs::testing::EngineTest;

// The whole text is compared, so adding, renaming or reordering a field of the record means
// changing this literal too. Strings that were not set are written as null, not as empty strings.
const char* kBuiltRecord =
    "{\"levelCompletedMode1\":0,\"PlayerSelected\":0,\"levelCompleted\":0,\"Coins\":0,\"RemoveAds\":false,"
    "\"FirstTime\":false,\"FirstPriorityMainMenuToLevel\":null,\"SecondPriorityMainMenuToLevel\":null,"
    "\"FirstPriorityLevelToLoading\":null,\"SecondPriorityLevelToLoading\":null,\"FirstPriorityPause\":null,"
    "\"SecondPriorityPause\":null,\"FirstPriorityLevelComplete\":null,\"SecondPriorityLevelComplete\":null,"
    "\"FirstPriorityLevelFail\":null,\"SecondPriorityLevelFail\":null,\"FirstPriorityGamePlayToMainMenu\":null,"
    "\"SecondPriorityGamePlayToMainMenu\":null,\"FirstPriorityBanner\":null,\"SecondPriorityBanner\":null,"
    "\"FirstPriorityRewarded\":null,\"SecondPriorityRewarded\":null,\"PlayButtonInstertial\":false,"
    "\"LevelButtonInstertitial\":false,\"LevelCompleteInstertial\":false,\"LevelFailInstertial\":false,"
    "\"PauseButtonInstertial\":false,\"MenuButtonInstertial\":false,\"GamePlayBanner\":false,\"OtherBanner\":false,"
    "\"RewardedVideoServer\":false,\"FirstLoadingScreenNativeAd\":false,\"MainMenuScreenNativeAd\":false,"
    "\"CharacterSelectionScreenNativeAd\":false,\"SecondLoadingScreenNativeAd\":false,\"PausePanelNativeAd\":false,"
    "\"LevelCompletePanelNativeAd\":false,\"LevelFailPanelNativeAd\":false,\"ExitPanelNativeAd\":false,"
    "\"name\":\"GameData\",\"hideFlags\":0}";

TEST(GameDataRecord, SerialisesAsOneCompactObjectInDeclarationOrder) {
    GameData data;
    EXPECT_EQ(data.ToJson(), kBuiltRecord);
    data.FirstPriorityBanner = "Admob";
    data.Coins = 120;
    const std::string text = data.ToJson();
    // The comma belongs to the search: without it, 1200 would match as well as 120.
    EXPECT_NE(text.find("\"Coins\":120,"), std::string::npos);
    EXPECT_NE(text.find("\"FirstPriorityBanner\":\"Admob\""), std::string::npos);
}

PersistentDataManager* MakeManager() {
    return GameObject::Create("PersistentDataManager")->AddComponent<PersistentDataManager>();
}

TEST(SavedRecord, RestoresOnlyItsThreeFields) {
    std::string stored;
    {
        // The block destroys the first engine before the second is built. What passes between the
        // runs is the text in stored, put back by hand below.
        rs::Engine run{rs::EngineOptions{}};
        PersistentDataManager* saver = MakeManager();
        saver->gameData->Coins = 120;
        // Saved but not restored: the 7 shows up in the logged text below, yet the loaded record
        // has 0.
        saver->gameData->levelCompletedMode1 = 7;
        saver->gameData->PlayerSelected = 2;
        LogCapture cap;
        saver->SaveData();
        EXPECT_EQ(cap.CountContaining(LogLevel::Info, "GameData saved to the preference store: {\"levelCompletedMode1\":7"), 1);
        stored = PlayerPrefs::GetString("GameData");
    }
    // A later run: a freshly built record, loaded from the store when the manager starts.
    rs::Engine next{rs::EngineOptions{}};
    PlayerPrefs::SetString("GameData", stored);
    PersistentDataManager* loader = MakeManager();
    // Loading happens in this frame, so the fields still hold their built values before it.
    next.StepFrames(1);
    EXPECT_EQ(loader->gameData->Coins, 120);
    EXPECT_EQ(loader->gameData->PlayerSelected, 2);
    EXPECT_EQ(loader->gameData->levelCompletedMode1, 0) << "not restored";
}

TEST(SavedRecord, UnreadableRecordLeavesTheBuiltOneUnchanged) {
    rs::testing::ExpectLogLine("The saved GameData could not be read (not a JSON object); keeping the record as built");
    rs::testing::ExpectLogLine("is not a whole number); keeping the record as built");
    const char* texts[] = {
        "",                                              // first run
        "{\"Coins\":120,\"PlayerSel",                    // truncated
        "not json at all",
        "[1,2,3]",                                       // JSON, but not a record
        "{\"Coins\":\"lots\",\"levelCompleted\":3}",     // wrong member type
        "{\"Coins\":1.2e77}",                            // beyond any integer (found by fuzzing)
        "{\"Coins\":3000000000}",                        // beyond int32
    };
    for (const char* text : texts) {
        rs::Engine e{rs::EngineOptions{}};
        // The empty text is not stored at all, so that case runs with the key absent.
        if (*text) PlayerPrefs::SetString("GameData", text);
        PersistentDataManager* m = MakeManager();
        // Neither 55 nor 4 is a built value or appears in the texts, so a reset or a half-applied
        // load would show. The text with "lots" carries a valid levelCompleted of 3, and even that
        // must not be taken.
        m->gameData->Coins = 55;
        m->gameData->levelCompleted = 4;
        LogCapture cap;
        e.StepFrames(1);
        EXPECT_EQ(m->gameData->Coins, 55) << text;
        EXPECT_EQ(m->gameData->levelCompleted, 4) << text;
        // Unreadable text ends in the same first-run message as having no record.
        EXPECT_EQ(cap.Count(LogLevel::Info, "Game is played first time. No GameData found."), 1) << text;
    }
}

TEST_F(EngineTest, MissingMembersCountAsZeroAndUnknownOnesAreIgnored) {
    PlayerPrefs::SetString("GameData", "{\"Coins\":9,\"Gems\":4}");
    PersistentDataManager* m = MakeManager();
    // A readable record overwrites this 4 with 0 because the member is missing from it, unlike an
    // unreadable one, which would leave the 4.
    m->gameData->levelCompleted = 4;
    engine.StepFrames(1);
    EXPECT_EQ(m->gameData->Coins, 9);
    EXPECT_EQ(m->gameData->levelCompleted, 0);
}

TEST_F(EngineTest, QuitSavesTheRecordAndASecondManagerRemovesItself) {
    PersistentDataManager* m = MakeManager();
    // Held through a Ref so that it can be tested after the object is gone: it reads as false once
    // the second manager has removed its object.
    Ref<GameObject> second(GameObject::Create("Copy"));
    second->AddComponent<PersistentDataManager>();
    engine.StepFrames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(PersistentDataManager::instance.get(), m);
    m->gameData->Coins = 31;
    // SaveData is not called here, so the text found below was written by quitting.
    engine.QuitNow();
    EXPECT_NE(PlayerPrefs::GetString("GameData").find("\"Coins\":31"), std::string::npos);
}

}  // namespace
