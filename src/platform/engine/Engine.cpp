/*
 * Runs the frame loop and takes components through waking, starting, updating and destruction.
 * Each phase calls hooks from cached lists, which are rebuilt from the scenes when the hierarchy
 * version has moved on and no dispatch is running. Destroy only marks and queues; the teardown
 * happens at the end of the frame, so the raw pointers in the lists stay usable through the
 * phases. Hooks run behind a catch, so one failing component does not stop the others.
 */
#include "platform/engine/Engine.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace rs {
namespace {

// Set by the constructor and again by each Frame; the destructor hands it back to the engine
// before.
Engine* g_current = nullptr;

std::vector<std::function<void()>>& ResetList() {
    // A function-local static is built on first use, so a reset can be registered even while other
    // static objects are still being initialised.
    static std::vector<std::function<void()>> resets;
    return resets;
}

// Runs one hook; a call through an empty Ref skips the rest of that hook (already warned).
template <class F>
void Hook(F&& f, const char* where) {
    // Exceptions not derived from std::exception pass through and end the phase.
    try {
        f();
    } catch (const MissingReferenceError&) {
    } catch (const std::exception& e) {
        Log::Error("{} failed: {}", where, e.what());
    }
}

// A sum that rounding left a hair short still counts as a full step: with a step of 0.25, an
// accumulator of 0.2499999995 runs it.
constexpr double kStepTolerance = 1e-9;

// A depth and not a flag, because dispatches nest inside the guard of the fixed steps; the lists
// are free again only at 0.
struct DispatchGuard {
    int& depth;
    explicit DispatchGuard(int& d) : depth(d) { ++depth; }
    ~DispatchGuard() { --depth; }
};

}  // namespace

long RoutineClock::Frame() { return g_current ? g_current->time().frameCount : 0; }
double RoutineClock::GameTime() { return g_current ? g_current->time().time : 0.0; }
double RoutineClock::RealTime() { return g_current ? g_current->time().realtimeSinceStartup : 0.0; }

void StaticResets::Add(std::function<void()> reset) { ResetList().push_back(std::move(reset)); }
void StaticResets::RunAll() {
    // The list is kept, so every new engine runs all the resets again.
    for (auto& reset : ResetList()) reset();
}

Engine::Engine(EngineOptions options) : options_(options), random_(std::make_unique<Random>(options.seed)) {
    if (options_.manualClock) {
        auto manual = std::make_unique<ManualClock>();
        // Clock has no Advance, so the concrete pointer is kept as well. A null manual_ is how the
        // stepping methods know that the system clock is in use.
        manual_ = manual.get();
        clockOwned_ = std::move(manual);
    } else {
        clockOwned_ = std::make_unique<SystemClock>();
    }
    clock_ = clockOwned_.get();
    startReal_ = lastReal_ = clock_->Now();
    previous_ = g_current;
    // Made current before the resets and the scene manager, so code they run that asks for the
    // current engine gets this one.
    g_current = this;
    StaticResets::RunAll();
    scenes_ = std::make_unique<SceneManager>(*this);
}

std::size_t Engine::NextServiceSlot() {
    // One counter for the whole process, so no two calls get the same slot, whichever engine is
    // current.
    static std::size_t next = 0;
    return next++;
}

Engine::~Engine() {
    // Scenes go first, while services and modules still exist for the OnDisable and OnDestroy
    // hooks.
    DestroyAllScenes();
    // Services go in reverse order: later ones may lean on earlier ones. A service torn down
    // reads as absent to those still going.
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) {
        auto found = services_.find(*it);
        if (found == services_.end()) continue;
        void* gone = found->second.get();
        // Taken out of the map and the fast slots before it is released, so a lookup made from its
        // own destructor finds nothing.
        std::shared_ptr<void> owned = std::move(found->second);
        services_.erase(found);
        for (void*& p : fastServices_)
            if (p == gone) p = nullptr;
        owned.reset();
    }
    modules_.clear();
    // Engines nest in tests: the one that was current before this one is current again.
    if (g_current == this) g_current = previous_;
}

Engine& Engine::Current() {
    if (!g_current) {
        Log::Error("No engine is running; the platform was used before start-up");
        std::abort();
    }
    return *g_current;
}

Engine* Engine::CurrentOrNull() { return g_current; }

// By index: a module may be added from inside another module's hook (first use of a service).
void Engine::ForEachModule(const std::function<void(EngineModule&)>& fn) {
    for (std::size_t i = 0; i < modules_.size(); ++i) fn(*modules_[i]);
}

void Engine::Guarded(const std::function<void()>& fn, const char* where) { Hook(fn, where); }

// --- the frame ------------------------------------------------------------------------------

void Engine::Frame() {
    // With nested engines, the one being stepped becomes the current one.
    g_current = this;
    const double now = clock_->Now();
    // A clock that went backwards counts as no time passed.
    const double raw = std::max(0.0, now - lastReal_);
    lastReal_ = now;
    ++time_.frameCount;
    // The cap comes before the scale. With a maximumDeltaTime of 0.25 and a timeScale of 2, a
    // stall of 3 seconds gives an unscaled delta of 0.25 and a delta of 0.5, while
    // realtimeSinceStartup moves on by the full 3.
    time_.unscaledDeltaTime = static_cast<float>(std::min<double>(raw, time_.maximumDeltaTime));
    time_.deltaTime = time_.unscaledDeltaTime * std::max(0.0f, time_.timeScale);
    time_.time += time_.deltaTime;
    time_.unscaledTime += time_.unscaledDeltaTime;
    time_.realtimeSinceStartup = now - startReal_;

    ForEachModule([&](EngineModule& mod) { mod.PollEvents(*this); });
    RunFixedSteps();
    RunUpdates();
    scheduler_.Tick(time_);
    RunLateUpdates();
    ForEachModule([&](EngineModule& mod) { mod.LateFrame(*this); });
    // Comes after Update, routines and LateUpdate, so all of them see the same frame's input.
    input_.EndFrame();
    // Runs before Render, so queued destructions and scene changes are settled when the modules
    // draw. A quit carried out here skips the drawing.
    EndOfFrame();
    if (!quit_)
        ForEachModule([&](EngineModule& mod) { mod.Render(*this); });
}

void Engine::StepFrames(int frames, double dt) {
    if (!manual_) {
        Log::Error("StepFrames needs the manual clock");
        return;
    }
    // Quit and interruption are checked between frames; a frame that has begun is finished.
    for (int i = 0; i < frames && !quit_ && !interrupted(); ++i) {
        manual_->Advance(dt);
        Frame();
    }
}

int Engine::AdvanceSeconds(double seconds, double dt) {
    if (!manual_ || dt <= 0.0) return 0;
    // The small margin stops a rounding remainder from costing an extra, almost empty frame. For
    // 1.0 seconds at a dt of 0.3 the loop runs 0.3, 0.3, 0.3 and a last frame cut to 0.1, and
    // returns 4.
    const double end = manual_->Now() + seconds - 1e-9;
    int frames = 0;
    while (manual_->Now() < end && !quit_ && !interrupted()) {
        manual_->Advance(std::min(dt, end + 1e-9 - manual_->Now()));
        Frame();
        ++frames;
    }
    return frames;
}

// The per-frame lists are rebuilt (in hierarchy order, reusing their storage) only after
// something changed which components run; a hook that changes it mid-phase is seen from the
// next phase on, and each call re-checks its component, so one that was deactivated,
// disabled or destroyed earlier in the phase is skipped.
void Engine::RefreshLists() {
    if (cachedVersion_ == hierarchyVersion_) return;
    if (dispatching_ > 0) return;  // never under a running dispatch; the next phase rebuilds
    activeCache_.clear();
    fixedList_.clear();
    updateList_.clear();
    lateList_.clear();
    unstarted_.clear();
    VisitObjects(false, [&](GameObject& o) {
        const auto& comps = o.components();
        for (std::size_t i = 1; i < comps.size(); ++i) {  // 0 is the Transform
            Component* c = comps[i].get();
            // Components that have not woken are left out; waking them later touches the hierarchy
            // again.
            if (!c->enabled_ || !c->awoken_ || c->destroyPending_) continue;
            activeCache_.push_back(c);
            if (!c->started_) unstarted_.push_back(c);
            if (c->frameHooks_ & Component::kFixedUpdateHook) fixedList_.push_back(c);
            if (c->frameHooks_ & Component::kUpdateHook) updateList_.push_back(c);
            if (c->frameHooks_ & Component::kLateUpdateHook) lateList_.push_back(c);
        }
        return true;
    });
    // Recorded only after a real rebuild. When a running dispatch blocked it, the versions still
    // differ and the next phase tries again.
    cachedVersion_ = hierarchyVersion_;
}

void Engine::CollectActive(std::vector<Component*>& out) {
    RefreshLists();
    if (cachedVersion_ == hierarchyVersion_) {
        // Handed out as a copy, so hooks called from it may cause the cached list to be rebuilt.
        out = activeCache_;
        return;
    }
    // Asked from inside a running dispatch after a change: walk afresh, leave the lists alone.
    out.clear();
    VisitObjects(false, [&](GameObject& o) {
        const auto& comps = o.components();
        for (std::size_t i = 1; i < comps.size(); ++i) {
            Component* c = comps[i].get();
            if (c->enabled_ && c->awoken_ && !c->destroyPending_) out.push_back(c);
        }
        return true;
    });
}

// Calls Start on the components not started yet. One that is inactive at its turn keeps the list
// alive for another try at the next call; those already started are passed over then.
void Engine::RunStarts() {
    if (unstarted_.empty()) return;
    DispatchGuard guard(dispatching_);
    bool waiting = false;
    for (std::size_t i = 0; i < unstarted_.size(); ++i) {
        Component* c = unstarted_[i];
        if (c->started_) continue;
        if (!c->isActiveAndEnabled()) {
            waiting = true;
            continue;
        }
        // Set before the call, so a Start that throws is not repeated.
        c->started_ = true;
        Hook([c] { c->Start(); }, "Start");
    }
    if (!waiting) unstarted_.clear();
}

template <class F>
void Engine::Dispatch(const std::vector<Component*>& list, F&& call, const char* where) {
    DispatchGuard guard(dispatching_);
    // Relies on Destroy leaving components in memory until the end of the frame, since the flags
    // are read through raw pointers.
    for (std::size_t i = 0, n = list.size(); i < n; ++i) {
        Component* c = list[i];
        if (c->started_ && c->enabled_ && !c->destroyPending_ && c->gameObject_->activeInHierarchy_)
            Hook([&] { call(*c); }, where);
    }
}

void Engine::RunFixedSteps() {
    // A stopped game adds nothing to the accumulator, so no steps pile up to be caught up later.
    if (time_.timeScale <= 0.0f) return;
    accumulator_ += time_.deltaTime;
    if (accumulator_ + kStepTolerance < time_.fixedDeltaTime) return;
    const float frameDelta = time_.deltaTime;
    RefreshLists();
    // Components that have not started yet start before their first physics step.
    RunStarts();
    // Every step of the frame dispatches to the list as it stood before the Starts: nothing
    // rebuilds it until the steps are done.
    DispatchGuard guard(dispatching_);
    // Whole steps are taken and the remainder is carried over: a delta of 0.05 with a step of 0.02
    // runs two steps and leaves 0.01 for the next frame.
    while (accumulator_ + kStepTolerance >= time_.fixedDeltaTime) {
        accumulator_ -= time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        time_.inFixedStep = true;
        // Code that reads deltaTime inside a step gets the step's length; the frame's own value is
        // put back after each step.
        time_.deltaTime = time_.fixedDeltaTime;
        Dispatch(fixedList_, [](Component& c) { c.FixedUpdate(); }, "FixedUpdate");
        ForEachModule([&](EngineModule& mod) { mod.FixedStep(*this); });
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
    }
    // The tolerance can take the sum just below zero; that tiny debt is dropped.
    if (accumulator_ < 0.0) accumulator_ = 0.0;
}

void Engine::RunUpdates() {
    RefreshLists();
    // Picks up what the fixed phase did not start, because no step was due or because the
    // component appeared since.
    RunStarts();
    Dispatch(updateList_, [](Component& c) { c.Update(); }, "Update");
}

void Engine::RunLateUpdates() {
    RefreshLists();
    Dispatch(lateList_, [](Component& c) { c.LateUpdate(); }, "LateUpdate");
}

void Engine::EndOfFrame() {
    for (auto it = timedDestroys_.begin(); it != timedDestroys_.end();) {
        // The reference is empty once the object has been destroyed some other way, so the entry
        // is simply dropped.
        if (!it->object) {
            it = timedDestroys_.erase(it);
        } else if (time_.time >= it->due) {
            Destroy(it->object.get());
            it = timedDestroys_.erase(it);
        } else {
            ++it;
        }
    }
    // Flushed before the scene change and again after it, for whatever the change itself queued.
    FlushDestroyQueue();
    scenes_->ApplyPending();
    FlushDestroyQueue();
    if (quitPending_) QuitNow();
}

// Only a request: the hooks run from EndOfFrame, so the current frame's updates are completed
// first.
void Engine::Quit() { quitPending_ = true; }

void Engine::QuitNow() {
    if (quit_) return;
    // Set before the hooks, so a nested call returns at once and they run a single time.
    quit_ = true;
    std::vector<Component*> active;
    CollectActive(active);
    for (Component* c : active)
        if (c->isActiveAndEnabled()) Hook([c] { c->OnApplicationQuit(); }, "OnApplicationQuit");
    ForEachModule([&](EngineModule& mod) { mod.OnQuit(*this); });
}

void Engine::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    std::vector<Component*> active;
    CollectActive(active);
    for (Component* c : active) Hook([c, paused] { c->OnApplicationPause(paused); }, "OnApplicationPause");
    ForEachModule([&](EngineModule& mod) { mod.OnPause(*this, paused); });
}

void Engine::SetFocused(bool focused) {
    // Unlike SetPaused, this keeps no state: two calls with the same value notify twice.
    std::vector<Component*> active;
    CollectActive(active);
    for (Component* c : active) Hook([c, focused] { c->OnApplicationFocus(focused); }, "OnApplicationFocus");
    ForEachModule([&](EngineModule& mod) { mod.OnFocus(*this, focused); });
}

// --- objects --------------------------------------------------------------------------------

GameObject* Engine::CreateObject(const std::string& name, GameObject* parent) {
    TouchHierarchy();
    auto owned = std::make_unique<GameObject>(name);
    GameObject* obj = owned.get();
    // The parent's child list owns the object, or the active scene's roots when there is no
    // parent; the caller gets a plain pointer. The transform's child list is filled alongside and
    // has to match.
    if (parent) {
        obj->parent_ = parent;
        obj->activeInHierarchy_ = parent->activeInHierarchy_;
        obj->scene_ = parent->scene_;
        parent->transform_->children_.push_back(obj->transform_);
        parent->children_.push_back(std::move(owned));
    } else {
        Scene& scene = scenes_->activeScene();
        obj->scene_ = &scene;
        scene.roots_.push_back(std::move(owned));
    }
    return obj;
}

void Engine::Destroy(GameObject* object, float delay) {
    if (!object || !object->IsAlive()) return;
    // The delay counts game time, so it stands still while timeScale is 0. The object is not
    // marked until it falls due.
    if (delay > 0.0f) {
        timedDestroys_.push_back({Ref<GameObject>(object), time_.time + delay});
        return;
    }
    if (object->destroyPending_) return;
    TouchHierarchy();
    object->destroyPending_ = true;
    destroyQueue_.emplace_back(object);
}

void Engine::Destroy(Component* component) {
    if (!component || !component->IsAlive() || component->destroyPending_) return;
    // The Transform sits at index 0 of the component list, and the walks that start at 1 depend on
    // it staying there.
    if (component == &component->gameObject().transform()) {
        Log::Warning("Can't destroy the Transform of '{}'; destroy the object instead", component->gameObject().name);
        return;
    }
    TouchHierarchy();
    component->destroyPending_ = true;
    componentDestroyQueue_.emplace_back(component);
}

void Engine::FlushDestroyQueue() {
    // OnDestroy may destroy more; a few rounds settle it, the rest waits for the next frame.
    for (int round = 0; round < 8 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++round) {
        std::vector<Ref<Component>> comps;
        // Swapped out first: hooks may queue more while this batch runs, and those entries go to
        // the next round. The references turn empty for anything an earlier teardown already took.
        comps.swap(componentDestroyQueue_);
        for (auto& ref : comps)
            if (Component* c = ref.get()) DestroyComponentNow(*c);
        std::vector<Ref<GameObject>> objects;
        objects.swap(destroyQueue_);
        for (auto& ref : objects)
            if (GameObject* o = ref.get()) DestroyImmediate(o);
    }
}

void Engine::DestroyImmediate(GameObject* object) {
    if (!object || !object->IsAlive()) return;
    TouchHierarchy();
    // The hooks run while the tree is still attached; only then is ownership taken from the parent
    // or scene and the memory released.
    DestroyTree(*object);
    std::unique_ptr<GameObject> owned = object->Detach();
    owned.reset();
}

// Tears down children before their parent, so a parent's OnDestroy runs after those of its
// descendants. It marks objects and components as destroyed but frees nothing; that is left to the
// caller.
void Engine::DestroyTree(GameObject& o) {
    o.destroyPending_ = true;
    // Hooks may change the child and component lists, so both are walked as copies.
    std::vector<GameObject*> children;
    for (auto& child : o.children_) children.push_back(child.get());
    for (GameObject* child : children)
        if (child->IsAlive()) DestroyTree(*child);
    std::vector<Component*> comps;
    for (auto& c : o.components_) comps.push_back(c.get());
    for (Component* c : comps) {
        if (c->enableCalled_) {
            // Cleared before the hook, so an OnDisable that disables its own component does not
            // run twice.
            c->enableCalled_ = false;
            Hook([c] { c->OnDisable(); }, "OnDisable");
        }
        // A component that never woke gets no OnDestroy.
        if (c->awoken_ && c != o.transform_) Hook([c] { c->OnDestroy(); }, "OnDestroy");
        scheduler_.DropOwner(*c);
        c->MarkDestroyed();
    }
    o.MarkDestroyed();
}

void Engine::DestroyComponentNow(Component& c) {
    TouchHierarchy();
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        Hook([&c] { c.OnDisable(); }, "OnDisable");
    }
    if (c.awoken_) Hook([&c] { c.OnDestroy(); }, "OnDestroy");
    scheduler_.DropOwner(c);
    c.MarkDestroyed();
    auto& comps = c.gameObject_->components_;
    // This frees the component, so c must not be touched afterwards.
    comps.erase(std::remove_if(comps.begin(), comps.end(), [&c](const auto& p) { return p.get() == &c; }), comps.end());
}

void Engine::DestroyAllScenes() {
    for (Scene* scene : scenes_->searchOrder()) scenes_->TearDown(*scene);
    // The scenes are gone, so entries still waiting have nothing left to act on.
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    timedDestroys_.clear();
}

// Visits parents before their children. A false from the visitor ends the whole walk, and without
// includeInactive an inactive object hides its entire subtree. Loops go by index, so objects
// appended during a visit are reached too.
void Engine::VisitObjects(bool includeInactive, const std::function<bool(GameObject&)>& visit) {
    std::function<bool(GameObject&)> walk = [&](GameObject& o) {
        if (!includeInactive && !o.activeSelf_) return true;
        if (!visit(o)) return false;
        for (std::size_t i = 0; i < o.children_.size(); ++i)
            if (!walk(*o.children_[i])) return false;
        return true;
    };
    for (Scene* scene : scenes_->searchOrder())
        for (std::size_t i = 0; i < scene->roots_.size(); ++i)
            if (!walk(*scene->roots_[i])) return;
}

// --- lifecycle ------------------------------------------------------------------------------

void Engine::BeginBuild() { ++buildDepth_; }

void Engine::EndBuild() {
    // Builds nest and only the outermost one wakes anything, when the whole batch exists. An
    // unmatched call does nothing.
    if (buildDepth_ == 0 || --buildDepth_ > 0) return;
    std::vector<Ref<Component>> pending;
    pending.swap(awaitingWake_);
    for (auto& ref : pending) {
        Component* c = ref.get();
        if (!c) continue;
        // Cleared for inactive objects too; otherwise a later activation would go on skipping the
        // component.
        c->awaitingBatch_ = false;
        if (c->gameObject_->activeInHierarchy()) Wake(*c);
    }
}

// Can be called repeatedly: Awake runs once, even for a disabled component, and OnEnable only when
// none is outstanding. Activation, enabling and the end of a build all rely on that.
void Engine::Wake(Component& c) {
    TouchHierarchy();
    if (!c.awoken_) {
        c.awoken_ = true;
        Hook([&c] { c.Awake(); }, "Awake");
    }
    // Read after Awake, which may have disabled, deactivated or destroyed the component.
    if (c.IsAlive() && c.enabled_ && !c.enableCalled_ && c.gameObject_->activeInHierarchy()) {
        c.enableCalled_ = true;
        Hook([&c] { c.OnEnable(); }, "OnEnable");
    }
}

void Engine::OnComponentAttached(Component& c) {
    TouchHierarchy();
    if (building()) {
        c.awaitingBatch_ = true;
        awaitingWake_.emplace_back(&c);
        return;
    }
    // On an inactive object the component waits for OnActivationChanged to wake it.
    if (c.gameObject_->activeInHierarchy()) Wake(c);
}

void Engine::OnActivationChanged(GameObject& object, bool nowActive) {
    TouchHierarchy();
    std::vector<Component*> comps;
    for (auto& c : object.components_) comps.push_back(c.get());
    for (Component* c : comps) {
        // Components of an unfinished build are left to EndBuild, which looks at the object's
        // activity when their turn comes.
        if (c == object.transform_ || c->awaitingBatch_ || c->destroyPending_) continue;
        if (nowActive) {
            Wake(*c);
        } else {
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                Hook([c] { c->OnDisable(); }, "OnDisable");
            }
            // Deactivating the object stops routines; disabling just the component, in
            // OnComponentEnabledChanged, does not.
            scheduler_.StopRoutines(*c);
        }
    }
    std::vector<GameObject*> children;
    for (auto& child : object.children_) children.push_back(child.get());
    // A child switched off by itself is unaffected, with all below it. The second test drops
    // children whose state a hook has changed again meanwhile.
    for (GameObject* child : children)
        if (child->activeSelf_ && child->activeInHierarchy() == nowActive) OnActivationChanged(*child, nowActive);
}

void Engine::OnComponentEnabledChanged(Component& c) {
    TouchHierarchy();
    // On an inactive object the flag alone is enough, since Wake reads it upon activation.
    if (c.awaitingBatch_ || !c.gameObject_->activeInHierarchy()) return;
    if (c.enabled_) {
        Wake(c);
    } else if (c.enableCalled_) {
        c.enableCalled_ = false;
        Hook([&c] { c.OnDisable(); }, "OnDisable");
    }
}

void Engine::NotifySceneLoaded(Scene& scene) {
    ForEachModule([&](EngineModule& mod) { mod.OnSceneLoaded(*this, scene); });
}

}  // namespace rs
