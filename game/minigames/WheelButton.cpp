/*
 * Passes a trigger contact on to the wheel's machine when the collider counts as a hand; until an
 * owner is set, contacts do nothing.
 */
#include "game/minigames/WheelButton.h"

#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/interaction/Tags.h"
#include "game/minigames/WheelComputer.h"

void WheelButton::Describe(eng::TypeBuilder<WheelButton>& t) { t.Field("_owner", &WheelButton::_owner); }

void WheelButton::Init(WheelComputer* owner) { _owner = owner; }

void WheelButton::OnTriggerEnter(eng::Collider& other) {
    if (_owner && Tags::IsHand(other)) _owner->OnInteract();
}

ENG_REGISTER_COMPONENT(WheelButton)
