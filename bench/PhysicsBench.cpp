// Physics, character and navigation costs (run by hand, not in CTest):
//   PhysicsRoomFixedStep: one 1/60 s frame with one fixed step of a room with 200 static
//     colliders, 30 triggers, 20 awake rigid bodies, one walking character and two agents.
//     This is our chapter-like room, heavier than the plain one below. Budget: under 0.3 ms.
//   PhysicsPlainRoomStep: the plain room other engines are compared on: a floor, 200 static
//     boxes, 30 triggers and 20 falling bodies at 60 Hz, bodies left to sleep, no character,
//     no agents.
//   PhysicsSleepingBodies/N: one frame of N bodies asleep on a floor (20, 200, 2,000), so the
//     growth per body shows. Budget: under 100 us at 2,000.
//   NavMeshBuild60m: building the nav mesh of a 60 x 60 m level. Budget: under 100 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/motor/KinematicCharacterMotor.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

using eng::Vec3;

namespace {

// Walks in a circle, with gravity.
class CircleWalker : public eng::ICharacterController {
public:
    eng::KinematicCharacterMotor* motor = nullptr;
    float t = 0;
    void BeforeCharacterUpdate(float dt) override { t += dt; }
    void PostGroundingUpdate(float) override {}
    void UpdateRotation(eng::Quat&, float) override {}
    void UpdateVelocity(Vec3& v, float dt) override {
        const Vec3 dir(std::cos(t * 0.5f), 0, std::sin(t * 0.5f));
        if (motor->GroundingStatus.IsStableOnGround)
            v = motor->GetDirectionTangentToSurface(dir, motor->GroundingStatus.GroundNormal) * 3.f;
        else
            v += Vec3(0, -20.f * dt, 0);
    }
    void AfterCharacterUpdate(float) override {}
    bool IsColliderValidForCollisions(eng::Collider*) override { return true; }
    void OnGroundHit(eng::Collider*, const Vec3&, const Vec3&, eng::HitStabilityReport&) override {}
    void OnMovementHit(eng::Collider*, const Vec3&, const Vec3&, eng::HitStabilityReport&) override {}
    void OnDiscreteCollisionDetected(eng::Collider*) override {}
};

eng::GameObject* Box(eng::Engine& e, Vec3 pos, Vec3 size, bool trigger = false) {
    auto* go = e.CreateObject("box");
    go->transform().SetPosition(pos);
    auto* c = go->AddComponent<eng::BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return go;
}

struct Room {
    eng::Engine engine;
    CircleWalker walker;
    std::vector<eng::Rigidbody*> bodies;
    std::vector<eng::NavMeshAgent*> agents;

    Room() {
        eng::Log::SetMinLevel(eng::LogLevel::Error);
        Box(engine, {0, -0.5f, 0}, {40, 1, 40});
        // 199 more static pieces: four walls, then crates and pillars on a grid.
        Box(engine, {0, 1.5f, 20}, {40, 3, 0.5f});
        Box(engine, {0, 1.5f, -20}, {40, 3, 0.5f});
        Box(engine, {20, 1.5f, 0}, {0.5f, 3, 40});
        for (int i = 0; i < 196; ++i) {
            const float x = -17.f + float(i % 14) * 2.6f, z = -17.f + float(i / 14) * 2.6f;
            if (std::abs(x) < 4 && std::abs(z) < 4) {
                Box(engine, {x + 30.f, 0.2f, z}, {0.4f, 0.4f, 0.4f});  // outside, keeps the count
                continue;
            }
            Box(engine, {x, 0.25f + 0.5f * float(i % 3), z}, {0.5f, 0.5f + float(i % 3), 0.5f});
        }
        for (int i = 0; i < 30; ++i)
            Box(engine, {-15.f + float(i % 6) * 6.f, 1.f, -12.f + float(i / 6) * 6.f}, {2, 2, 2}, true);
        for (int i = 0; i < 20; ++i) {
            auto* go = Box(engine, {-6.f + float(i % 5) * 3.f, 1.f + float(i / 5), 6.f}, {0.6f, 0.6f, 0.6f});
            bodies.push_back(go->AddComponent<eng::Rigidbody>());
        }
        auto* player = engine.CreateObject("player");
        player->transform().SetPosition({0, 0.02f, 0});
        auto* motor = player->AddComponent<eng::KinematicCharacterMotor>();
        walker.motor = motor;
        motor->CharacterController = &walker;
        for (int i = 0; i < 2; ++i) {
            auto* go = engine.CreateObject("agent");
            go->transform().SetPosition({-3.f + 6.f * float(i), 0, -3.f});
            agents.push_back(go->AddComponent<eng::NavMeshAgent>());
        }
        eng::NavMesh::Get().Build();
        for (int i = 0; i < 60; ++i) Frame();
    }
    void Frame() {
        for (size_t i = 0; i < agents.size(); ++i) {
            eng::NavMeshAgent* a = agents[i];
            if (!a->hasPath() || a->remainingDistance() < 0.5f) {
                const float side = (a->transform().position().x > 0) ? -1.f : 1.f;
                a->SetDestination({side * 12.f, 0, i == 0 ? 12.f : -12.f});
            }
        }
        for (eng::Rigidbody* rb : bodies) rb->WakeUp();  // the busy case: nothing asleep
        engine.Step(1.0 / 60.0);
    }
};

// A floor, 199 more static boxes, 30 triggers and 20 boxes dropped among them.
struct PlainRoom {
    eng::Engine engine;

    PlainRoom() {
        eng::Log::SetMinLevel(eng::LogLevel::Error);
        Box(engine, {0, -0.5f, 0}, {40, 1, 40});
        for (int i = 0; i < 199; ++i) {
            const float x = -17.f + float(i % 14) * 2.6f, z = -17.f + float(i / 14) * 2.6f;
            Box(engine, {x, 0.25f + 0.5f * float(i % 3), z}, {0.5f, 0.5f + float(i % 3), 0.5f});
        }
        for (int i = 0; i < 30; ++i)
            Box(engine, {-15.f + float(i % 6) * 6.f, 1.f, -12.f + float(i / 6) * 6.f}, {2, 2, 2}, true);
        for (int i = 0; i < 20; ++i) {
            auto* go = Box(engine, {-6.f + float(i % 5) * 3.f, 2.f + float(i / 5), 6.f}, {0.6f, 0.6f, 0.6f});
            go->AddComponent<eng::Rigidbody>();
        }
        for (int i = 0; i < 60; ++i) engine.Step(1.0 / 60.0);
    }
};

void PhysicsPlainRoomStep(benchmark::State& state) {
    auto room = std::make_unique<PlainRoom>();
    for (auto _ : state) room->engine.Step(1.0 / 60.0);
    state.counters["colliders"] = 200 + 30 + 20;
}
BENCHMARK(PhysicsPlainRoomStep)->Unit(benchmark::kMicrosecond);

// Apart from the steps that put the bodies to sleep, so a profile can collect this alone
// (callgrind --toggle-collect='*SleepingStep*').
[[gnu::noinline]] void SleepingStep(eng::Engine& engine) { engine.Step(1.0 / 60.0); }

void PhysicsSleepingBodies(benchmark::State& state) {
    eng::Log::SetMinLevel(eng::LogLevel::Error);
    eng::Engine engine;
    const int n = int(state.range(0));
    const int side = int(std::ceil(std::sqrt(float(n))));
    Box(engine, {0, -0.5f, 0}, {float(side) + 4, 1, float(side) + 4});
    std::vector<eng::Rigidbody*> bodies;
    for (int i = 0; i < n; ++i) {
        const float x = -0.5f * float(side) + float(i % side), z = -0.5f * float(side) + float(i / side);
        bodies.push_back(Box(engine, {x, 0.26f, z}, {0.5f, 0.5f, 0.5f})->AddComponent<eng::Rigidbody>());
    }
    auto asleep = [&] {
        for (eng::Rigidbody* rb : bodies)
            if (!rb->IsSleeping()) return false;
        return true;
    };
    for (int i = 0; i < 600 && !asleep(); ++i) engine.Step(1.0 / 60.0);
    if (!asleep()) state.SkipWithError("the bodies did not fall asleep");
    // A while asleep first, so every measured step is one of the steady state.
    for (int i = 0; i < 60; ++i) engine.Step(1.0 / 60.0);
    for (auto _ : state) SleepingStep(engine);
    if (!asleep()) state.SkipWithError("a body woke during the run");
    state.counters["per_body"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(PhysicsSleepingBodies)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

void PhysicsRoomFixedStep(benchmark::State& state) {
    auto room = std::make_unique<Room>();
    for (auto _ : state) room->Frame();
    state.counters["colliders"] = 200 + 30 + 20 + 1;
}
BENCHMARK(PhysicsRoomFixedStep)->Unit(benchmark::kMicrosecond);

void NavMeshBuild60m(benchmark::State& state) {
    eng::Log::SetMinLevel(eng::LogLevel::Error);
    eng::Engine engine;
    Box(engine, {0, -0.5f, 0}, {60, 1, 60});
    // Rooms of walls with doorways, crates, and a few ramps up to platforms.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            const float x = -24.f + 12.f * float(c), z = -24.f + 12.f * float(r);
            Box(engine, {x - 3.5f, 1.5f, z + 6}, {5, 3, 0.3f});
            Box(engine, {x + 3.5f, 1.5f, z + 6}, {5, 3, 0.3f});
            Box(engine, {x + 6, 1.5f, z}, {0.3f, 3, 8});
            Box(engine, {x + 2, 0.4f, z - 2}, {0.8f, 0.8f, 0.8f});
            Box(engine, {x - 2, 0.5f, z + 1}, {1.2f, 1.f, 0.6f});
        }
    for (int i = 0; i < 6; ++i) {
        auto* ramp = engine.CreateObject("ramp");
        ramp->transform().SetPosition({-20.f + 8.f * float(i), 0.75f, 27});
        auto* m = ramp->AddComponent<eng::MeshCollider>();
        m->primitive = "ramp";
        m->size = {2, 1.5f, 5};
        Box(engine, {-20.f + 8.f * float(i), 0.75f, 29.75f}, {2, 1.5f, 0.5f});
    }
    eng::NavMesh& nav = eng::NavMesh::Get();
    for (auto _ : state) {
        const bool ok = nav.Build();
        benchmark::DoNotOptimize(ok);
        if (!ok) state.SkipWithError("the nav mesh did not build");
    }
}
BENCHMARK(NavMeshBuild60m)->Unit(benchmark::kMillisecond);

}  // namespace
