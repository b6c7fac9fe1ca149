/*
 * Ties a FuzzleHoleGame to its quest, passing it this quest, step 0 and the cleared flag, and
 * reads the win back from the machine's state.
 */
#include "game/minigames/FuzzleGameQuest.h"

#include "engine/data/TypeRegistry.h"
#include "game/minigames/FuzzleHoleGame.h"

void FuzzleGameQuest::Describe(eng::TypeBuilder<FuzzleGameQuest>& t) {
    t.Inherit<MiniGameQuest>().Field("computer", &FuzzleGameQuest::computer).Required();
}

void FuzzleGameQuest::Init(int questIndex, bool isCleared) {
    MiniGameQuest::Init(questIndex, isCleared);
    // Runs after the base call, which takes the cleared flag, because the setup passes IsCleared
    // on to the machine.
    SetUp_DefaultState();
}

void FuzzleGameQuest::SetUp_DefaultState() {
    MiniGameQuest::SetUp_DefaultState();
    if (computer) computer->SetUp_DefaultState(this, 0, IsCleared());
}

bool FuzzleGameQuest::MachineWon() const { return computer && computer->GetState(); }

ENG_REGISTER_COMPONENT(FuzzleGameQuest)
