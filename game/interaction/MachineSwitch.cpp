/*
 * Registers the component; its behaviour comes entirely from the collectable base.
 */
#include "game/interaction/MachineSwitch.h"

#include "engine/data/TypeRegistry.h"

void MachineSwitch::Describe(eng::TypeBuilder<MachineSwitch>& t) { t.Inherit<CollectableObject>(); }

ENG_REGISTER_COMPONENT(MachineSwitch)
