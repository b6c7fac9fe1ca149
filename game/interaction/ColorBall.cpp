/*
 * Registers a component without fields, so that scenes can name it.
 */
#include "game/interaction/ColorBall.h"

#include "engine/data/TypeRegistry.h"

void ColorBall::Describe(eng::TypeBuilder<ColorBall>&) {}

ENG_REGISTER_COMPONENT(ColorBall)
