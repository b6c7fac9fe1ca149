#pragma once
// The game's persistent manager base (GameDataManager, SoundManager): the first instance lives
// for the whole run; a copy placed in a later scene destroys its own object while it is set up.
// Instance is a plain slot that callers read directly; it reads empty until the first instance
// is set up, and again once that object is destroyed.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

template <typename T>
class PersistentSingleton : public eng::Behaviour {
public:
    static inline eng::Ref<T> Instance;

protected:
    void Awake() override {
        if (Instance) {
            eng::Engine::Get().Destroy(&gameObject());
            return;
        }
        Instance = static_cast<T*>(this);
        eng::Engine::Get().DontDestroyOnLoad(&gameObject());
    }
};
