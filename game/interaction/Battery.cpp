/*
 * Registers the battery with the collectable's fields; its behaviour is all inherited.
 */
#include "game/interaction/Battery.h"

#include "engine/data/TypeRegistry.h"

void Battery::Describe(eng::TypeBuilder<Battery>& t) { t.Inherit<CollectableObject>(); }

ENG_REGISTER_COMPONENT(Battery)
