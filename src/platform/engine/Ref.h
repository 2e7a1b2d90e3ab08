#pragma once
// Weak handles to scene objects and components. Scene objects are owned by their scene;
// everything else holds a Ref, which reads as empty once its target is destroyed.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "platform/engine/TypeName.h"

namespace rs {

// Shared between an object and every Ref to it; outlives the object.
struct Liveness {
    bool alive = true;
};

// Base of GameObject and Component: carries the liveness block that Refs watch.
class Object {
public:
    Object() : life_(std::make_shared<Liveness>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->alive = false; }

    bool IsAlive() const { return life_->alive; }
    const std::shared_ptr<Liveness>& LivenessHandle() const { return life_; }

protected:
    void MarkDestroyed() { life_->alive = false; }
    friend class Engine;

private:
    std::shared_ptr<Liveness> life_;
};

// Thrown by a call through an empty Ref, after a warning naming the type. The engine catches it
// around every hook, routine step, delayed call and button callback: the rest of that one
// callback is skipped, never the frame, and never a crash. Code whose later steps must run
// whatever happens (giving the player the controls back) checks its Refs instead.
class MissingReferenceError : public std::runtime_error {
public:
    explicit MissingReferenceError(const std::string& type);
    const std::string& type() const { return type_; }

private:
    std::string type_;
};

[[noreturn]] void ThrowMissingReference(const std::string& type);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) life_ = static_cast<const Object*>(target)->LivenessHandle();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    // The target, or nullptr once it has been destroyed (or was never set).
    T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }

    T* operator->() const {
        T* p = get();
        if (!p) ThrowMissingReference(TypeNameOf<T>());
        return p;
    }
    T& operator*() const { return *operator->(); }

    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    template <class U>
    bool operator==(const Ref<U>& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<Liveness> life_;
};

}  // namespace rs
