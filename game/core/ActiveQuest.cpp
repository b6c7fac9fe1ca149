/*
 * Hands every machine that is set its starting state in Init and switches them all on when the
 * quest completes.
 */
#include "game/core/ActiveQuest.h"

#include "engine/data/TypeRegistry.h"

void ActiveQuest::Describe(eng::TypeBuilder<ActiveQuest>& t) {
    t.Inherit<CollectQuest>().Field("machine", &ActiveQuest::machine).Field("machines", &ActiveQuest::machines);
}

template <typename F>
void ActiveQuest::ForEachMachine(F&& f) {
    if (machine) f(*machine);
    for (const auto& m : machines)
        if (m) f(*m);
}

void ActiveQuest::Init(int questIndex, bool isCleared) {
    CollectQuest::Init(questIndex, isCleared);
    // Runs after the base Init, which the cleared state read here depends on.
    ForEachMachine([this](IInteractableObject& m) { m.SetUp_DefaultState(this, -1, IsCleared()); });
}

void ActiveQuest::OnComplete() {
    ForEachMachine([](IInteractableObject& m) { m.OnInteract(); });
    // Comes last, so the machines react while this quest is still current.
    AdvanceChapter();
}

ENG_REGISTER_COMPONENT(ActiveQuest)
