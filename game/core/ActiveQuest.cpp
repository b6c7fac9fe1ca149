#include "game/core/ActiveQuest.h"

#include "engine/data/TypeRegistry.h"

void ActiveQuest::Describe(eng::TypeBuilder<ActiveQuest>& t) {
    t.Inherit<CollectQuest>().Field("machine", &ActiveQuest::machine);
}

void ActiveQuest::Init(int questIndex, bool isCleared) {
    CollectQuest::Init(questIndex, isCleared);
    if (machine) machine->SetUp_DefaultState(this, -1, IsCleared());
}

void ActiveQuest::OnComplete() {
    if (machine) machine->OnInteract();
    AdvanceChapter();
}

ENG_REGISTER_COMPONENT(ActiveQuest)
