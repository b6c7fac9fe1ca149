#pragma once
// A toy bear to pick up: touched by the player or a hand, it reports its quest step and
// disappears, as any collectable.
#include "engine/data/Json.h"
#include "game/interaction/CollectableObject.h"

class Bear : public CollectableObject {
public:
    static void Describe(eng::TypeBuilder<Bear>& t);
};
