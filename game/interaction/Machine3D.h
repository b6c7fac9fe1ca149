#pragma once
// The hand machine: with material loaded and power on, a press spins its wheel for 2 s, then
// a copy of the hand template appears at sourcePlace and rides the conveyor to endPlace,
// tagged "Hand" so the painter takes it in. One product per load; presses during a run are
// ignored.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/data/Json.h"
#include "game/interaction/Machine.h"

class Machine3D : public Machine {
public:
    eng::Ref<eng::GameObject> hand;        // template of the produced hand
    eng::Ref<eng::GameObject> circle;      // the wheel that spins while making
    eng::Ref<eng::Transform> sourcePlace;  // where the product appears
    eng::Ref<eng::Transform> endPlace;     // where the conveyor takes it
    bool isMaking = false;

    // The tag the product carries.
    static inline const std::string kProductTag = "Hand";

    static void Describe(eng::TypeBuilder<Machine3D>& t);

    void Product() override;

private:
    void FinishProduct();
};
