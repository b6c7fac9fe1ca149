#pragma once
// The prize wheel's stop button: a launched hand hitting it stops the arrow.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"

namespace eng {
class Collider;
}

class WheelComputer;

class WheelButton : public eng::Behaviour {
public:
    eng::Ref<WheelComputer> _owner;

    static void Describe(eng::TypeBuilder<WheelButton>& t);

    void Init(WheelComputer* owner);
    void OnTriggerEnter(eng::Collider& other) override;
};
