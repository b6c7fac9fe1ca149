#pragma once
// Tints the right hand's on-screen button the colour of the model on the right launcher, so
// a player lent the green hand or given the mace is not shown a red button.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Json.h"

class HandButtonColor : public eng::Behaviour {
public:
    eng::Color red{0.8f, 0.2f, 0.16f, 0.85f};
    eng::Color mace{0.45f, 0.45f, 0.5f, 0.85f};
    eng::Color green{0.25f, 0.7f, 0.3f, 0.85f};

    static void Describe(eng::TypeBuilder<HandButtonColor>& t);
    void Update() override;
};
