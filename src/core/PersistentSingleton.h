#pragma once
// Claims its slot when created and survives scene loads; later copies destroy themselves.
// A subclass that overrides Awake must call PersistentSingleton<T>::Awake() first.
#include "core/Game.h"
#include "platform/engine/Engine.h"

template <class T>
class PersistentSingleton : public Component {
public:
    static Ref<T> Instance() {
        if (!_instance) _instance = Engine::Current().FindObjectOfType<T>();
        if (!_instance) {
            GameObject* host = GameObject::Create(TypeNameOf<T>());
            T* created = host->AddComponent<T>();
            // Inside a scene build the creation step waits for the build to end; claim now.
            if (!_instance) {
                _instance = created;
                DontDestroyOnLoad(*host);
            }
        }
        return _instance;
    }

    void Awake() override {
        if (!_instance) {
            _instance = static_cast<T*>(this);
            DontDestroyOnLoad(gameObject());
        } else if (_instance.get() != this) {
            Destroy(&gameObject());
        }
    }

private:
    static inline Ref<T> _instance;
};
