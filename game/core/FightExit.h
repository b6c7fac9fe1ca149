#pragma once
// A fight quest's way out. The fight quest itself never completes: the chapter waits on it
// until the player's body reaches this trigger while that quest is current, and then moves on.
// Reached earlier (the quest not begun) or later, it does nothing.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"

class FightQuest;

class FightExit : public eng::Behaviour {
public:
    eng::Ref<FightQuest> quest;

    static void Describe(eng::TypeBuilder<FightExit>& t);

    void OnTriggerEnter(eng::Collider& other) override;
};
