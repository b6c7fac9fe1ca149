#pragma once
// A wall lever: touched by the player or a hand, it reports its quest step and its handle
// swings down. It stays in view; a lever restored as already pulled swings silently.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"
#include "game/interaction/CollectableObject.h"

class Lever : public CollectableObject {
public:
    eng::Ref<eng::GameObject> leverStick;  // the handle

    static void Describe(eng::TypeBuilder<Lever>& t);

protected:
    void OnCollected(bool isInit) override;
};
