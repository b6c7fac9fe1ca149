/*
 * Replaces the collectable's touch test with one for the Fuzzle tag; what follows a touch is the
 * inherited OnInteract.
 */
#include "game/interaction/FinishObject.h"

#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/interaction/Tags.h"

void FinishObject::Describe(eng::TypeBuilder<FinishObject>& t) { t.Inherit<CollectableObject>(); }

void FinishObject::OnTriggerEnter(eng::Collider& other) {
    if (other.CompareTag(Tags::Fuzzle)) OnInteract();
}

ENG_REGISTER_COMPONENT(FinishObject)
