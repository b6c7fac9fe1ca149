/*
 * Registers the quest with only the fields inherited from BaseQuest.
 */
#include "game/core/FightQuest.h"

#include "engine/data/TypeRegistry.h"

void FightQuest::Describe(eng::TypeBuilder<FightQuest>& t) { t.Inherit<BaseQuest>(); }

ENG_REGISTER_COMPONENT(FightQuest)
