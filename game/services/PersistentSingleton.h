#pragma once
// The persistent singleton base: the first instance registers itself and survives scene loads,
// a later duplicate destroys its own object, and Instance() finds the live one or creates an
// object for it, so it is never empty. The studio toolkit names the same class.
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace Orbis {

template <typename T>
class PersistentSingleton : public eng::Behaviour {
public:
    static T* Instance() {
        if (!_instance) _instance = eng::Engine::Get().template FindObjectOfType<T>();
        if (!_instance) {
            eng::GameObject* go =
                eng::Engine::Get().CreateObject("[PersistentSingleton-" + eng::Engine::TypeNameOf<T>() + "]");
            _instance = go->template AddComponent<T>();
        }
        return _instance.Get();
    }

protected:
    void Awake() override {
        if (!eng::Application::isPlaying()) return;
        if (!_instance) {
            _instance = static_cast<T*>(this);
            eng::Engine::Get().DontDestroyOnLoad(&gameObject());
            _enabled = true;
        } else if (_instance.Get() != this) {
            eng::Engine::Get().Destroy(&gameObject());
        }
    }

    static inline eng::Ref<T> _instance;
    bool _enabled = false;
};

}  // namespace Orbis
