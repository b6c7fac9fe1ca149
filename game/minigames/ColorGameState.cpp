/*
 * Gives the colour machine's two states their text names.
 */
#include "game/minigames/ColorGameState.h"

#include "engine/data/Json.h"

ENG_ENUM_NAMES(ColorGameState, {"Playing", ColorGameState::Playing}, {"Waiting", ColorGameState::Waiting})
