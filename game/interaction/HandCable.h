#pragma once
// The cable between a launcher and its flying hand: a line from the launcher's muzzle to the
// hand's wrist, hidden while the hand is home.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/data/Json.h"

namespace eng {
class LineRenderer;
}

class HandCable : public eng::Behaviour {
public:
    eng::Ref<eng::Transform> from;  // the launcher's muzzle
    eng::Ref<eng::Transform> to;    // the hand's wrist
    eng::Ref<eng::LineRenderer> line;
    float slack = 0.05f;  // shorter than this, the hand counts as home and the cable is hidden
    int segments = 8;     // points along the cable
    float sag = 0.04f;    // droop at the middle per metre of cable

    static void Describe(eng::TypeBuilder<HandCable>& t);

    void LateUpdate() override;
};
