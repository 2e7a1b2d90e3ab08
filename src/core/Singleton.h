#pragma once
// Found-or-created single instance of a component type, with a lookup lock and a shut-down
// guard: once an instance of T has been destroyed, Instance() answers empty for the rest of
// the run (callers then go through an empty Ref, which is skipped with a warning).
#include <mutex>

#include "core/Game.h"
#include "platform/engine/Engine.h"

template <class T>
class Singleton : public Component {
public:
    static Ref<T> Instance() {
        RegisterReset();
        const std::string& name = TypeNameOf<T>();
        if (applicationIsQuitting) {
            Log::Warning("[Singleton] Instance '" + name + "' already destroyed on application quit. Won't create again - returning null.");
            return {};
        }
        std::lock_guard<std::mutex> guard(_lock);
        if (!_instance) {
            _instance = Engine::Current().FindObjectOfType<T>();
            if (Engine::Current().FindObjectsOfType<T>().size() > 1) {
                Log::Error("[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the scene might fix it.");
                return _instance;
            }
            if (!_instance) {
                GameObject* singleton = GameObject::Create("(singleton) " + name);
                _instance = singleton->AddComponent<T>();
                DontDestroyOnLoad(*singleton);
                Log::Info("[Singleton] An instance of " + name + " is needed in the scene, so '" + singleton->name +
                          " (GameObject)' was created with DontDestroyOnLoad.");
            } else {
                Log::Info("[Singleton] Using instance already created: " + _instance->gameObject().name);
            }
        }
        return _instance;
    }

    void Create() {}

    void OnDestroy() override { applicationIsQuitting = true; }

private:
    static void RegisterReset() {
        static const bool registered = [] {
            StaticResets::Add([] {
                _instance.reset();
                applicationIsQuitting = false;
            });
            return true;
        }();
        (void)registered;
    }

    static inline Ref<T> _instance;
    static inline std::mutex _lock;
    static inline bool applicationIsQuitting = false;
};
