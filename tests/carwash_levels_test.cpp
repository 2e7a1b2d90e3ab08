/*
 * Exercises the car wash level mode on small scenes built by hand: gun locks and purchases, the
 * result screen, level selection, the hint flash and the level set-up. The fixture takes one
 * GameData record from the PersistentDataManager and hands it to each screen, so coins and wins
 * changed by one piece are visible to the others and to the test. Fields are wired first and a
 * frame is stepped afterwards, so components start with their references in place. Gun unlocks and
 * the stored record go through PlayerPrefs, and one test carries that record from one engine to a
 * second to see what survives a run.
 */
#include <set>

#include "carwash/EyeCheck.h"
#include "carwash/GamePlayHandler.h"
#include "carwash/LevelHandler.h"
#include "carwash/PlayerInfo.h"
#include "carwash/UIManager.h"
#include "carwash/VehicleLockController.h"
#include "carwash/VehicleSelection.h"
#include "core/GameManager.h"
#include "core/PersistentDataManager.h"
#include "engine_test_support.h"
#include "log_expectations_support.h"
#include "platform/anim/Animator.h"
#include "platform/paint/ChangeCounterText.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"

namespace {

// The level mode's pieces on their own: a game manager, the saved record, a result screen.
class LevelMode : public rs::testing::EngineTest {
protected:
    // Members are initialised in the order they are declared, after the base class: the engine
    // must exist before objects are created, and saved before data can take its record.
    GameManager* manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
    PersistentDataManager* saved = GameObject::Create("PersistentDataManager")->AddComponent<PersistentDataManager>();
    std::shared_ptr<GameData> data = saved->gameData;

    // The 0.02 s step is the time unit of the fill and hint tests, whose expected values are
    // worked out from it.
    void Frame() { engine.StepFrames(1, 0.02); }

    // With the default single reward the payout is certain; pass several to test the choice
    // between them. The panel starts hidden, so finding it active later proves that a win opened
    // it.
    UIManager* ResultScreen(std::vector<int> rewards = {50}) {
        auto* screen = GameObject::Create("UIManager")->AddComponent<UIManager>();
        screen->Gdata = data;
        screen->WinningRewards = std::move(rewards);
        screen->CompletePanal = GameObject::Create("CompletePanal");
        GameObject::Create("Next", screen->CompletePanal.get());
        screen->CompletePanal->SetActive(false);
        screen->lvelCompleteCoins = GameObject::Create("Coins")->AddComponent<rs::Text>();
        return screen;
    }

    // A gun entry: its lock, its buy button and its (animated) play button.
    VehicleLockController* Gun(const std::string& prefix, int number, int id, int price) {
        // number and id are separate arguments so that a test can set them apart, as with number 0
        // and id 1.
        GameObject* gun = GameObject::Create(prefix + std::to_string(number));
        auto* lock = gun->AddComponent<VehicleLockController>();
        lock->prefix = prefix;
        lock->vehicleNumer = number;
        lock->id = id;
        lock->price = price;
        lock->gData = data;
        lock->purchaseButton = GameObject::Create("Buy", gun);
        lock->ItemPriceText = GameObject::Create("Price", gun)->AddComponent<rs::Text>();
        lock->PlayButton = GameObject::Create("Play", gun);
        // Playable reads both the Button and the Animator, so a gun built without either could not
        // be checked.
        lock->PlayButton->AddComponent<rs::Button>();
        lock->PlayButton->AddComponent<rs::Animator>();
        return lock;
    }
    // Three signs must agree: the play button reacts, its animator runs and the buy button is
    // hidden. A false result therefore says only that at least one of them is off.
    static bool Playable(const VehicleLockController& gun) {
        return gun.PlayButton->GetComponent<rs::Button>()->interactable && gun.PlayButton->GetComponent<rs::Animator>()->enabled() &&
               !gun.purchaseButton->activeSelf();
    }
};

TEST_F(LevelMode, FreshInstallUnlocksGunZeroOfEveryPrefixOnly) {
    // The last two differ only in id, and the second gun has neither number nor id at 0. The free
    // ones carry a price as well, so it is not the price that opens them.
    VehicleLockController* guns[] = {Gun("Gun", 0, 0, 100), Gun("Gun", 1, 1, 250), Gun("Car", 0, 0, 300), Gun("Car", 0, 1, 300)};
    Frame();
    // The test writes neither key; the 1 is stored during the frame above.
    EXPECT_EQ(PlayerPrefs::GetInt("0Gun0"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("0Car0"), 1);
    EXPECT_TRUE(Playable(*guns[0]));
    EXPECT_TRUE(Playable(*guns[2]));
    EXPECT_FALSE(guns[0]->islocked);
    // Same number or same id is not enough: both must be 0.
    EXPECT_FALSE(Playable(*guns[1]));
    EXPECT_FALSE(Playable(*guns[3]));
    EXPECT_EQ(guns[3]->ItemPriceText->text, "BUY 300");
}

TEST_F(LevelMode, UnlockNeedsExactlyOneUnderTheKey) {
    EXPECT_EQ(VehicleLockController::Key(2, "Gun", 2), "2Gun2");
    VehicleLockController* gun = Gun("Gun", 2, 2, 10);
    // Stored before the first frame, so it is there when the lock looks. A check for anything but
    // zero would wrongly open the gun on this 2.
    PlayerPrefs::SetInt("2Gun2", 2);
    Frame();
    EXPECT_FALSE(Playable(*gun));
}

// The gun screen over two guns: the free one and one at 250.
class GunScreen : public LevelMode {
protected:
    // These exist before SetUp runs, which only has to wire them together.
    VehicleSelection* screen = GameObject::Create("VehicleSelection")->AddComponent<VehicleSelection>();
    VehicleLockController* free = Gun("Gun", 0, 0, 0);
    VehicleLockController* dear = Gun("Gun", 1, 1, 250);
    void SetUp() override {
        screen->gData = data;
        // The position in this list is the index that GunSelectionButtonPressed takes: 0 is the
        // free gun, 1 the one at 250.
        screen->vehicles = {&free->gameObject(), &dear->gameObject()};
        screen->areYouSureScreen = GameObject::Create("AreYouSure");
        screen->notEnoughCoinsScreen = GameObject::Create("NotEnoughCoins");
        screen->areYouSureScreen->SetActive(false);
        screen->notEnoughCoinsScreen->SetActive(false);
        screen->coinsText = GameObject::Create("CoinsText")->AddComponent<rs::Text>();
        // The loop walks over the addresses of the four members, so each one receives a bar of its
        // own.
        for (auto* bar : {&screen->Accuracy, &screen->Strength, &screen->Pressure, &screen->Size})
            *bar = GameObject::Create("Bar")->AddComponent<rs::FillImage>();
        // Four different values, so a bar filled from the wrong field would show.
        dear->AccuracyValue = 0.9f;
        dear->Strength = 0.8f;
        dear->Pressure = 0.7f;
        dear->Size = 0.6f;
        Frame();
    }
};

TEST_F(GunScreen, BuyingAt250WithExactly250LeavesNothingAndUnlocksAtOnce) {
    // Results of the frame in SetUp: the screen has started, with the free gun on show and the
    // other hidden.
    EXPECT_EQ(PlayerPrefs::GetInt("First"), 1);
    EXPECT_TRUE(free->gameObject().activeSelf());
    EXPECT_FALSE(dear->gameObject().activeSelf());
    // The boundary case: a balance equal to the price is enough, and 250 - 250 leaves 0.
    data->Coins = 250;
    screen->GunSelectionButtonPressed(1);
    EXPECT_EQ(dear->ItemPriceText->text, "BUY 250");
    EXPECT_FALSE(Playable(*dear));
    EXPECT_FLOAT_EQ(screen->Accuracy->fillAmount, 0.9f);
    EXPECT_FLOAT_EQ(screen->Size->fillAmount, 0.6f);
    // This opens the question; the purchase itself waits for YesPressed.
    screen->PurchaseVehicle();
    ASSERT_TRUE(screen->areYouSureScreen->activeSelf());
    EXPECT_FALSE(screen->notEnoughCoinsScreen->activeSelf());
    screen->YesPressed();
    EXPECT_EQ(data->Coins, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("1Gun1"), 1);
    // No frame has run since YesPressed, so the lock must be redrawn within that call.
    EXPECT_TRUE(Playable(*dear));
    EXPECT_FALSE(screen->areYouSureScreen->activeSelf());
    EXPECT_EQ(screen->coinsText->text, "0");
    // Saved with the purchase, not only at quit.
    EXPECT_EQ(GameData::ParseRestored(PlayerPrefs::GetString("GameData"))->Coins, 0);
    screen->PlayButtonPressed();
    EXPECT_EQ(data->PlayerSelected, 1);
}

TEST_F(GunScreen, OneCoinShortIsRefusedAndTheBalanceKept) {
    // One below the price, the largest balance that must still be refused.
    data->Coins = 249;
    screen->GunSelectionButtonPressed(1);
    screen->PurchaseVehicle();
    EXPECT_TRUE(screen->notEnoughCoinsScreen->activeSelf());
    EXPECT_FALSE(screen->areYouSureScreen->activeSelf());
    screen->OkPressed();
    EXPECT_FALSE(screen->notEnoughCoinsScreen->activeSelf());
    EXPECT_EQ(data->Coins, 249);
    // Compared with 1 and not with 0, because 1 is the one value that counts as unlocked.
    EXPECT_NE(PlayerPrefs::GetInt("1Gun1"), 1);
    // A stale confirmation cannot overdraw either.
    screen->YesPressed();
    EXPECT_EQ(data->Coins, 249);
    EXPECT_FALSE(Playable(*dear));
}

TEST_F(LevelMode, EveryWinButTheLastUnlocksOneLevelAndPaysAReward) {
    UIManager* screen = ResultScreen({50, 100});
    Frame();
    manager->LevelSelected = 3;
    std::set<int> seen;
    for (int win = 0; win < 2; ++win) {
        const int before = data->Coins;
        // A new capture for each win, so the count of 1 covers that win's message alone. The
        // number at its end is the running total of wins: 1, then 2.
        LogCapture cap;
        screen->WinnigPanalActivate();
        // The reward is picked from the list, so it is worked out from the balance and then
        // compared with the text shown.
        const int reward = data->Coins - before;
        EXPECT_TRUE(reward == 50 || reward == 100) << reward;
        EXPECT_EQ(screen->lvelCompleteCoins->text, std::to_string(reward));
        EXPECT_EQ(cap.CountContaining(LogLevel::Info, "Level complete mode 1 " + std::to_string(win + 1)), 1);
        seen.insert(reward);
    }
    EXPECT_EQ(data->levelCompleted, 2) << "replaying level 3 still unlocks a level per win";
    EXPECT_TRUE(screen->CompletePanal->activeSelf());
    EXPECT_TRUE(screen->CompletePanal->FindChild("Next")->activeSelf());
    // Two wins may pay the same amount, so more follow until both rewards have turned up, 40 at
    // most.
    for (int win = 0; win < 40 && seen.size() < 2; ++win) {
        screen->WinnigPanalActivate();
        seen.insert(screen->LastReward());
    }
    EXPECT_EQ(seen, (std::set<int>{50, 100}));

    manager->LevelSelected = UIManager::LastLevel;
    // Taken afresh because the extra wins above raised the count as well.
    const int won = data->levelCompleted;
    screen->WinnigPanalActivate();
    EXPECT_EQ(data->levelCompleted, won);
    // There is no level after the last one, so the button leading on is hidden.
    EXPECT_FALSE(screen->CompletePanal->FindChild("Next")->activeSelf());
}

TEST_F(LevelMode, AlmostCleanedShowsDone) {
    UIManager* screen = ResultScreen();
    screen->DoneButton = GameObject::Create("DoneButton");
    screen->DoneButton->SetActive(false);
    screen->AlmostCleaned();
    EXPECT_TRUE(screen->DoneButton->activeSelf());
}

// Uses no fixture because it needs two engines, one after the other, as two runs of the game would
// have.
TEST(LevelModeRecord, CoinsOfAWinComeBackNextRunWhileLevelCompletedMode1DoesNot) {
    // Declared outside the block so that the text outlives the first engine.
    std::string stored;
    {
        rs::Engine run{rs::EngineOptions{}};
        auto* saved = GameObject::Create("PersistentDataManager")->AddComponent<PersistentDataManager>();
        auto* screen = GameObject::Create("UIManager")->AddComponent<UIManager>();
        screen->Gdata = saved->gameData;
        screen->WinningRewards = {120};
        run.StepFrames(1);
        // Set before the win, whose save would otherwise have no chance to include it; the 0 in
        // the second run then shows that the field is left out of the stored record.
        saved->gameData->levelCompletedMode1 = 9;
        screen->WinnigPanalActivate();
        stored = PlayerPrefs::GetString("GameData");
    }
    rs::Engine next{rs::EngineOptions{}};
    // Put back before the manager is created, so the record is there when it loads.
    PlayerPrefs::SetString("GameData", stored);
    auto* loaded = GameObject::Create("PersistentDataManager")->AddComponent<PersistentDataManager>();
    next.StepFrames(1);
    EXPECT_EQ(loaded->gameData->Coins, 120);
    EXPECT_EQ(loaded->gameData->levelCompleted, 1);
    EXPECT_EQ(loaded->gameData->levelCompletedMode1, 0);
}

TEST_F(LevelMode, LevelScreenUncoversWonLevelsAndFillsTheChosenHighlight) {
    auto* levels = GameObject::Create("LevelHandler")->AddComponent<LevelHandler>();
    levels->Gdata = data;
    // Uncovering must stop at the end of the list: three covers for 99 wins.
    data->levelCompleted = 99;  // more wins than covers
    for (int i = 0; i < 3; ++i) {
        levels->leveUnlockMode1.emplace_back(GameObject::Create("Lock"));
        levels->Hovers.emplace_back(GameObject::Create("Hover")->AddComponent<rs::FillImage>());
        levels->LevelInfo.push_back("Level " + std::to_string(i + 1));
    }
    levels->InfoText = GameObject::Create("Info")->AddComponent<rs::Text>();
    // The first level is open from the start, so its cover is already off.
    levels->leveUnlockMode1[0]->SetActive(false);
    Frame();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(levels->Unlocked(i)) << i;

    // A leftover fill on another entry, which the next choice has to clear.
    levels->Hovers[1]->fillAmount = 0.7f;
    // Indices count from 0 while the captions count from 1, so 2 shows "Level 3".
    levels->ChangeSceneAndLevel(2);
    EXPECT_EQ(manager->LevelSelected, 2);
    EXPECT_EQ(levels->InfoText->text, "Level 3");
    EXPECT_FLOAT_EQ(levels->Hovers[1]->fillAmount, 0.0f);
    // Steps of 0.05 every 0.02 s: 0, 0.05, 0.10, ... and full on the 21st step.
    rs::FillImage& fill = *levels->Hovers[2];
    // No frame has run since the choice, so the fill still stands at its starting value.
    EXPECT_FLOAT_EQ(fill.fillAmount, 0.0f);
    // The nineteenth frame reaches 0.95; the tolerance absorbs the rounding of repeated float
    // additions.
    for (int step = 1; step <= 19; ++step) {
        Frame();
        EXPECT_NEAR(fill.fillAmount, 0.05f * static_cast<float>(step), 1e-4f) << step;
    }
    // The twentieth frame adds the last 0.05, and the frames after it must not push the fill
    // beyond 1.
    Frame();
    EXPECT_FLOAT_EQ(fill.fillAmount, 1.0f);
    for (int k = 0; k < 5; ++k) Frame();
    EXPECT_FLOAT_EQ(fill.fillAmount, 1.0f);

    // Choosing again mid-fill restarts from 0 and leaves only the new entry highlighted.
    levels->ChangeSceneAndLevel(0);
    // Five frames leave entry 0 about a quarter full when the choice changes.
    for (int k = 0; k < 5; ++k) Frame();
    levels->ChangeSceneAndLevel(1);
    // Thirty frames are more than the twenty a fill needs, so an old fill still running would show
    // on entry 0.
    for (int k = 0; k < 30; ++k) Frame();
    EXPECT_FLOAT_EQ(levels->Hovers[0]->fillAmount, 0.0f);
    EXPECT_FLOAT_EQ(levels->Hovers[1]->fillAmount, 1.0f);
}

TEST_F(LevelMode, LevelScreenKeepsCoversOfLevelsNotYetWon) {
    auto* levels = GameObject::Create("LevelHandler")->AddComponent<LevelHandler>();
    levels->Gdata = data;
    // One win lifts one further cover: index 0 was open already, index 1 opens, index 2 stays
    // covered.
    data->levelCompleted = 1;
    for (int i = 0; i < 3; ++i) levels->leveUnlockMode1.emplace_back(GameObject::Create("Lock"));
    levels->leveUnlockMode1[0]->SetActive(false);
    Frame();
    EXPECT_TRUE(levels->Unlocked(1));
    EXPECT_FALSE(levels->Unlocked(2));
}

TEST_F(LevelMode, HintFlashesYellowThenCyanThenHoldsItsOwnGlowForTwoSeconds) {
    auto* part = GameObject::Create("Bonnet")->AddComponent<rs::MeshRenderer>();
    const glm::vec4 own{0.1f, 0.2f, 0.3f, 1.0f};
    part->GetMaterial().SetColor("Emission", own);
    auto* hint = GameObject::Create("EyeCheck")->AddComponent<EyeCheck>();
    manager->LevelSelected = 1;
    // The selected level is the index into this list. Entry 0 is empty, so taking the wrong one
    // would leave the part unlit.
    hint->models = {EyeCheckData{}, EyeCheckData{{&part->gameObject()}, {}, 0}};
    Frame();
    // Reads the material anew at each call, so every check sees the current colour.
    const auto glow = [&] { return part->GetMaterial().GetColor("Emission"); };
    hint->EyeCheck1();
    // Yellow is set within the call itself, before a frame has passed.
    EXPECT_EQ(glow(), EyeCheck::Yellow);
    // Each change lands within a frame (0.02 s) of its time.
    engine.AdvanceSeconds(0.18, 0.02);
    EXPECT_EQ(glow(), EyeCheck::Yellow);
    engine.AdvanceSeconds(0.06, 0.02);  // 0.24 s
    EXPECT_EQ(glow(), EyeCheck::Cyan);
    engine.AdvanceSeconds(0.42, 0.02);  // 0.66 s
    EXPECT_EQ(glow(), EyeCheck::Cyan);
    engine.AdvanceSeconds(0.08, 0.02);  // 0.74 s
    EXPECT_EQ(glow(), own);
    // The part already has its own glow back, but the hint counts as running until the hold is
    // over.
    EXPECT_EQ(hint->Flashing(), 1) << "holds before it ends";
    engine.AdvanceSeconds(1.9, 0.02);  // 2.64 s
    EXPECT_EQ(hint->Flashing(), 1);
    engine.AdvanceSeconds(0.16, 0.02);  // 2.8 s: three waits, each up to a frame late
    EXPECT_EQ(hint->Flashing(), 0);
    EXPECT_EQ(glow(), own);
}

// The level set-up places the chosen rig, counts the level's parts and plays the intro.
TEST_F(LevelMode, SetUpPlacesTheRigCountsThePartsAndHandsBackTheButtons) {
    auto* handler = GameObject::Create("GamePlayHandler")->AddComponent<GamePlayHandler>();
    UIManager* screen = ResultScreen();
    auto* text = GameObject::Create("changeCounter")->AddComponent<rs::ChangeCounterText>();
    handler->Gdata = data;
    GameObject* rig = GameObject::Create("Rig");
    auto* info = rig->AddComponent<PlayerInfo>();
    info->paintType = rig->AddComponent<rs::PaintSphere>();
    // Rig and scenery start inactive, so finding them active later is the work of the set-up.
    rig->SetActive(false);
    handler->Player = {rig};
    handler->GameCamera = GameObject::Create("GameCamera");
    handler->StartCutCam = GameObject::Create("StartCutCam");
    handler->CameraTimeline = GameObject::Create("CameraTimeline");
    // The move lasts 1.5 s, which sets the length of the intro; the checks at 1.4 s and 1.6 s lie
    // on either side of its end.
    handler->StartCutCam->AddComponent<rs::Animator>()->AddMove("Play", handler->StartCutCam->transform(), {0, 0, 1}, 1.5f);
    handler->StartCutCam->SetActive(false);
    handler->CameraTimeline->SetActive(false);
    screen->GamePlayButtons = {GameObject::Create("WashButton")};
    GameObject* scenery = GameObject::Create("Scenery");
    scenery->SetActive(false);
    GameObject* body = GameObject::Create("Body");
    body->AddComponent<rs::ChangeCounter>();
    // Sized before the reference below is taken, since a later resize could move the elements and
    // leave it dangling. LevelNum 4 is used directly as the index, and the other four entries stay
    // empty.
    handler->levelmode1.resize(5);
    LevelMode1& level = handler->levelmode1[4];
    level.PlayerPos.position = {1, 0, 2};
    level.Envoirment = {scenery};
    level.Objects_Counter = {body};
    level.AccuracyMultiple = 1.25f;
    level.CustomTexture = std::make_shared<rs::Bitmap>();
    handler->LevelNum = 4;
    Frame();

    // The coroutine runs up to its first wait inside this call, so the checks that follow need no
    // frame.
    handler->StartCoroutine(handler->Loading());
    EXPECT_FALSE(handler->GameCamera->activeSelf());
    EXPECT_FALSE(screen->GamePlayButtons[0]->activeSelf());
    EXPECT_TRUE(handler->StartCutCam->activeSelf());
    EXPECT_TRUE(scenery->activeSelf());
    EXPECT_TRUE(rig->activeSelf());
    EXPECT_EQ(rig->transform().position(), glm::vec3(1, 0, 2));
    // Asserted, not just expected, because the next line reads element 0.
    ASSERT_EQ(text->counters.size(), 1u);
    EXPECT_EQ(text->counters[0].get(), body->GetComponent<rs::ChangeCounter>());
    EXPECT_FLOAT_EQ(text->multiple, 1.25f);
    EXPECT_EQ(info->paintType->blendMode, rs::PaintBlendMode::ReplaceCustom);
    EXPECT_FLOAT_EQ(info->paintType->scale, 2.0f);
    engine.AdvanceSeconds(1.4, 0.02);
    EXPECT_FALSE(handler->GameCamera->activeSelf());
    engine.AdvanceSeconds(0.2, 0.02);
    EXPECT_TRUE(handler->GameCamera->activeSelf());
    EXPECT_FALSE(handler->StartCutCam->activeSelf());
    // The buttons come back together with the game camera, once the intro is over.
    EXPECT_TRUE(screen->GamePlayButtons[0]->activeSelf());

    // Undoes the scenery part of the set-up, hiding what the level had switched on.
    handler->DeActivatFunctionsCalling();
    EXPECT_FALSE(scenery->activeSelf());
}

}  // namespace
