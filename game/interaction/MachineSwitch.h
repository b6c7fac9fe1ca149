#pragma once
// A machine's loose switch part to pick up: touched by the player or a hand, it reports its quest step and
// disappears, as any collectable.
#include "engine/data/Json.h"
#include "game/interaction/CollectableObject.h"

class MachineSwitch : public CollectableObject {
public:
    static void Describe(eng::TypeBuilder<MachineSwitch>& t);
};
