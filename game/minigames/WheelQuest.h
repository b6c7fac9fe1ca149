#pragma once
// The prize wheel's quest: won when its machine has lit three lamps.
#include "engine/core/Object.h"
#include "engine/data/Json.h"
#include "game/core/MiniGameQuest.h"

class WheelComputer;

class WheelQuest : public MiniGameQuest {
public:
    eng::Ref<WheelComputer> computer;

    static void Describe(eng::TypeBuilder<WheelQuest>& t);

    void Init(int questIndex, bool isCleared) override;
    void SetUp_DefaultState() override;

    // The hint counts the lamps lit.
    int StepsDone() const override;
    int StepCount() const override;

protected:
    // Step 0 counts only once the machine has been won: a code-locked exit reports step 0 too.
    bool MachineWon() const override;
};
