// UI layout cost: a HUD-sized tree of 500 elements must lay out well under 0.5 ms a frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace {

// 50 panels of 9 children each, plus the canvas: 500 elements with a mix of point and
// stretched anchors, every second one drawing an image.
eng::Canvas* BuildTree() {
    eng::Canvas* canvas = eng::Canvas::Create("Canvas");
    for (int p = 0; p < 50; ++p) {
        auto* panel = eng::RectTransform::Create("Panel", &canvas->transform());
        panel->Place({static_cast<float>(p % 10) / 10.f, static_cast<float>(p / 10) / 5.f}, {10, 10}, {180, 200});
        panel->gameObject().AddComponent<eng::Image>();
        for (int c = 0; c < 9; ++c) {
            auto* child = eng::RectTransform::Create("Item", &panel->transform());
            if (c % 3 == 0) {
                child->StretchToParent();
                child->sizeDelta = {-8, -8};
            } else {
                child->Place({0, 1}, {static_cast<float>(c) * 4.f, -static_cast<float>(c) * 20.f}, {60, 18});
            }
            if (c % 2 == 0) child->gameObject().AddComponent<eng::Image>();
        }
    }
    return canvas;
}

void BM_UiLayout500(benchmark::State& state) {
    eng::Engine engine;
    eng::Canvas* canvas = BuildTree();
    const eng::Vec2 screen(1920, 1080);
    canvas->Layout(screen);
    if (canvas->elements().size() != 501) state.SkipWithError("the tree is not 500 elements plus the canvas");
    double seconds = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        canvas->Layout(screen);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++runs;
        benchmark::DoNotOptimize(canvas->elements().data());
    }
    const double ms = runs ? seconds * 1000.0 / static_cast<double>(runs) : 0;
    state.counters["ms_per_layout"] = ms;
    if (ms >= 0.5) state.SkipWithError("UI layout of 500 elements is over its 0.5 ms budget");
}
BENCHMARK(BM_UiLayout500);

// The same tree with one element moved every frame, so every frame lays the whole canvas out
// again: what a frame with a change costs (BM_UiLayout500 is a frame without one).
void BM_UiLayout500OneMoved(benchmark::State& state) {
    eng::Engine engine;
    eng::Canvas* canvas = BuildTree();
    const eng::Vec2 screen(1920, 1080);
    canvas->Layout(screen);
    eng::RectTransform* moved = canvas->elements().back().rect;
    for (auto _ : state) {
        moved->anchoredPosition.x += 1;
        canvas->Layout(screen);
        benchmark::DoNotOptimize(canvas->elements().data());
    }
}
BENCHMARK(BM_UiLayout500OneMoved);

void BM_UiLayoutAndDraw500(benchmark::State& state) {
    eng::Engine engine;
    BuildTree();
    eng::UiSystem& ui = eng::UiSystem::Get();
    for (auto _ : state) {
        ui.Layout();
        ui.BuildDrawList();
        benchmark::DoNotOptimize(ui.DrawList().vertices.data());
    }
}
BENCHMARK(BM_UiLayoutAndDraw500);

}  // namespace
