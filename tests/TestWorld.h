#pragma once
// A headless engine on a fixed clock for tests: steps frames of a chosen length, nothing sleeps.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace test {

class TestWorld {
public:
    explicit TestWorld(double frameSeconds = 1.0 / 60.0) : dt(frameSeconds) {}
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(dt);
    }
    // Steps until `seconds` of real (unscaled) time have passed.
    void Run(double seconds) {
        const long n = static_cast<long>(seconds / dt + 0.5);
        Step(static_cast<int>(n));
    }
    eng::GameObject* Create(const std::string& name, eng::Transform* parent = nullptr) {
        return engine.CreateObject(name, parent);
    }
    double dt;
    eng::Engine engine;
};

}  // namespace test
