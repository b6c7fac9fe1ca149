#pragma once
// Base of the connect quest and the machine mini-game quests: an optional exit door that
// opens when the quest is won (a code lock on it included), and SetUp_DefaultState, where each
// kind binds its objects.
#include "engine/core/Object.h"
#include "engine/data/Json.h"
#include "game/core/BaseQuest.h"

class Door;

class MiniGameQuest : public BaseQuest {
public:
    eng::Ref<Door> outDoor;  // may be empty

    static void Describe(eng::TypeBuilder<MiniGameQuest>& t);

    void Init(int questIndex, bool isCleared) override;
    void OnComplete() override;
    // Binds the exit door under number 0 (opened at once when the quest starts cleared).
    virtual void SetUp_DefaultState();
};
