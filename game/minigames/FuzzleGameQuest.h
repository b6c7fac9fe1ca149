#pragma once
// The hole game's quest: the machine reports step 0 when it is won, which completes the quest.
#include "engine/core/Object.h"
#include "engine/data/Json.h"
#include "game/core/MiniGameQuest.h"

class FuzzleHoleGame;

class FuzzleGameQuest : public MiniGameQuest {
public:
    eng::Ref<FuzzleHoleGame> computer;

    static void Describe(eng::TypeBuilder<FuzzleGameQuest>& t);

    void Init(int questIndex, bool isCleared) override;
    void SetUp_DefaultState() override;

protected:
    // Step 0 counts only once the machine has been won: a code-locked exit reports step 0 too.
    bool MachineWon() const override;
};
