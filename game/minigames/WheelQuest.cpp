#include "game/minigames/WheelQuest.h"

#include <algorithm>

#include "engine/data/TypeRegistry.h"
#include "game/minigames/WheelComputer.h"

void WheelQuest::Describe(eng::TypeBuilder<WheelQuest>& t) {
    t.Inherit<MiniGameQuest>().Field("computer", &WheelQuest::computer).Required();
}

void WheelQuest::Init(int questIndex, bool isCleared) {
    MiniGameQuest::Init(questIndex, isCleared);
    // The machine is set up a second time here; its wheel drops the first sweep for the new one.
    SetUp_DefaultState();
}

void WheelQuest::SetUp_DefaultState() {
    MiniGameQuest::SetUp_DefaultState();
    if (computer) computer->SetUp_DefaultState(this, 0, false);
}

int WheelQuest::StepsDone() const { return computer ? std::min(computer->intTrueAnswer, StepCount()) : 0; }
int WheelQuest::StepCount() const { return WheelComputer::kLampsToWin; }

bool WheelQuest::MachineWon() const { return computer && computer->GetState(); }

ENG_REGISTER_COMPONENT(WheelQuest)
