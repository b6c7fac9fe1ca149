#pragma once
// A loose physics box the scenes may push about: AddForce shoves it along a direction, for
// events wired up in a scene.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"

namespace eng {
class Rigidbody;
}

class Cube : public eng::Behaviour {
public:
    static constexpr float kForceScale = 100.f;

    static void Describe(eng::TypeBuilder<Cube>& t);

    void Awake() override;
    // A continuous force of transformForward x 100 over the next physics step.
    void AddForce(const eng::Vec3& transformForward);

private:
    eng::Ref<eng::Rigidbody> _rigidbody;  // the body on its own object, taken when it wakes
};
