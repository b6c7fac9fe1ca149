#pragma once
// The rock-paper-scissors quest: won when its machine reports the third counted win.
#include "engine/core/Object.h"
#include "engine/data/Json.h"
#include "game/core/MiniGameQuest.h"

class RPSComputer;

class RPSQuest : public MiniGameQuest {
public:
    eng::Ref<RPSComputer> computer;  // required

    static void Describe(eng::TypeBuilder<RPSQuest>& t);

    void SetUp_DefaultState() override;

    // The hint counts the wins.
    int StepsDone() const override;
    int StepCount() const override;

protected:
    // Step 0 counts only once the machine has been won: a code-locked exit reports step 0 too.
    bool MachineWon() const override;
};
