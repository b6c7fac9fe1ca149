#pragma once
// A deadly object: the player's body entering its trigger dies, which opens the revive panel.
// A large one under the level (prefab Props/KillVolume) makes falling out of the world death.
#include "engine/core/Component.h"
#include "engine/data/Json.h"

class DeathItem : public eng::Behaviour {
public:
    static void Describe(eng::TypeBuilder<DeathItem>& t);

    void OnTriggerEnter(eng::Collider& other) override;
};
