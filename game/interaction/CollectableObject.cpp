/*
 * A touch by the player or a hand leads to OnInteract, which checks the gate, sets the done state,
 * shows the result through the virtual OnCollected and then reports the step. Restoring a done
 * object calls OnCollected alone, without a report.
 */
#include "game/interaction/CollectableObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/interaction/Tags.h"

void CollectableObject::Describe(eng::TypeBuilder<CollectableObject>&) {}

void CollectableObject::OnRestored(bool done) {
    if (done) OnCollected(true);
}

void CollectableObject::OnInteract() {
    if (!AcceptsInteraction()) return;
    // Set before the report, so that whatever the report sets off already finds the object done.
    _state = true;
    OnCollected(false);
    ReportStep();
}

void CollectableObject::OnTriggerEnter(eng::Collider& other) {
    if (Tags::IsPlayerOrHand(other)) OnInteract();
}

void CollectableObject::OnCollected(bool) {
    eng::Log::Info("Collected item successfully");
    gameObject().SetActive(false);
}

ENG_REGISTER_COMPONENT(CollectableObject)
