/*
 * Passes each accepted press on to the machine's Product(); without a machine the press still
 * plays, because PressButton moves the cap after OnPressed() whatever happened here.
 */
#include "game/interaction/ProductButton.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"

void ProductButton::Describe(eng::TypeBuilder<ProductButton>& t) {
    t.Field("machine", &ProductButton::machine).Inherit<PressButton>();
}

void ProductButton::OnPressed() {
    if (machine)
        machine->Product();
    else
        eng::Log::Errorf("ProductButton '{}' has no machine", name());
}

ENG_REGISTER_COMPONENT(ProductButton)
