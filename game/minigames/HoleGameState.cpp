/*
 * Ties each hole game phase to a text name for data.
 */
#include "game/minigames/HoleGameState.h"

#include "engine/data/Json.h"

ENG_ENUM_NAMES(HoleGameState, {"Playing", HoleGameState::Playing}, {"Waiting", HoleGameState::Waiting},
               {"Lose", HoleGameState::Lose}, {"Win", HoleGameState::Win})
