/*
 * Checks work that spans frames: coroutines, delayed calls and scene loads. Runner's routines
 * write to the same journal as its Update and LateUpdate, which shows where in a frame they
 * resume. Time moves only when a test steps the engine, so waits can be checked on both sides of
 * their deadline. The scheduler's routine count shows whether finished or stopped routines were
 * really released.
 */
#include "engine_test_support.h"
#include "log_expectations_support.h"

namespace rs::testing {
namespace {

struct Runner : Component {
    // Must be set before the first frame, since Update writes through it unchecked.
    std::vector<std::string>* journal = nullptr;
    int ticks = 0;
    bool flag = false;
    void Update() override { journal->push_back("Update"); }
    void LateUpdate() override { journal->push_back("LateUpdate"); }
    Routine Sequence() {
        journal->push_back("start");
        co_await NextFrame{};
        journal->push_back("next frame");
        // Awaiting another routine holds this one until the child has run to its end.
        co_await Child();
        journal->push_back("after child");
        // The condition reads a member through this, so it may only be polled while the component
        // exists.
        co_await WaitUntil{[this] { return flag; }};
        journal->push_back("flag");
    }
    Routine Child() {
        co_await WaitForSeconds{0.05f};
        journal->push_back("child done");
    }
    // Never finishes by itself; it ends only when its owner is deactivated or destroyed.
    Routine Forever() {
        while (true) {
            co_await NextFrame{};
            ++ticks;
        }
    }
    Routine RealTime() {
        co_await WaitForSecondsRealtime{2.0f};
        journal->push_back("real");
    }
};

Runner* MakeRunner(std::vector<std::string>& journal) {
    auto* r = GameObject::Create("Runner")->AddComponent<Runner>();
    r->journal = &journal;
    return r;
}

TEST_F(EngineTest, RoutinesResumeAfterUpdateAndBeforeLateUpdate) {
    Runner* r = MakeRunner(journal);
    r->StartCoroutine(r->Sequence());
    EXPECT_EQ(journal, (std::vector<std::string>{"start"})) << "runs at once up to its first wait";
    engine.StepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "Update", "next frame", "LateUpdate"}));
    // The child's 0.05 s is about three frames of 1/60 s, so five are enough to get past it and
    // stop at the flag.
    engine.StepFrames(5);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "after child"), journal.end());
    EXPECT_EQ(std::find(journal.begin(), journal.end(), "flag"), journal.end());
    r->flag = true;
    engine.StepFrames(1);
    EXPECT_EQ(journal.back(), "LateUpdate");
    EXPECT_EQ(journal[journal.size() - 2], "flag");
    // A routine that runs to its end leaves the scheduler without being stopped.
    EXPECT_EQ(engine.scheduler().RoutineCount(), 0u);
}

TEST_F(EngineTest, DeactivationAndDestructionDestroyRoutineFrames) {
    Runner* r = MakeRunner(journal);
    r->StartCoroutine(r->Forever());
    engine.StepFrames(3);
    EXPECT_EQ(r->ticks, 3);
    r->gameObject().SetActive(false);
    // The count is zero straight after SetActive, with no frame stepped in between.
    EXPECT_EQ(engine.scheduler().RoutineCount(), 0u);
    r->gameObject().SetActive(true);
    engine.StepFrames(3);
    EXPECT_EQ(r->ticks, 3) << "a stopped routine does not come back with the object";

    r->StartCoroutine(r->Forever());
    // The second routine covers the other way out: the object is destroyed at the end of a frame,
    // and its routine goes with it.
    Destroy(&r->gameObject());
    engine.StepFrames(2);
    EXPECT_EQ(engine.scheduler().RoutineCount(), 0u);
}

TEST_F(EngineTest, RealtimeWaitIgnoresTimeScale) {
    Runner* r = MakeRunner(journal);
    // Game time stands still at scale 0, so only a wait on real time can finish. It is still
    // pending at 1.9 s and done by 2.1 s.
    engine.time().timeScale = 0.0f;
    r->StartCoroutine(r->RealTime());
    engine.AdvanceSeconds(1.9);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "real"), 0);
    engine.AdvanceSeconds(0.2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "real"), 1);
}

TEST_F(EngineTest, DelayedCallsRunInOrderAndCanBeCancelled) {
    struct Caller : Component {
        std::vector<std::string>* journal = nullptr;
        void A() { journal->push_back("A"); }
        void B() { journal->push_back("B"); }
        void Tick() { journal->push_back("tick"); }
    };
    auto* c = GameObject::Create("Caller")->AddComponent<Caller>();
    c->journal = &journal;
    // B is queued before A with the same delay, so the expected "B", "A" shows that ties run in
    // the order they were queued.
    c->Invoke(&Caller::B, 0.1f);
    c->Invoke(&Caller::A, 0.1f);
    c->InvokeRepeating(&Caller::Tick, 0.0f, 0.5f);
    EXPECT_TRUE(c->IsInvoking(&Caller::A));
    engine.AdvanceSeconds(0.2);
    // The first tick is due at once and the next at 0.5 s. Cancelling at 0.2 s therefore leaves
    // exactly one in the journal, even after two more seconds.
    c->CancelInvoke(&Caller::Tick);
    engine.AdvanceSeconds(2.0);
    EXPECT_EQ(journal, (std::vector<std::string>{"tick", "B", "A"}));
}

TEST_F(EngineTest, RoutineThatDeactivatesItsOwnObjectStopsCleanly) {
    struct SelfStopper : Component {
        int after = 0;
        Routine Run() {
            co_await NextFrame{};
            // Deactivation stops the routine that is running at this moment. It carries on to its
            // next wait and is never resumed, so the counter ends at 1, not 2.
            gameObject().SetActive(false);
            ++after;  // the frame is only destroyed once it has suspended
            co_await NextFrame{};
            ++after;
        }
    };
    auto* s = GameObject::Create("S")->AddComponent<SelfStopper>();
    s->StartCoroutine(s->Run());
    engine.StepFrames(3);
    EXPECT_EQ(s->after, 1);
}

TEST_F(EngineTest, LoadAsyncHoldsActivationUntilReleased) {
    SceneManager::Register("Held", [](Scene&) { GameObject::Create("HeldRoot"); });
    auto op = engine.scenes().LoadAsync("Held");
    // Set before any frame is stepped, so the load cannot activate the scene first.
    op->allowSceneActivation = false;
    engine.StepFrames(30);
    // A held load stays at 0.9 however many frames pass; the rest is the activation, which takes
    // one frame once it is allowed.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_NE(engine.scenes().activeScene().name(), "Held");
    op->allowSceneActivation = true;
    engine.StepFrames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(engine.scenes().activeScene().name(), "Held");
    EXPECT_NE(engine.scenes().activeScene().FindRoot("HeldRoot"), nullptr);
}

TEST_F(EngineTest, LoadReplacesScenesButKeepsSurvivorsAndAdditiveScenesAreListed) {
    rs::testing::ExpectLogLine("be loaded because it has not been added to the build");
    SceneManager::Register("First", [](Scene&) {
        GameObject::Create("Local");
        // Moves the object to the persistent scene, which is where it is looked up after the
        // replacement.
        DontDestroyOnLoad(*GameObject::Create("Survivor"));
    });
    SceneManager::Register("Second", [](Scene&) {});
    // LoadNow has the scene ready on return, so its roots can be fetched at once; Load below only
    // takes effect at the end of the frame.
    ASSERT_TRUE(engine.scenes().LoadNow("First"));
    Ref<GameObject> local(engine.scenes().activeScene().FindRoot("Local"));
    engine.scenes().Load("Second");
    EXPECT_TRUE(local) << "replacement waits for the end of the frame";
    engine.StepFrames(1);
    EXPECT_FALSE(local);
    EXPECT_NE(engine.scenes().persistentScene().FindRoot("Survivor"), nullptr);
    engine.scenes().CreateScene("quit");
    auto open = engine.scenes().openScenes();
    // The persistent scene is not listed, and "quit" comes ahead of "Second" although it was
    // created later.
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0]->name(), "quit");
    EXPECT_EQ(open[1]->name(), "Second");
    LogCapture cap;
    // An unregistered name is refused with false and one logged error.
    EXPECT_FALSE(engine.scenes().Load("Nowhere"));
    EXPECT_EQ(cap.CountLevel(LogLevel::Error), 1);
}

}  // namespace
}  // namespace rs::testing
