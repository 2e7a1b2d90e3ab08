#pragma once
// The runtime: owns the clock, time, input, randomness, scenes, scheduler and the platform's
// modules, and runs the frame:
//   1. poll platform events into Input          (modules' PollEvents)
//   2. fixed steps of 0.02 s from scaled time   (FixedUpdate, then modules' FixedStep: physics, triggers)
//   3. pending Starts, then every Update
//   4. routines and delayed calls whose waits have elapsed
//   5. every LateUpdate, then modules' LateFrame (tweens)
//   6. end of frame: destructions, then a pending scene switch
//   7. modules' Render (the window module; nothing when headless)
#include <atomic>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"

namespace rs {

class Engine;
class Random;

// A platform subsystem that takes part in the frame. Each hook is optional.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual void PollEvents(Engine&) {}
    virtual void FixedStep(Engine&) {}
    virtual void LateFrame(Engine&) {}
    virtual void Render(Engine&) {}
    virtual void OnSceneLoaded(Engine&, Scene&) {}
    virtual void OnQuit(Engine&) {}
    virtual void OnPause(Engine&, bool /*paused*/) {}
    virtual void OnFocus(Engine&, bool /*focused*/) {}
};

struct EngineOptions {
    bool headless = true;
    bool manualClock = true;   // tests and automation; playing uses the system clock
    std::uint32_t seed = 5489u;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process (the platform's one service locator).
    static Engine& Current();
    static Engine* CurrentOrNull();

    const EngineOptions& options() const { return options_; }
    Time& time() { return time_; }
    Input& input() { return input_; }
    Random& random() { return *random_; }
    SceneManager& scenes() { return *scenes_; }
    Scheduler& scheduler() { return scheduler_; }
    Clock& clock() { return *clock_; }
    ManualClock* manualClock() { return manual_; }

    // Services by type: Add<PhysicsWorld>(std::make_unique<PhysicsWorld>()). A service that is
    // an EngineModule also takes part in the frame, in the order added.
    template <class T>
    T& Add(std::unique_ptr<T> service) {
        T& ref = *service;
        if constexpr (std::is_base_of_v<EngineModule, T>) modules_.push_back(&ref);
        services_[std::type_index(typeid(T))] = std::shared_ptr<void>(service.release(), [](void* p) { delete static_cast<T*>(p); });
        serviceOrder_.push_back(std::type_index(typeid(T)));
        const std::size_t slot = ServiceSlot<T>();
        if (slot >= fastServices_.size()) fastServices_.resize(slot + 1, nullptr);
        fastServices_[slot] = &ref;
        return ref;
    }
    // Queries call this per ray, so it is an index, not a map lookup.
    template <class T>
    T* Get() const {
        const std::size_t slot = ServiceSlot<T>();
        return slot < fastServices_.size() ? static_cast<T*>(fastServices_[slot]) : nullptr;
    }

    // One frame on the current clock.
    void Frame();
    // Manual clock only: `frames` frames of `dt` real seconds each.
    void StepFrames(int frames, double dt = 1.0 / 60.0);
    // Manual clock only: frames of `dt` until `seconds` of real time have passed.
    int AdvanceSeconds(double seconds, double dt = 1.0 / 60.0);
    // StepFrames and AdvanceSeconds stop early, between frames, once `*flag` is true (a quit
    // signal during a long protocol command). Null: never.
    void SetInterrupt(const std::atomic<bool>* flag) { interrupt_ = flag; }
    bool interrupted() const { return interrupt_ && interrupt_->load(); }

    // The application's quit path: OnApplicationQuit everywhere, modules' OnQuit (the store
    // flushes), then quitRequested() turns true. Runs at the end of the current frame.
    void Quit();
    bool quitRequested() const { return quit_; }
    // Runs the quit path now, outside a frame (the executable's time limit, a signal).
    void QuitNow();
    void SetPaused(bool paused);  // application sent to / back from the background
    void SetFocused(bool focused);

    // Object services ----------------------------------------------------------------------
    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
    void Destroy(GameObject* object, float delay = 0.0f);
    void Destroy(Component* component);
    // Now, not at the end of the frame: OnDisable and OnDestroy children first, then free.
    void DestroyImmediate(GameObject* object);
    // Immediately tears down every scene (shutdown, tests).
    void DestroyAllScenes();

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) {
        T* found = nullptr;
        VisitObjects(includeInactive, [&](GameObject& o) {
            if (!found) found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        VisitObjects(includeInactive, [&](GameObject& o) {
            for (T* t : o.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    // Depth-first, pre-order over the search order of scenes; the visitor returns false to stop.
    void VisitObjects(bool includeInactive, const std::function<bool(GameObject&)>& visit);

    // Scene and template builds: components added inside are woken when the outermost build
    // ends, so Awake sees the fields the builder set.
    void BeginBuild();
    void EndBuild();
    bool building() const { return buildDepth_ > 0; }

    // Runs `fn`, turning a call through an empty Ref into a skipped call (already warned).
    static void Guarded(const std::function<void()>& fn, const char* where = "a callback");

    // Runtime helpers for GameObject/Component.
    void OnComponentAttached(Component& c);
    void OnActivationChanged(GameObject& object, bool nowActive);
    void OnComponentEnabledChanged(Component& c);
    void NotifySceneLoaded(Scene& scene);
    // Anything that may change which components run (activation, creation, destruction,
    // parenting, enabling) calls this; the per-frame list is rebuilt only after a change.
    void TouchHierarchy() { ++hierarchyVersion_; }
    std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    // Unique to this engine within the process (an address may be reused by the next one).
    std::uint64_t id() const { return id_; }

private:
    static std::size_t NextServiceSlot();
    template <class T>
    static std::size_t ServiceSlot() {
        static const std::size_t slot = NextServiceSlot();
        return slot;
    }

    void ForEachModule(const std::function<void(EngineModule&)>& fn);
    void RunFixedSteps();
    void RunUpdates();
    void RunLateUpdates();
    void RunStarts();
    template <class F>
    void Dispatch(const std::vector<Component*>& list, F&& call, const char* where);
    void EndOfFrame();
    void RefreshLists();
    void CollectActive(std::vector<Component*>& out);
    void Wake(Component& c);
    void DestroyTree(GameObject& object);
    void DestroyComponentNow(Component& c);
    void FlushDestroyQueue();

    EngineOptions options_;
    Engine* previous_ = nullptr;
    std::unique_ptr<Clock> clockOwned_;
    Clock* clock_ = nullptr;
    ManualClock* manual_ = nullptr;
    double startReal_ = 0.0;
    double lastReal_ = 0.0;
    double accumulator_ = 0.0;
    Time time_;
    Input input_;
    // Behind a pointer so touching Random.h rebuilds only its users.
    std::unique_ptr<Random> random_;
    Scheduler scheduler_;
    std::unique_ptr<SceneManager> scenes_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::vector<std::type_index> serviceOrder_;
    std::vector<void*> fastServices_;  // by ServiceSlot<T>()
    std::vector<EngineModule*> modules_;

    int buildDepth_ = 0;
    std::vector<Ref<Component>> awaitingWake_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    struct TimedDestroy {
        Ref<GameObject> object;
        double due;
    };
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<Component*> activeCache_;  // enabled, awake components of active objects
    std::vector<Component*> fixedList_;    // ... of those, the ones overriding FixedUpdate
    std::vector<Component*> updateList_;   // ... Update
    std::vector<Component*> lateList_;     // ... LateUpdate
    std::vector<Component*> unstarted_;    // ... whose Start has not run yet
    int dispatching_ = 0;
    std::uint64_t hierarchyVersion_ = 1;
    inline static std::uint64_t lastId_ = 0;
    std::uint64_t id_ = ++lastId_;
    std::uint64_t cachedVersion_ = 0;
    bool quitPending_ = false;
    bool quit_ = false;
    bool paused_ = false;
    const std::atomic<bool>* interrupt_ = nullptr;
};

// Free helpers in the engine's usual spelling.
inline void Destroy(GameObject* object, float delay = 0.0f) { Engine::Current().Destroy(object, delay); }
inline void Destroy(GameObject& object, float delay = 0.0f) { Engine::Current().Destroy(&object, delay); }
inline void Destroy(Component* component) { Engine::Current().Destroy(component); }
inline void DontDestroyOnLoad(GameObject& object) { Engine::Current().scenes().DontDestroyOnLoad(object); }
template <class T>
T* FindObjectOfType(bool includeInactive = false) { return Engine::Current().FindObjectOfType<T>(includeInactive); }
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) { return Engine::Current().FindObjectsOfType<T>(includeInactive); }

// Resets per-type static state (singleton guards) when a new engine starts; tests build many.
class StaticResets {
public:
    static void Add(std::function<void()> reset);
    static void RunAll();
};

}  // namespace rs
