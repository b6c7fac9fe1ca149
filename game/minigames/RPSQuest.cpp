#include "game/minigames/RPSQuest.h"

#include "engine/data/TypeRegistry.h"
#include "game/minigames/RPSComputer.h"

void RPSQuest::Describe(eng::TypeBuilder<RPSQuest>& t) {
    t.Inherit<MiniGameQuest>().Field("computer", &RPSQuest::computer).Required();
}

void RPSQuest::SetUp_DefaultState() {
    MiniGameQuest::SetUp_DefaultState();
    if (computer) computer->SetUp_DefaultState(this, 0, IsCleared());
}

void RPSQuest::OnDoStep(int indexInQuest) {
    if (indexInQuest == 0) OnComplete();
}

ENG_REGISTER_COMPONENT(RPSQuest)
