#pragma once
// Base of every behaviour. Hooks run at the engine's moments, in the order of the frame
// (see Engine.h). Creation runs Awake then OnEnable for active objects; Start runs once
// before the first Update, after every Awake of the scene it was loaded with.
#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scheduler.h"

namespace rs {

class Collider;
class Engine;
class GameObject;
class Transform;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Engine& engine() const;

    // Behaviour.enabled: a disabled component gets no Update/FixedUpdate/LateUpdate.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // The type name as the control protocol and log lines show it.
    std::string TypeName() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

    // Routines owned by this component (see Routine.h).
    Scheduler::Id StartCoroutine(Routine routine);
    void StopCoroutine(Scheduler::Id id);
    void StopAllCoroutines();

    // Delayed calls by operation: Invoke(&Car::Leave, 2.5f). They keep running while the
    // object is inactive and end when it is destroyed.
    template <class T>
    void Invoke(void (T::*op)(), float delay) { InvokeNamed(OpKey(op), BindOp(op), delay, -1.0f); }
    template <class T>
    void InvokeRepeating(void (T::*op)(), float delay, float rate) { InvokeNamed(OpKey(op), BindOp(op), delay, rate); }
    template <class T>
    void CancelInvoke(void (T::*op)()) { CancelInvokeNamed(OpKey(op)); }
    void CancelInvoke() { CancelInvokeNamed(""); }
    template <class T>
    bool IsInvoking(void (T::*op)()) const { return IsInvokingNamed(OpKey(op)); }

    void InvokeNamed(const std::string& key, std::function<void()> action, float delay, float repeat);
    void CancelInvokeNamed(const std::string& key);
    bool IsInvokingNamed(const std::string& key) const;

    // The per-frame hooks a component type overrides; the engine calls only those. A type
    // attached without its static type known is assumed to override all of them.
    enum FrameHook : std::uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4, kAllFrameHooks = 7 };
    template <class T>
    static constexpr std::uint8_t FrameHooksOf() {
        std::uint8_t hooks = 0;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) hooks |= kFixedUpdateHook;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) hooks |= kUpdateHook;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) hooks |= kLateUpdateHook;
        return hooks;
    }

private:
    friend class GameObject;
    friend class Engine;

    template <class T>
    static std::string OpKey(void (T::*op)()) {
        std::string key(reinterpret_cast<const char*>(&op), sizeof(op));
        return TypeNameOf<T>() + "::" + key;
    }
    template <class T>
    std::function<void()> BindOp(void (T::*op)()) {
        T* self = static_cast<T*>(this);
        return [self, op] { (self->*op)(); };
    }

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool awaitingBatch_ = false;  // created inside a scene/template build; Awake runs when it ends
    bool destroyPending_ = false;
    std::uint8_t frameHooks_ = kAllFrameHooks;
};

}  // namespace rs
