#pragma once
// A battery to pick up: touched by the player or a hand, it reports its quest step and
// disappears, as any collectable.
#include "engine/data/Json.h"
#include "game/interaction/CollectableObject.h"

class Battery : public CollectableObject {
public:
    static void Describe(eng::TypeBuilder<Battery>& t);
};
