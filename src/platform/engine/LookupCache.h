#pragma once
// A component lookup remembered until the hierarchy next changes (a component added or
// destroyed, an object created, moved, activated or destroyed, a component enabled), so it
// gives what the lookup itself would, without repeating it every frame:
//     PathMover* mover = mover_.Get([&] { return GetComponent<PathMover>(); });
#include <cstdint>

#include "platform/engine/Engine.h"

namespace rs {

template <class T>
class LookupCache {
public:
    template <class Find>
    T* Get(Find&& find) {
        const std::uint64_t version = Engine::Current().hierarchyVersion();
        if (version != version_) {
            found_ = Ref<T>(find());
            version_ = version;
        }
        return found_.get();
    }

private:
    Ref<T> found_;
    std::uint64_t version_ = 0;  // the engine's versions start at 1
};

}  // namespace rs
