#pragma once
// An event a scene binds any number of listeners to (a path mover's end of path). Listeners
// run in the order added; one that fails (an empty Ref, a throw) is skipped, the rest still run.
#include <functional>
#include <utility>
#include <vector>

namespace rs {

class PathEvent {
public:
    using Listener = std::function<void()>;

    int Add(Listener listener);  // returns an id for Remove
    void Remove(int id);
    void Clear() { listeners_.clear(); }
    int Count() const { return static_cast<int>(listeners_.size()); }
    // Listeners added or removed while it runs take effect from the next call.
    void Invoke() const;

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

}  // namespace rs
