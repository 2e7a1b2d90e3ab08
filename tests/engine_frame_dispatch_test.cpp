// Which components get which per-frame hooks when the hierarchy changes in the middle of a
// frame: created, destroyed, deactivated, reactivated or reparented by another component's hook.
#include <functional>

#include "engine_test_support.h"

namespace rs::testing {
namespace {

// Runs `act` from its Update the first time, then records like a Recorder.
class Actor : public Recorder {
public:
    std::function<void()> act;
    void Update() override {
        Recorder::Update();
        if (auto a = std::exchange(act, nullptr)) a();
    }
};

template <class T>
T* Add(GameObject* o, std::vector<std::string>& journal, const std::string& label) {
    auto* c = o->AddComponent<T>();
    c->journal = &journal;
    c->label = label;
    return c;
}

// The journal without the fixed steps, whose count per frame depends on the frame time.
std::vector<std::string> Framewise(const std::vector<std::string>& journal) {
    std::vector<std::string> out;
    for (const auto& line : journal)
        if (line.find(".FixedUpdate") == std::string::npos) out.push_back(line);
    return out;
}

class FrameDispatchTest : public EngineTest {
public:
    // Two settled objects in hierarchy order: the actor first, a bystander after it.
    void SetUp() override {
        actor = Add<Actor>(GameObject::Create("A"), journal, "a");
        bystanderObject = GameObject::Create("B");
        bystander = Add<Recorder>(bystanderObject, journal, "b");
        engine.StepFrames(1);
        journal.clear();
    }
    Actor* actor = nullptr;
    GameObject* bystanderObject = nullptr;
    Recorder* bystander = nullptr;
};

TEST_F(FrameDispatchTest, ComponentCreatedDuringUpdateWakesAtOnceAndRunsFromTheNextFrame) {
    actor->act = [&] {
        GameObject* c = GameObject::Create("C");
        c->SetActive(false);  // so the recorder has its journal before it wakes
        Add<Recorder>(c, journal, "c");
        c->SetActive(true);
    };
    engine.StepFrames(1);
    EXPECT_EQ(Framewise(journal), (std::vector<std::string>{"a.Update", "c.Awake", "c.OnEnable", "b.Update", "a.LateUpdate",
                                                 "b.LateUpdate"}));
    journal.clear();
    engine.StepFrames(1);
    EXPECT_EQ(Framewise(journal), (std::vector<std::string>{"c.Start", "a.Update", "b.Update", "c.Update", "a.LateUpdate",
                                                 "b.LateUpdate", "c.LateUpdate"}));
}

TEST_F(FrameDispatchTest, ChangesMadeByAnEarlierUpdateApplyToLaterComponentsInTheSameFrame) {
    struct Case {
        const char* what;
        std::function<void(FrameDispatchTest&)> act;
        std::vector<std::string> frame;
    };
    const Case cases[] = {
        // Destruction waits for the end of the frame; until then the object runs as usual.
        {"destroyed", [](FrameDispatchTest& t) { Destroy(t.bystanderObject); },
         {"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "b.OnDisable", "b.OnDestroy"}},
        {"component destroyed", [](FrameDispatchTest& t) { Destroy(t.bystander); },
         {"a.Update", "a.LateUpdate", "b.OnDisable", "b.OnDestroy"}},
        {"deactivated", [](FrameDispatchTest& t) { t.bystanderObject->SetActive(false); },
         {"a.Update", "b.OnDisable", "a.LateUpdate"}},
        {"disabled", [](FrameDispatchTest& t) { t.bystander->SetEnabled(false); },
         {"a.Update", "b.OnDisable", "a.LateUpdate"}},
        {"parent deactivated",
         [](FrameDispatchTest& t) {
             GameObject* off = GameObject::Create("Off");
             off->SetActive(false);
             t.bystanderObject->SetParent(off);
         },
         {"a.Update", "b.OnDisable", "a.LateUpdate"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.DestroyAllScenes();
        SetUp();
        actor->act = [&] { c.act(*this); };
        engine.StepFrames(1);
        EXPECT_EQ(Framewise(journal), c.frame);
    }
}

TEST_F(FrameDispatchTest, ObjectActivatedDuringUpdateMissesThatUpdateButGetsItsLateUpdate) {
    bystanderObject->SetActive(false);
    journal.clear();
    actor->act = [&] { bystanderObject->SetActive(true); };
    engine.StepFrames(1);
    EXPECT_EQ(Framewise(journal), (std::vector<std::string>{"a.Update", "b.OnEnable", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(EngineTest, FixedStepsOfOneFrameSkipComponentsRemovedInAnEarlierStep) {
    struct Stepper : Recorder {
        GameObject* victim = nullptr;
        void FixedUpdate() override {
            Recorder::FixedUpdate();
            if (victim) std::exchange(victim, nullptr)->SetActive(false);
        }
    };
    auto* stepper = Add<Stepper>(GameObject::Create("S"), journal, "s");
    GameObject* victim = GameObject::Create("V");
    Add<Recorder>(victim, journal, "v");
    engine.StepFrames(1);
    journal.clear();
    stepper->victim = victim;
    engine.StepFrames(1, 0.04);  // two fixed steps in one frame
    const std::vector<std::string> fixed = {"s.FixedUpdate", "v.OnDisable", "s.FixedUpdate"};
    EXPECT_EQ(std::vector<std::string>(journal.begin(), journal.begin() + 3), fixed);
}

// Only overridden hooks are called; one inherited from an intermediate class still counts.
TEST_F(EngineTest, HooksInheritedThroughAnIntermediateClassAreCalled) {
    struct Counter : Component {
        int updates = 0, lates = 0;
        void Update() override { ++updates; }
    };
    struct Derived : Counter {
        void LateUpdate() override { ++lates; }
    };
    auto* d = GameObject::Create("D")->AddComponent<Derived>();
    engine.StepFrames(3);
    EXPECT_EQ(d->updates, 3);
    EXPECT_EQ(d->lates, 3);
}

}  // namespace
}  // namespace rs::testing
