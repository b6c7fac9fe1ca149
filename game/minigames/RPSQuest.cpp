/*
 * Ties the quest to its machine: set-up hands the machine this quest, step 0 and the cleared flag,
 * and progress is read back from the machine, so no win count is kept here.
 */
#include "game/minigames/RPSQuest.h"

#include <algorithm>

#include "engine/data/TypeRegistry.h"
#include "game/minigames/RPSComputer.h"

void RPSQuest::Describe(eng::TypeBuilder<RPSQuest>& t) {
    t.Inherit<MiniGameQuest>().Field("computer", &RPSQuest::computer).Required();
}

void RPSQuest::SetUp_DefaultState() {
    MiniGameQuest::SetUp_DefaultState();
    if (computer) computer->SetUp_DefaultState(this, 0, IsCleared());
}

int RPSQuest::StepsDone() const { return computer ? std::min(computer->winTimes, StepCount()) : 0; }
int RPSQuest::StepCount() const { return RPSComputer::kWinsNeeded; }

bool RPSQuest::MachineWon() const { return computer && computer->GetState(); }

ENG_REGISTER_COMPONENT(RPSQuest)
