// Engine core budgets: a frame of 10,000 behaviours (< 1 ms) and loading a 2,000-object
// scene file (< 50 ms).
#include <benchmark/benchmark.h>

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

}  // namespace

ENG_REGISTER_COMPONENT(Spinner)

static void BM_Frame10kBehaviours(benchmark::State& state) {
    eng::Log::SetMinLevel(eng::LogLevel::Error);
    eng::Engine engine;
    for (int i = 0; i < 10000; ++i) engine.CreateObject("o")->AddComponent<Spinner>();
    engine.Step(1.0 / 60);
    for (auto _ : state) engine.Step(1.0 / 60);
}
BENCHMARK(BM_Frame10kBehaviours)->Unit(benchmark::kMicrosecond);

static void BM_LoadScene2000Objects(benchmark::State& state) {
    eng::Log::SetMinLevel(eng::LogLevel::Error);
    // 200 rooms of 10 objects: nested children, references to siblings, transforms.
    eng::Json objects = eng::Json::array();
    for (int r = 0; r < 200; ++r) {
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
        objects.push_back(room);
    }
    const eng::Json doc = {{"objects", objects}};
    const std::string text = doc.dump();
    eng::Engine engine;
    for (auto _ : state) {
        std::string error;
        engine.sceneBuilders["Big"] = [&text](std::string& err) {
            return eng::SceneFile::LoadJson(eng::ParseJson(text), "big.json", err);
        };
        engine.LoadSceneNow("Big");
    }
}
BENCHMARK(BM_LoadScene2000Objects)->Unit(benchmark::kMillisecond);
