/*
 * Turns trigger contacts into a hold timer. Enter and exit events maintain contacts_, and its
 * change from empty to occupied or back calls OnInteract, which starts or cancels the OnHolding
 * routine depending on holdingIE.
 */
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
    if (Tags::IsPlayerOrHand(other)) ContactBegan(other);
}

void HoldableObject::OnTriggerExit(eng::Collider& other) {
    if (Tags::IsPlayerOrHand(other)) ContactEnded(other);
}

void HoldableObject::ContactBegan(eng::Collider& other) {
    // The arriving collider is erased before being added, so a repeated enter counts once.
    std::erase_if(contacts_, [&other](const eng::Ref<eng::Collider>& c) {
        return !c || c.Get() == &other || !c->enabled() || !c->gameObject().activeInHierarchy();
    });
    contacts_.emplace_back(&other);
    // One contact may remain after stale ones are dropped while a hold is running; the holdingIE
    // test lets that hold continue instead of cancelling it.
    if (contacts_.size() == 1 && holdingIE == 0) OnInteract();
}

void HoldableObject::ContactEnded(eng::Collider& other) {
    std::erase_if(contacts_, [&other](const eng::Ref<eng::Collider>& c) {
        return !c || c.Get() == &other || !c->enabled() || !c->gameObject().activeInHierarchy();
    });
    if (contacts_.empty() && holdingIE != 0) OnInteract();
}

void HoldableObject::ToResetState() {}

void HoldableObject::ToCompletedState() {}

eng::Routine HoldableObject::OnHolding() {
    co_await eng::Seconds{holdingTime};
    // OnInteract starts the timer only while _state is false, so this flip normally completes the
    // object.
    _state = !_state;
    if (_state) ReportStep();
}

ENG_REGISTER_COMPONENT(HoldableObject)
