#pragma once
// The goal the chasing monster is lured to: when the monster reaches it, its quest step is
// done and it disappears (quest gate and done state as for any collectable). The player's body
// and the hands pass through it unnoticed.
#include "engine/data/Json.h"
#include "game/interaction/CollectableObject.h"

class FinishObject : public CollectableObject {
public:
    static void Describe(eng::TypeBuilder<FinishObject>& t);

    void OnTriggerEnter(eng::Collider& other) override;
};
