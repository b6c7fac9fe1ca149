#pragma once
// The studio toolkit's singleton bases. Each keeps one weak slot per manager type: a destroyed
// manager reads as empty, so a slot never points at freed memory.
//
//   Singleton<T>           newest instance wins; Instance() finds or creates one
//   PersistentSingleton<T> first instance survives scene loads, later copies destroy themselves
//   HumbleSingleton<T>     newest instance wins; Instance() finds one but never creates it
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/services/PersistentSingleton.h"

namespace Vex::Essentials::Scripts::Tools {

template <typename T>
class Singleton : public eng::Behaviour {
public:
    // Never empty: the first active instance, else a new object made for it.
    static T* Instance() {
        if (!_instance) _instance = eng::Engine::Get().template FindObjectOfType<T>();
        if (!_instance) {
            eng::GameObject* go = eng::Engine::Get().CreateObject("[Singleton-" + eng::Engine::TypeNameOf<T>() + "]");
            _instance = go->template AddComponent<T>();
        }
        return _instance.Get();
    }

protected:
    void Awake() override {
        // Editor previews build objects without playing; they must not take the slot.
        if (!eng::Application::isPlaying()) return;
        _instance = static_cast<T*>(this);
    }

    static inline eng::Ref<T> _instance;
};

// One class serves both the toolkit and the services kit, which stands alone and owns it.
template <typename T>
using PersistentSingleton = Orbis::PersistentSingleton<T>;

template <typename T>
class HumbleSingleton : public eng::Behaviour {
public:
    // The first active instance, or null with a log line: scenes that need one must hold one.
    static T* Instance() {
        if (!_instance) _instance = eng::Engine::Get().template FindObjectOfType<T>();
        if (!_instance) eng::Log::Info("The HumbleSingleton is not found (NULL) on scene");
        return _instance.Get();
    }

protected:
    void Awake() override { _instance = static_cast<T*>(this); }

    static inline eng::Ref<T> _instance;
};

}  // namespace Vex::Essentials::Scripts::Tools
