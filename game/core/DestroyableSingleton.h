#pragma once
// The game's per-scene manager base (GameManager): each scene's instance takes the slot when it
// is created and dies with its scene.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

template <typename T>
class DestroyableSingleton : public eng::Behaviour {
public:
    static inline eng::Ref<T> Instance;

protected:
    void Awake() override { Instance = static_cast<T*>(this); }
};
