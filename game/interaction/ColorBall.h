#pragma once
// A coloured ball that only marks a loose physics prop in a scene; the body and collider
// beside it do everything.
#include "engine/core/Object.h"
#include "engine/data/Json.h"

class ColorBall : public eng::Behaviour {
public:
    static void Describe(eng::TypeBuilder<ColorBall>& t);
};
