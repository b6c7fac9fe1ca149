// A rendered frame of the sandbox room at 1280x720 under Mesa's software renderer (budget:
// median under 16 ms). Skips without a display; run it under xvfb-run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "tools/Sandbox.h"

// Times whole frames of the loaded scene, and keeps each frame's own duration as well, since the
// library's mean would hide the spread that the median and 90th percentile show.
static void BM_RenderSandboxFrame(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    eng::Log::SetMinLevel(eng::LogLevel::Error);
    eng::Engine engine;
    tools::RegisterSandboxScene();
    if (!engine.LoadSceneNow("Sandbox")) {
        state.SkipWithError("the sandbox scene does not load");
        return;
    }
    eng::WindowOptions o;
    // Pacing or vsync would add waiting to the measured time. The fixed step advances the game by
    // the same 1/60 s however long a frame takes.
    o.paced = false;
    o.vsync = false;
    o.audio = false;
    o.fixedDt = 1.0 / 60.0;
    eng::WindowedRun run(engine);
    std::string error;
    if (!run.Open(o, error)) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    for (int i = 0; i < 10; ++i) run.Frame();  // uploads and shader warm-up
    std::vector<double> ms;
    for (auto _ : state) {
        run.Frame();
        ms.push_back(run.lastFrameSeconds() * 1000.0);
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        // Indexes into the sorted times: with 300 samples the median is element 150 and p90
        // element 270.
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
    }
    if (auto* r = engine.GetSubsystem<eng::Renderer>()) state.counters["draws"] = r->stats().drawCalls;
    run.Close();
}
// The fixed count keeps the library from choosing its own, so the percentiles rest on 300 frames.
BENCHMARK(BM_RenderSandboxFrame)->Unit(benchmark::kMillisecond)->Iterations(300);
