/*
 * Checks the lifetime rules of the game's shared objects: found or created on demand, kept across
 * scene loads, limited to one copy. It also covers the delayed-call and bounds helpers. Each test
 * works in the fixture's engine, and some build a further engine to get an empty world in the
 * middle of a test. A LogCapture is opened right before the calls whose lines it counts, so its
 * position matters.
 */
#include "core/BehaviourExtensions.h"
#include "core/GameManager.h"
#include "core/PersistentSingleton.h"
#include "core/Singleton.h"
#include "core/TransformExtensions.h"
#include "engine_test_support.h"
#include "log_expectations_support.h"

// Stand-ins for the game's singletons; global, so their names read as the game's do.
class Jukebox : public Singleton<Jukebox> {};
class AdNetwork : public PersistentSingleton<AdNetwork> {};

namespace {

using rs::testing::EngineTest;

const char* kQuitWarning =
    "[Singleton] Instance 'Jukebox' already destroyed on application quit. Won't create again - returning null.";

TEST_F(EngineTest, SingletonCreatesOnceSurvivesLoadsAndStaysGoneAfterDestruction) {
    rs::testing::ExpectLogLine("already destroyed on application quit.");
    // An empty scene: whatever is still alive after loading it was carried over, not rebuilt.
    rs::SceneManager::Register("Other", [](rs::Scene&) {});
    LogCapture cap;
    Ref<Jukebox> first = Jukebox::Instance();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->gameObject().name, "(singleton) Jukebox");
    EXPECT_EQ(cap.CountContaining(LogLevel::Info, "[Singleton] An instance of Jukebox is needed in the scene, so '(singleton) Jukebox"), 1);

    LogCapture second;
    EXPECT_EQ(Jukebox::Instance(), first);
    EXPECT_TRUE(second.Empty()) << "a second lookup writes nothing";

    engine.scenes().Load("Other");
    // Load is a request, and the frame step carries it out before the check.
    engine.StepFrames(1);
    EXPECT_TRUE(first) << "the created object survives scene loads";

    Destroy(&first->gameObject());
    engine.StepFrames(1);
    LogCapture after;
    // Asking again after destruction must neither build a new object nor fall silent, hence two
    // calls and two warnings.
    EXPECT_FALSE(Jukebox::Instance());
    EXPECT_FALSE(Jukebox::Instance());
    EXPECT_EQ(after.Count(LogLevel::Warning, kQuitWarning), 2) << "the warning comes with every call";
}

TEST_F(EngineTest, SingletonUsesTheSceneCopyAndComplainsAboutTwo) {
    rs::testing::ExpectLogLine("[Singleton] Something went really wrong  - there should never be more than");
    GameObject::Create("Sound")->AddComponent<Jukebox>();
    LogCapture cap;
    EXPECT_EQ(Jukebox::Instance()->gameObject().name, "Sound");
    EXPECT_EQ(cap.Count(LogLevel::Info, "[Singleton] Using instance already created: Sound"), 1);

    // A second engine starts with no objects. Create takes no engine argument and now fills this
    // one, so "Sound" is not found next to "One" and "Two".
    rs::Engine fresh{rs::EngineOptions{}};
    GameObject::Create("One")->AddComponent<Jukebox>();
    GameObject::Create("Two")->AddComponent<Jukebox>();
    LogCapture two;
    // With two copies the one created first is still returned, along with the error.
    EXPECT_EQ(Jukebox::Instance()->gameObject().name, "One");
    EXPECT_EQ(two.Count(LogLevel::Error, "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the scene might fix it."), 1);
}

TEST_F(EngineTest, PersistentSingletonKeepsTheFirstAndDestroysLaterCopies) {
    auto* first = GameObject::Create("Ads")->AddComponent<AdNetwork>();
    // A Ref turns false once its object is destroyed, which a raw pointer could not show.
    Ref<GameObject> secondObject(GameObject::Create("Ads copy"));
    secondObject->AddComponent<AdNetwork>();
    engine.StepFrames(1);
    EXPECT_EQ(AdNetwork::Instance().get(), first);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(first->gameObject().scene(), &engine.scenes().persistentScene());
}

TEST_F(EngineTest, SecondGameManagerIsGoneByTheEndOfTheFrameAndTheSlotUnchanged) {
    auto* first = GameObject::Create("GameManager")->AddComponent<GameManager>();
    // The scene builder makes a new manager with each load, as a menu scene containing one would.
    rs::SceneManager::Register("MenuWithManager", [](rs::Scene&) { GameObject::Create("GameManager")->AddComponent<GameManager>(); });
    engine.scenes().Load("MenuWithManager");
    engine.StepFrames(1);
    EXPECT_EQ(GameManager::Instance.get(), first);
    EXPECT_EQ(engine.FindObjectsOfType<GameManager>().size(), 1u);
    first->Fail = 3;
    // The same rule through the manager's own scene change; it needs the surviving manager to
    // outlive the scene it leaves.
    first->ChangeScene("MenuWithManager");
    engine.StepFrames(2);
    EXPECT_EQ(GameManager::Instance.get(), first);
    EXPECT_EQ(engine.FindObjectsOfType<GameManager>().size(), 1u);
}

// Has no behaviour of its own; it merely gives the delayed call an owner that can be deactivated.
struct Host : Component {};

TEST_F(EngineTest, CallWithDelayWaitsScaledGameTimeAndBelongsToItsHost) {
    struct Case {
        const char* what;
        float delay;
        float timeScale;
        double realSeconds;  // real time stepped before checking
        bool deactivateHost;
        bool expectCalled;
    };
    // At scale 0.001, 8 game seconds take 8 / 0.001 = 8000 real ones: after 7900 only 7.9 have
    // passed, after 8000.5 slightly more than 8.
    const Case cases[] = {
        {"zero delay runs in a later frame", 0.0f, 1.0f, 1.0 / 60.0, false, true},
        {"8 s at scale 1", 8.0f, 1.0f, 8.1, false, true},
        {"8 s at scale 0.001 is not over after 7,900 s", 8.0f, 0.001f, 7900.0, false, false},
        {"8 s at scale 0.001 lasts 8,000 s", 8.0f, 0.001f, 8000.5, false, true},
        {"scale 0 never ends", 1.0f, 0.0f, 100.0, false, false},
        {"deactivated host drops the action", 1.0f, 1.0f, 2.0, true, false},
    };
    for (const Case& c : cases) {
        // A fresh engine per case keeps one time scale or pending call from reaching the next.
        rs::Engine e{rs::EngineOptions{}};
        auto* host = GameObject::Create("Host")->AddComponent<Host>();
        e.time().timeScale = c.timeScale;
        int calls = 0;
        BehaviourExtensions::CallWithDelay(*host, [&calls] { ++calls; }, c.delay);
        EXPECT_EQ(calls, 0) << c.what << ": never inside the call";
        if (c.deactivateHost) host->gameObject().SetActive(false);
        // Long waits use coarse steps: 7900 s is 31,600 frames at 0.25 s but 474,000 at 1/60 s.
        e.AdvanceSeconds(c.realSeconds, c.realSeconds > 100 ? 0.25 : 1.0 / 60.0);
        // Reactivated before the last frame, so a call that was paused rather than dropped would
        // get its chance to run and be caught.
        if (c.deactivateHost) host->gameObject().SetActive(true);
        e.StepFrames(1, 1e-6);
        EXPECT_EQ(calls, c.expectCalled ? 1 : 0) << c.what;
    }
}

struct FakeRenderer : Component, rs::RendererBounds {
    rs::Bounds box;
    rs::Bounds worldBounds() const override { return box; }
};

TEST_F(EngineTest, EncapsulateBoundsAlwaysStretchesToTheOrigin) {
    GameObject* root = GameObject::Create("Far");
    EXPECT_EQ(TransformExtensions::EncapsulateBounds(*root).size(), glm::vec3(0.0f));
    auto* r = GameObject::Create("Mesh", root)->AddComponent<FakeRenderer>();
    r->box = rs::Bounds::FromMinMax({100, 100, 100}, {102, 104, 106});
    auto* hidden = GameObject::Create("Hidden", root)->AddComponent<FakeRenderer>();
    // If the inactive child counted, the minimum x would be -500.
    hidden->box = rs::Bounds::FromMinMax({-500, 0, 0}, {-499, 1, 1});
    hidden->gameObject().SetActive(false);
    const rs::Bounds b = TransformExtensions::EncapsulateBounds(*root);
    // The only visible box starts at 100, yet the minimum is 0, because the result grows from an
    // empty box at the origin.
    EXPECT_EQ(b.min(), glm::vec3(0.0f));
    EXPECT_EQ(b.max(), glm::vec3(102, 104, 106));
}

}  // namespace
