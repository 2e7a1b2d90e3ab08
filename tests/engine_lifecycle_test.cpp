/*
 * Checks what the engine promises about object lifetime: when hooks run, how many fixed steps a
 * frame gets, when destruction takes effect, and how activation, lookup, transforms and templates
 * behave. Recorder components write "label.Hook" lines into a journal, frames are stepped by hand,
 * and the journal is compared with the expected order. Tests often clear the journal after a
 * settling frame so that the start-up hooks don't mix with the ones under test.
 */
#include <algorithm>

#include "engine_test_support.h"
#include "log_expectations_support.h"

namespace rs::testing {
namespace {

// The journal is attached after AddComponent. On an active object outside a build, Awake and
// OnEnable have already run by then and go unrecorded; a test that needs them uses BeginBuild or
// an inactive object.
Recorder* AddRecorder(GameObject* o, std::vector<std::string>& journal, std::string label) {
    auto* r = o->AddComponent<Recorder>();
    r->journal = &journal;
    r->label = std::move(label);
    return r;
}

// Matches by suffix, so "Update" would also pick up "LateUpdate" and "FixedUpdate"; pass a name
// that is distinct at its end.
std::vector<std::string> Only(const std::vector<std::string>& j, const std::string& hook) {
    std::vector<std::string> out;
    for (const auto& s : j)
        if (s.size() > hook.size() && s.compare(s.size() - hook.size(), hook.size(), hook) == 0) out.push_back(s);
    return out;
}

TEST_F(EngineTest, BuildWakesAfterFieldsAreSetAndStartFollowsEveryAwake) {
    engine.BeginBuild();
    auto* a = AddRecorder(GameObject::Create("A"), journal, "");
    a->label = "a";  // set after AddComponent, as scene builders do; Awake must see it
    AddRecorder(GameObject::Create("B"), journal, "b");
    EXPECT_TRUE(journal.empty());
    engine.EndBuild();
    // One default frame of 1/60 s is shorter than the 0.02 s fixed step, so no FixedUpdate appears
    // in the expected list.
    engine.StepFrames(1);
    // Awake and OnEnable run as a pair for each object, but Start waits until both objects are
    // awake, and both Starts precede the first Update.
    const std::vector<std::string> expected = {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start",
                                               "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"};
    EXPECT_EQ(journal, expected);
}

TEST_F(EngineTest, FixedStepsFollowScaledTime) {
    struct Case {
        double frameDt;
        float timeScale;
        int frames;
        int expectedSteps;
    };
    // Steps are the accumulated scaled time divided by 0.02, rounded down: 60 frames at half speed
    // make 0.5 s and 25 steps, and the clamped stall gives 0.3333 / 0.02 = 16.
    const Case cases[] = {
        {1.0 / 60.0, 1.0f, 60, 50},  // 1 s of frames: 50 steps of 0.02
        {0.04, 1.0f, 10, 20},        // two steps per frame
        {0.01, 1.0f, 10, 5},         // one step every other frame
        {1.0 / 60.0, 0.0f, 120, 0},  // paused: none at all
        {1.0 / 60.0, 0.5f, 60, 25},
        {2.0, 1.0f, 1, 16},          // a stall is clamped to 0.3333 s
    };
    for (const Case& c : cases) {
        // Declared before the engine so that it is destroyed after it; a hook run during teardown
        // still has a journal to write to.
        std::vector<std::string> steps;
        // A fresh engine for each row, so no leftover fraction of a step carries over.
        Engine e{EngineOptions{}};
        AddRecorder(GameObject::Create("R"), steps, "r");
        e.time().timeScale = c.timeScale;
        e.StepFrames(c.frames, c.frameDt);
        EXPECT_EQ(static_cast<int>(Only(steps, "FixedUpdate").size()), c.expectedSteps)
            << "dt " << c.frameDt << " scale " << c.timeScale;
    }
}

TEST_F(EngineTest, DestroyRunsAtEndOfFrameChildrenFirstAndEmptiesRefs) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", parent);
    AddRecorder(parent, journal, "p");
    AddRecorder(child, journal, "c");
    engine.StepFrames(1);
    journal.clear();
    Ref<GameObject> ref(parent);
    Ref<Recorder> childRef(child->GetComponent<Recorder>());
    Destroy(parent);
    EXPECT_TRUE(ref) << "destruction waits for the end of the frame";
    engine.StepFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    // The last frame also records ordinary updates ahead of the destruction, so only the final
    // four lines are compared.
    const std::vector<std::string> tail(journal.end() - 4, journal.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy", "p.OnDisable", "p.OnDestroy"}));
}

TEST_F(EngineTest, DelayedDestroyWaitsGameTime) {
    GameObject* o = GameObject::Create("Car");
    Ref<GameObject> ref(o);
    Destroy(o, 0.2f);
    engine.StepFrames(11);  // 0.183 s
    EXPECT_TRUE(ref);
    // 13 frames make about 0.217 s, past the 0.2 s delay.
    engine.StepFrames(2);
    EXPECT_FALSE(ref);
}

TEST_F(EngineTest, CallThroughEmptyRefIsSkippedWithWarningNamingTheType) {
    rs::testing::ExpectLogLine("Ref<testing::Recorder> is empty: its target was destroyed or never set; the call is skipped");
    Ref<Recorder> empty;
    struct Caller : Component {
        Ref<Recorder> target;
        int reached = 0;
        void Update() override {
            // Going through the empty Ref abandons the rest of this Update, so the counter below
            // stays at 0. The component itself remains active and tries again next frame, which
            // gives three warnings in three frames.
            target->label = "x";
            ++reached;
        }
    };
    auto* caller = GameObject::Create("Caller")->AddComponent<Caller>();
    LogCapture cap;
    engine.StepFrames(3);
    EXPECT_EQ(caller->reached, 0);
    EXPECT_EQ(cap.CountContaining(LogLevel::Warning, "Ref<testing::Recorder>"), 3);
}

TEST_F(EngineTest, ActivationRunsHooksAndInactiveObjectsAreNotUpdated) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root);
    AddRecorder(child, journal, "c");
    engine.StepFrames(1);
    journal.clear();
    root->SetActive(false);
    // activeSelf is the object's own flag; activeInHierarchy also depends on its ancestors, so
    // switching off the root changes only the latter for the child.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    engine.StepFrames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable"}));
    journal.clear();
    root->SetActive(true);
    // Reactivation acts inside SetActive, without a frame, and does not repeat Awake.
    EXPECT_EQ(journal, (std::vector<std::string>{"c.OnEnable"}));
}

TEST_F(EngineTest, ComponentOnInactiveObjectWakesOnFirstActivation) {
    GameObject* o = GameObject::Create("Hidden");
    o->SetActive(false);
    AddRecorder(o, journal, "h");
    engine.StepFrames(1);
    EXPECT_TRUE(journal.empty());
    o->SetActive(true);
    // Awake was held back while the object was inactive, so the journal was already attached and
    // both hooks are recorded. Start still waits for the next frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"h.Awake", "h.OnEnable"}));
    engine.StepFrames(1);
    EXPECT_EQ(Only(journal, "Start").size(), 1u);
}

TEST_F(EngineTest, FindObjectOfTypeSearchesActiveObjectsInHierarchyOrder) {
    GameObject* a = GameObject::Create("A");
    GameObject* a1 = GameObject::Create("A1", a);
    GameObject* b = GameObject::Create("B");
    AddRecorder(b, journal, "b");
    AddRecorder(a1, journal, "a1");
    GameObject* hidden = GameObject::Create("Hidden");
    AddRecorder(hidden, journal, "hidden");
    hidden->SetActive(false);
    // "b" was added first, yet "a1" is found first: the search goes down A's children before
    // moving on to B.
    EXPECT_EQ(FindObjectOfType<Recorder>()->label, "a1");
    auto all = FindObjectsOfType<Recorder>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]->label, "b");
    // Passing true includes inactive objects, which adds "hidden".
    EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 3u);
}

TEST_F(EngineTest, TransformHierarchyComposesWorldPose) {
    GameObject* parent = GameObject::Create("P");
    parent->transform().localPosition = {10, 0, 0};
    parent->transform().localRotation = Transform::Euler({0, 90, 0});
    parent->transform().localScale = glm::vec3(2.0f);
    GameObject* child = GameObject::Create("C", parent);
    child->transform().localPosition = {0, 0, -1};  // one unit forward of the parent
    // Scale makes the offset (0, 0, -2), yaw turns it to (-2, 0, 0), and the parent's position
    // brings x to 10 - 2 = 8.
    const glm::vec3 p = child->transform().position();
    // Yaw 90 turns forward (-Z) to -X; scale doubles the offset.
    EXPECT_NEAR(p.x, 8.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    const glm::vec3 f = parent->transform().forward();
    EXPECT_NEAR(f.x, -1.0f, 1e-5f);
    child->transform().SetPosition({0, 5, 0});
    EXPECT_NEAR(child->transform().position().y, 5.0f, 1e-4f);
    // Detaching keeps the world position. Under the parent's scale of 2 the local y was 2.5, so
    // carrying the local value over would fail the next check.
    child->SetParent(nullptr);
    EXPECT_NEAR(child->transform().position().y, 5.0f, 1e-4f);
    EXPECT_EQ(parent->transform().childCount(), 0);
}

TEST_F(EngineTest, TemplateCopiesAreNamedAfterTheTemplate) {
    // The builder runs for each copy, so every instance gets its own Wheel; a repeated name gets a
    // number.
    Template car("Car", [](GameObject& root) { GameObject::Create("Wheel", &root); });
    GameObject* first = car.Instantiate();
    GameObject* second = car.Instantiate();
    EXPECT_EQ(first->name, "Car");
    EXPECT_EQ(second->name, "Car (1)");
    EXPECT_NE(second->FindChild("Wheel"), nullptr);
}

}  // namespace
}  // namespace rs::testing
