#include "game/core/Common.h"

#include "engine/core/Random.h"

// The engine's shared source is clock-seeded like a default generator, and tests can seed it.
int Common::GetRandomInt(int start, int end) { return eng::Random::Range(start, end); }
