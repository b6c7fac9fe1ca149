#include "game/interaction/HoldableObject.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/interaction/Tags.h"

void HoldableObject::Describe(eng::TypeBuilder<HoldableObject>& t) {
    t.Field("holdingTime", &HoldableObject::holdingTime);
}

void HoldableObject::OnRestored(bool done) {
    if (done)
        ToCompletedState();
    else
        ToResetState();
}

void HoldableObject::OnInteract() {
    if (_state || !IsBound()) return;
    if (holdingIE != 0) {
        StopRoutine(holdingIE);
        holdingIE = 0;
        ToResetState();
        return;
    }
    holdingIE = StartRoutine(OnHolding());
}

void HoldableObject::OnTriggerEnter(eng::Collider& other) {
    if (Tags::IsPlayerOrHand(other)) OnInteract();
}

void HoldableObject::OnTriggerExit(eng::Collider& other) {
    if (Tags::IsPlayerOrHand(other)) OnInteract();
}

void HoldableObject::ToResetState() {}

void HoldableObject::ToCompletedState() {}

eng::Routine HoldableObject::OnHolding() {
    co_await eng::Seconds{holdingTime};
    _state = !_state;
    if (_state) ReportStep();
}

ENG_REGISTER_COMPONENT(HoldableObject)
