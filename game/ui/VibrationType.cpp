/*
 * Ties each vibration strength to the lowercase name used for it as text.
 */
#include "game/ui/VibrationType.h"

#include "engine/data/Json.h"

ENG_ENUM_NAMES(VibrationType, {"light", VibrationType::light}, {"medium", VibrationType::medium},
               {"heavy", VibrationType::heavy})
