/*
 * Registers the component and exposes its list of balls as data.
 */
#include "game/minigames/PasswordBoard.h"

#include "engine/data/TypeRegistry.h"

void PasswordBoard::Describe(eng::TypeBuilder<PasswordBoard>& t) { t.Field("_balls", &PasswordBoard::_balls); }

ENG_REGISTER_COMPONENT(PasswordBoard)
