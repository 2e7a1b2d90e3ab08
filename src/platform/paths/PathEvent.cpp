/*
 * Listeners sit in a vector beside ids that count up from 1, and Invoke calls them from a copy, so
 * a listener may add or remove entries while it runs.
 */
#include "platform/paths/PathEvent.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace rs {

int PathEvent::Add(Listener listener) {
    // An empty function gets 0, which is outside the ids handed out.
    if (!listener) return 0;
    const int id = nextId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void PathEvent::Remove(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](const auto& l) { return l.first == id; }),
                     listeners_.end());
}

void PathEvent::Invoke() const {
    const auto snapshot = listeners_;
    for (const auto& [id, fn] : snapshot) Engine::Guarded(fn, "a path event listener");
}

}  // namespace rs
