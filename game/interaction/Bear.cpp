/*
 * Registers the bear with the collectable's fields; its behaviour is all inherited.
 */
#include "game/interaction/Bear.h"

#include "engine/data/TypeRegistry.h"

void Bear::Describe(eng::TypeBuilder<Bear>& t) { t.Inherit<CollectableObject>(); }

ENG_REGISTER_COMPONENT(Bear)
