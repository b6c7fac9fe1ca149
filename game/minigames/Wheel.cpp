#include "game/minigames/Wheel.h"

#include <cmath>

#include "engine/core/Tween.h"
#include "engine/data/TypeRegistry.h"

void Wheel::Describe(eng::TypeBuilder<Wheel>& t) {
    t.Field("_startPos", &Wheel::_startPos)
        .Field("_endPos", &Wheel::_endPos)
        .Field("arrow", &Wheel::arrow)
        .Required()
        .Field("_speed", &Wheel::_speed);
}

void Wheel::Init(float speed, const eng::Vec3& startPos, const eng::Vec3& endPos) {
    _speed = speed;
    _startPos = startPos;
    _endPos = endPos;
}

void Wheel::StartWheel() {
    if (!arrow) return;
    eng::Tween::Kill(this);
    eng::Tween::Kill(arrow.Get());
    sweep_ = 0;
    arrow->SetLocalRotation(eng::math::FromEulerDegrees(_startPos));
    // The dial is a half turn, where the shortest way round is a toss-up (and a pose read back
    // as angles may come back as 270 rather than -90): the sweep follows the angles as given.
    eng::Tween::To(
        this, [this] { return sweep_; },
        [this](float v) {
            sweep_ = v;
            if (arrow) arrow->SetLocalRotation(eng::math::FromEulerDegrees(glm::mix(_startPos, _endPos, v)));
        },
        1.f, _speed)
        .SetEase(eng::Ease::Linear)
        .SetLoops(-1, eng::LoopType::Yoyo);
}

eng::Vec3 Wheel::StopWheel() {
    eng::Tween::Kill(this);
    if (!arrow) return _startPos;
    eng::Tween::Kill(arrow.Get());
    eng::Vec3 e = eng::math::ToEulerDegrees(arrow->localRotation());
    for (int i = 0; i < 3; ++i) {
        e[i] = std::fmod(e[i], 360.f);
        if (e[i] < 0) e[i] += 360.f;
    }
    return e;
}

bool Wheel::IsSweeping() { return eng::Tween::IsTweening(this); }

void Wheel::OnDisable() {
    eng::Tween::Kill(this);
    if (arrow) eng::Tween::Kill(arrow.Get());
}

ENG_REGISTER_COMPONENT(Wheel)
