#pragma once
// The prize wheel's dial: an arrow swinging back and forth between two poses for as long as
// the machine lets it. The machine stops it and reads where it stopped. The sweep is one
// tween on the dial, turning the arrow.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/data/Json.h"

class Wheel : public eng::Behaviour {
public:
    eng::Vec3 _startPos{0, 0, -90};  // local Euler degrees at the start of a sweep
    eng::Vec3 _endPos{0, 0, 90};     // and at its end
    eng::Ref<eng::Transform> arrow;
    float _speed = 1.f;  // seconds per sweep

    static void Describe(eng::TypeBuilder<Wheel>& t);

    void Init(float speed, const eng::Vec3& startPos, const eng::Vec3& endPos);
    // Puts the arrow at its start and sweeps it back and forth for ever. Any sweep already
    // running is dropped first: the arrow only ever has one.
    void StartWheel();
    // Leaves the arrow where it is and returns its local Euler angles, each in 0..360.
    eng::Vec3 StopWheel();

    // Sweeping: the tween on the dial itself, which turns the arrow.
    bool IsSweeping();

    void OnDisable() override;

private:
    float sweep_ = 0;  // 0 at the start pose, 1 at the end pose
};
