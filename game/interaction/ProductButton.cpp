#include "game/interaction/ProductButton.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/interaction/PressCycle.h"
#include "game/interaction/Tags.h"

void ProductButton::Describe(eng::TypeBuilder<ProductButton>& t) {
    t.Field("machine", &ProductButton::machine)
        .Field("_meshRenderer", &ProductButton::_meshRenderer)
        .Field("pressedMaterial", &ProductButton::pressedMaterial);
}

void ProductButton::Start() { press::Remember(*this); }

void ProductButton::OnTriggerEnter(eng::Collider& other) {
    if (!other.CompareTag(Tags::BlueHand) && !other.CompareTag(Tags::RedHand)) return;
    if (isPressed) return;
    isPressed = true;
    if (machine)
        machine->Product();
    else
        eng::Log::Errorf("ProductButton '{}' has no machine", name());
    press::Play(*this);
}

ENG_REGISTER_COMPONENT(ProductButton)
