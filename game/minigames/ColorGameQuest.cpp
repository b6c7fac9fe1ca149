/*
 * Ties a ColorGame to its quest: setup hands the machine this quest, step number 0 and the cleared
 * flag, and MachineWon reads the win back from the machine, with a missing machine counting as not
 * won.
 */
#include "game/minigames/ColorGameQuest.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/minigames/ColorGame.h"

void ColorGameQuest::Describe(eng::TypeBuilder<ColorGameQuest>& t) {
    t.Inherit<MiniGameQuest>().Field("computer", &ColorGameQuest::computer).Required();
}

void ColorGameQuest::SetUp_DefaultState() {
    MiniGameQuest::SetUp_DefaultState();
    if (!computer) {
        eng::Log::Errorf("ColorGameQuest '{}' has no computer and can never complete", name());
        return;
    }
    computer->SetUp_DefaultState(this, 0, IsCleared());
}

bool ColorGameQuest::MachineWon() const { return computer && computer->IsWon(); }

ENG_REGISTER_COMPONENT(ColorGameQuest)
