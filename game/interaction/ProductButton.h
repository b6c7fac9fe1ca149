#pragma once
// A machine's press button: each press asks the machine for its product.
#include "engine/core/Object.h"
#include "engine/data/Json.h"
#include "game/interaction/Machine.h"
#include "game/interaction/PressButton.h"

class ProductButton : public PressButton {
public:
    eng::Ref<Machine> machine;

    static void Describe(eng::TypeBuilder<ProductButton>& t);

protected:
    void OnPressed() override;
};
