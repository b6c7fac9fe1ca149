// Engine core: how object bookkeeping scales. Every series reports "per_object", the time of
// one iteration divided by its object count, so linear growth reads as a flat column.
//   FrameBehaviours/N       one frame of N behaviours (10,000 under 1 ms)
//   FrameMovingTransforms   one frame of 10,000 behaviours moving their transforms
//   LoadScene/N             building an N-object scene file, without unloading a previous one
//   UnloadScene/N           unloading it (switching to an empty scene)
//   SwitchScene/N           unloading a copy and building the next one (20,000 under 80 ms)
//   DestroyInOneFrame/N     N objects destroyed one by one, gone at the frame's end (50,000 under 30 ms)
//   ExitWithObjects/N       tearing the engine down with N objects alive (100,000 under 0.5 s)
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/SceneFile.h"
#include "engine/data/TypeRegistry.h"

namespace {

class Spinner : public eng::Behaviour {
public:
    float speed = 1;
    float angle = 0;
    eng::Ref<eng::GameObject> target;
    void Update() override { angle += speed * eng::Time::deltaTime(); }
    static void Describe(eng::TypeBuilder<Spinner>& t) {
        t.Field("speed", &Spinner::speed).Field("target", &Spinner::target);
    }
};

class Mover : public eng::Behaviour {
public:
    float phase = 0;
    void Update() override {
        phase += eng::Time::deltaTime();
        transform().SetLocalPosition(eng::Vec3(phase, 0, 0));
        transform().Rotate(eng::Vec3(0, 1, 0));
    }
};

using Clock = std::chrono::steady_clock;

void PerObject(benchmark::State& state, int64_t objects) {
    state.counters["per_object"] = benchmark::Counter(
        static_cast<double>(objects), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Rooms of 10 objects: a room with nine props under it, each prop with a behaviour that
// refers to its room.
std::string SceneText(int objects) {
    eng::Json rooms = eng::Json::array();
    for (int r = 0; r < objects / 10; ++r) {
        eng::Json room = {{"name", "Room"}, {"id", "r" + std::to_string(r)}, {"position", {r * 10.0, 0, 0}}};
        eng::Json children = eng::Json::array();
        for (int c = 0; c < 9; ++c) {
            children.push_back(
                {{"name", "Prop"},
                 {"position", {c, 0, 0}},
                 {"rotation", {0, c * 10, 0}},
                 {"components", {{{"type", "Spinner"}, {"speed", c}, {"target", "#r" + std::to_string(r)}}}}});
        }
        room["children"] = children;
        rooms.push_back(room);
    }
    return eng::Json{{"objects", rooms}}.dump();
}

// An engine that knows the "Big" scene (from text) and an empty one.
struct SceneRig {
    eng::Engine engine;
    std::string text;
    explicit SceneRig(int objects) : text(SceneText(objects)) {
        eng::Log::SetMinLevel(eng::LogLevel::Error);
        engine.sceneBuilders["Big"] = [this](std::string& err) {
            return eng::SceneFile::LoadJson(eng::ParseJson(text), "big.json", err);
        };
        engine.sceneBuilders["Empty"] = [](std::string&) { return true; };
    }
};

}  // namespace

ENG_REGISTER_COMPONENT(Spinner)

static void FrameBehaviours(benchmark::State& state) {
    eng::Log::SetMinLevel(eng::LogLevel::Error);
    eng::Engine engine;
    const auto n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) engine.CreateObject("o")->AddComponent<Spinner>();
    engine.Step(1.0 / 60);
    for (auto _ : state) engine.Step(1.0 / 60);
    PerObject(state, n);
}
BENCHMARK(FrameBehaviours)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

static void FrameMovingTransforms(benchmark::State& state) {
    eng::Log::SetMinLevel(eng::LogLevel::Error);
    eng::Engine engine;
    for (int i = 0; i < 10000; ++i) engine.CreateObject("o")->AddComponent<Mover>();
    engine.Step(1.0 / 60);
    for (auto _ : state) engine.Step(1.0 / 60);
    PerObject(state, 10000);
}
BENCHMARK(FrameMovingTransforms)->Unit(benchmark::kMicrosecond);

static void LoadScene(benchmark::State& state) {
    SceneRig rig(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        rig.engine.LoadSceneNow("Empty");  // the previous copy goes outside the clock
        const auto t0 = Clock::now();
        rig.engine.LoadSceneNow("Big");
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    PerObject(state, state.range(0));
}
BENCHMARK(LoadScene)->Arg(200)->Arg(2000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);

static void UnloadScene(benchmark::State& state) {
    SceneRig rig(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        rig.engine.LoadSceneNow("Big");
        const auto t0 = Clock::now();
        rig.engine.LoadSceneNow("Empty");
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    PerObject(state, state.range(0));
}
BENCHMARK(UnloadScene)->Arg(200)->Arg(2000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);

static void SwitchScene(benchmark::State& state) {
    SceneRig rig(static_cast<int>(state.range(0)));
    rig.engine.LoadSceneNow("Big");
    for (auto _ : state) rig.engine.LoadSceneNow("Big");
    PerObject(state, state.range(0));
}
BENCHMARK(SwitchScene)->Arg(20000)->Unit(benchmark::kMillisecond);

// Half roots, half their children, each destroyed by its own call: children are queued both
// on their own and with their parent.
static void DestroyInOneFrame(benchmark::State& state) {
    eng::Log::SetMinLevel(eng::LogLevel::Error);
    const auto n = static_cast<int>(state.range(0));
    eng::Engine engine;
    std::vector<eng::GameObject*> objects;
    objects.reserve(static_cast<size_t>(n));
    for (auto _ : state) {
        objects.clear();
        for (int i = 0; i < n / 2; ++i) {
            eng::GameObject* root = engine.CreateObject("root");
            root->AddComponent<Spinner>();
            eng::GameObject* child = engine.CreateObject("child", &root->transform());
            child->AddComponent<Spinner>();
            objects.push_back(root);
            objects.push_back(child);
        }
        engine.Step(1.0 / 60);
        const auto t0 = Clock::now();
        for (eng::GameObject* go : objects) engine.Destroy(go);
        engine.Step(1.0 / 60);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    PerObject(state, n);
}
BENCHMARK(DestroyInOneFrame)->Arg(1000)->Arg(10000)->Arg(50000)->UseManualTime()->Unit(benchmark::kMillisecond);

static void ExitWithObjects(benchmark::State& state) {
    eng::Log::SetMinLevel(eng::LogLevel::Error);
    const auto n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto engine = std::make_unique<eng::Engine>();
        for (int i = 0; i < n / 10; ++i) {
            eng::GameObject* room = engine->CreateObject("room");
            for (int c = 0; c < 9; ++c) engine->CreateObject("prop", &room->transform())->AddComponent<Spinner>();
        }
        engine->Step(1.0 / 60);
        const auto t0 = Clock::now();
        engine.reset();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    PerObject(state, n);
}
BENCHMARK(ExitWithObjects)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
