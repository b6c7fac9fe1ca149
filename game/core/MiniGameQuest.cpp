#include "game/core/MiniGameQuest.h"

#include "game/minigames/Door.h"

void MiniGameQuest::Describe(eng::TypeBuilder<MiniGameQuest>& t) {
    t.Inherit<BaseQuest>().Field("outDoor", &MiniGameQuest::outDoor);
}

void MiniGameQuest::Init(int questIndex, bool isCleared) {
    BaseQuest::Init(questIndex, isCleared);
    completed_ = false;
    SetUp_DefaultState();
}

void MiniGameQuest::SetUp_DefaultState() {
    if (outDoor) outDoor->SetUp_DefaultState(this, 0, IsCleared());
}

void MiniGameQuest::OnDoStep(int indexInQuest) {
    if (indexInQuest == 0 && MachineWon()) OnComplete();
}

void MiniGameQuest::OnComplete() {
    if (completed_ || IsCleared()) return;
    completed_ = true;
    // Winning is what a code lock on this exit waits for: the quest has no key to enter, and
    // interacting with a locked door would only report back here.
    if (outDoor) outDoor->UnlockPasword();
    AdvanceChapter();
}
