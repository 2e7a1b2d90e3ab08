/*
 * Runs routines and delayed calls for components from one list of entries. StartRoutine runs a
 * routine to its first wait, Schedule files a call with a due time, and Tick steps whatever is
 * ready. Stopping something only marks its entry dead and parks its coroutine frame; Tick erases
 * dead entries after its walk, and CollectGarbage destroys parked frames once nothing is
 * executing. Callbacks may therefore add or stop entries while the walk is under way.
 */
#include "platform/engine/Scheduler.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace rs {
namespace {

bool WaitElapsed(const WaitState& w, const Time& time) {
    // A routine that suspends in frame 10 resumes in frame 11 at the earliest, even for a wait of
    // zero seconds.
    if (time.frameCount <= w.frame) return false;
    switch (w.kind) {
        case WaitState::Kind::None:
        case WaitState::Kind::Frame: return true;
        case WaitState::Kind::GameSeconds: return time.time >= w.until;
        case WaitState::Kind::RealSeconds: return time.realtimeSinceStartup >= w.until;
        case WaitState::Kind::Until: return !w.predicate || w.predicate();
    }
    return true;
}

// Rethrows to sort the error by type; MissingReferenceError has to be caught before its base
// std::exception, or it would be logged twice.
void ReportError(std::exception_ptr error, const char* what) {
    try {
        std::rethrow_exception(error);
    } catch (const MissingReferenceError&) {
        // Already reported where the empty Ref was used.
    } catch (const std::exception& e) {
        Log::Error("{} stopped by an error: {}", what, e.what());
    } catch (...) {
        Log::Error("{} stopped by an unknown error", what);
    }
}

}  // namespace

Scheduler::~Scheduler() {
    for (Entry& e : entries_) Kill(e);
    CollectGarbage();
}

// A routine may stop itself (or be stopped by the routine running now), so frames are only
// destroyed once no routine is executing.
void Scheduler::Kill(Entry& e) {
    if (e.routine) graveyard_.push_back(e.routine);
    e.routine = {};
    e.dead = true;
}

void Scheduler::CollectGarbage() {
    if (ticking_ || running_ > 0) return;
    // Destroying the root frame destroys the awaited child frames too: the awaiters own them.
    std::vector<Routine::Handle> frames;
    // Destroying a frame runs its locals' destructors, which may call back in and add to
    // graveyard_, so the loop walks a list of its own.
    frames.swap(graveyard_);
    for (Routine::Handle h : frames) h.destroy();
}

Scheduler::Id Scheduler::StartRoutine(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    Entry e;
    e.id = nextId_++;
    e.owner = &owner;
    e.ownerLife = owner.LivenessHandle();
    e.routine = h;
    e.isRoutine = true;
    entries_.push_back(std::move(e));
    Entry& added = entries_.back();
    // While running_ is above zero CollectGarbage does nothing, so a routine that stops itself
    // during this first run keeps its frame until resume returns.
    ++running_;
    h.resume();
    --running_;
    if (!added.dead && h.done()) {
        if (h.promise().error) ReportError(h.promise().error, "A routine");
        Kill(added);
    }
    CollectGarbage();
    return added.dead ? 0 : added.id;
}

void Scheduler::StopRoutine(Id id) {
    for (Entry& e : entries_)
        if (e.id == id && e.routine) Kill(e);
    CollectGarbage();
}

void Scheduler::StopRoutines(const Component& owner) {
    for (Entry& e : entries_)
        if (e.owner == &owner && e.routine) Kill(e);
    CollectGarbage();
}

Scheduler::Id Scheduler::Schedule(Component& owner, std::string key, std::function<void()> action,
                                  float delay, float repeat, bool realtime) {
    const Time& t = owner.engine().time();
    Entry e;
    e.id = nextId_++;
    e.owner = &owner;
    e.ownerLife = owner.LivenessHandle();
    e.key = std::move(key);
    e.action = std::move(action);
    e.realtime = realtime;
    e.due = (realtime ? t.realtimeSinceStartup : t.time) + delay;
    e.repeat = repeat;
    e.frame = t.frameCount;
    entries_.push_back(std::move(e));
    return entries_.back().id;
}

// An empty key cancels all the owner's delayed calls; no garbage pass follows, as they hold no
// coroutine frames.
void Scheduler::Cancel(const Component& owner, const std::string& key) {
    for (Entry& e : entries_)
        if (e.owner == &owner && !e.isRoutine && !e.dead && (key.empty() || e.key == key)) Kill(e);
}

bool Scheduler::IsScheduled(const Component& owner, const std::string& key) const {
    for (const Entry& e : entries_)
        if (e.owner == &owner && !e.dead && !e.isRoutine && (key.empty() || e.key == key)) return true;
    return false;
}

void Scheduler::DropOwner(const Component& owner) {
    for (Entry& e : entries_)
        if (e.owner == &owner && !e.dead) Kill(e);
    CollectGarbage();
}

bool Scheduler::StepRoutine(Entry& e, const Time& time) {
    // The innermost awaited routine holds the wait that counts; when it ends, it passes control
    // straight to its parent within the same resume.
    Routine::Handle leaf = e.routine;
    while (leaf.promise().child) leaf = leaf.promise().child;
    if (!WaitElapsed(leaf.promise().wait, time)) return false;
    // Cleared before resuming, since the routine may store its next wait while it runs.
    leaf.promise().wait = WaitState{};
    Routine::Handle root = e.routine;
    leaf.resume();
    if (e.dead || !root.done()) return false;
    if (root.promise().error) ReportError(root.promise().error, "A routine");
    return true;
}

void Scheduler::Tick(const Time& time) {
    if (ticking_) return;
    ticking_ = true;
    const Id limit = nextId_;  // entries scheduled during this tick wait for a later frame
    for (auto it = entries_.begin(); it != entries_.end() && it->id < limit; ++it) {
        Entry& e = *it;
        if (e.dead) continue;
        // Checked through the shared liveness block, because the owner pointer may dangle by now.
        if (!e.ownerLife->alive) {
            Kill(e);
            continue;
        }
        if (e.isRoutine) {
            if (StepRoutine(e, time)) Kill(e);
            continue;
        }
        if (time.frameCount <= e.frame) continue;
        const double now = e.realtime ? time.realtimeSinceStartup : time.time;
        if (now < e.due) continue;
        std::function<void()> action = e.action;
        if (e.repeat > 0.0f) {
            // Counts from the due time, not from now: a call due at 5.0 with repeat 1.0 that runs
            // at 5.3 is next due at 6.0.
            e.due += e.repeat;
            e.frame = time.frameCount;
        } else {
            Kill(e);
        }
        try {
            action();
        } catch (...) {
            ReportError(std::current_exception(), "A delayed call");
        }
    }
    entries_.remove_if([](const Entry& e) { return e.dead; });
    // Has to be reset first, or CollectGarbage would return without destroying anything.
    ticking_ = false;
    CollectGarbage();
}

std::size_t Scheduler::RoutineCount() const {
    std::size_t n = 0;
    for (const Entry& e : entries_) n += (!e.dead && e.isRoutine);
    return n;
}

std::size_t Scheduler::DelayedCallCount() const {
    std::size_t n = 0;
    for (const Entry& e : entries_) n += (!e.dead && !e.isRoutine);
    return n;
}

}  // namespace rs
