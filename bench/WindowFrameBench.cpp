// Every chapter of the build (assets/build.json, the scenes with a walkthrough) played through
// by the walkthrough bot in a window (Xvfb and Mesa's software rasteriser in practice; run by
// hand under xvfb-run, not in CTest), frames unpaced at 1280x720:
//   WindowFrame/ChapterN/S/L: S is the 3D view's render scale in percent, L the lights a draw
//     shades per pixel. One iteration is the whole play-through; its time is the median frame.
//     Counters: the median frame, and the heaviest view: the slowest median of any 30 frames
//     in a row (half a second of play), and the frame where it starts. Budget: the heaviest
//     view under 8 ms.
// TANSY_BENCH_FRAMES=N stops after N frames (to profile a part of a chapter).
// TANSY_BENCH_NO_UI=1 leaves the screen UI out, to tell its share of a frame.
// TANSY_BENCH_SHOTS=DIR also writes every 200th frame there as S-FRAME.png, to compare the
// scales' pictures.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenDrawList.h"
#include "tools/Walkthrough.h"

namespace {

// Longer than any chapter's play-through (chapter 1 takes some 8,400 frames, chapter 2 6,000).
constexpr int64_t kMaxFrames = 30000;
constexpr size_t kView = 30;

// Hands the renderer an empty screen list after the UI has handed in its own.
struct NoScreenUi final : eng::Subsystem {
    eng::ScreenDrawList empty;
    void Render() override {
        if (auto* r = eng::Renderer::TryGet()) r->SubmitScreenList(empty);
    }
    int Order() const override { return eng::Renderer::kOrder - 1; }
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void WindowFrame(benchmark::State& state, const std::string& chapter) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    tools::WalkScript script;
    const std::string path = tools::WalkScriptPath(chapter);
    const auto text = eng::Resources::ReadFile(path);
    if (!text || !tools::ParseWalkScript(eng::ParseJson(*text), path, script).empty()) {
        state.SkipWithError("cannot read the chapter's walkthrough");
        return;
    }
    const auto dir = std::filesystem::temp_directory_path() / ("tansy-wbench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const int percent = static_cast<int>(state.range(0));
    std::vector<double> ms;
    {
        app::Options o;
        o.scene = chapter;
        o.dataDir = dir.string();
        // No player closes the ad cards: they run to their end, as in a headless walk.
        o.ads = "watch";
        app::Boot boot(o);
        eng::Log::SetMinLevel(eng::LogLevel::Error);
        eng::WindowOptions w;
        w.paced = false;
        w.vsync = false;
        w.audio = false;
        // Xvfb without a window manager may take the focus away, which would pause the game.
        w.focusPauses = false;
        w.fixedDt = 1.0 / 60.0;
        w.renderScale = static_cast<float>(percent) / 100.f;
        eng::WindowedRun run(boot.engine());
        std::string error;
        if (!run.Open(w, error) || !boot.Start().empty()) {
            state.SkipWithError(("no window or no chapter: " + error).c_str());
            return;
        }
        if (auto* r = boot.engine().GetSubsystem<eng::Renderer>())
            r->SetPixelLightLimit(static_cast<int>(state.range(1)));
        auto* bot = boot.engine().AddSubsystem<tools::WalkthroughBot>(script, tools::ChapterWalkGame());
        if (const char* noUi = std::getenv("TANSY_BENCH_NO_UI"); noUi && *noUi == '1')
            boot.engine().AddSubsystem<NoScreenUi>();
        const char* shots = std::getenv("TANSY_BENCH_SHOTS");
        const char* frames = std::getenv("TANSY_BENCH_FRAMES");
        const int64_t maxFrames = frames && *frames ? std::atoll(frames) : kMaxFrames;
        int64_t frame = 0;
        for (auto _ : state) {
            for (; frame < maxFrames && !bot->done() && !bot->failed(); ++frame) {
                if (shots && *shots && frame % 200 == 100)
                    run.CaptureNextFrame(std::string(shots) + "/" + std::to_string(percent) + "-" +
                                         std::to_string(frame) + ".png");
                run.Frame();
                // The first frames upload meshes and textures and warm the shaders up.
                if (frame >= 10) ms.push_back(run.lastFrameSeconds() * 1000.0);
            }
            state.SetIterationTime(Median(ms) / 1000.0);
        }
        if (bot->failed()) state.SkipWithError(("the bot failed: " + bot->error()).c_str());
        run.Close();
    }
    std::filesystem::remove_all(dir);
    double heaviest = 0;
    size_t heaviestAt = 0;
    for (size_t i = 0; i + kView <= ms.size(); i += kView / 2) {
        const double m = Median(std::vector<double>(ms.begin() + static_cast<std::ptrdiff_t>(i),
                                                    ms.begin() + static_cast<std::ptrdiff_t>(i + kView)));
        if (m > heaviest) heaviest = m, heaviestAt = i;
    }
    // Where it was: the frame it starts at, counting the warm-up frames.
    state.counters["heaviest_frame"] = static_cast<double>(heaviestAt + 10);
    state.counters["frames"] = static_cast<double>(ms.size() + 10);
    state.counters["median_ms"] = Median(ms);
    state.counters["heaviest_ms"] = heaviest;
}

// The chapters of the build: its scenes that have a walkthrough.
[[maybe_unused]] const bool registered = [] {
    std::vector<std::string> scenes;
    if (!app::LoadBuildList(scenes).empty()) return false;
    for (const std::string& scene : scenes) {
        if (tools::WalkScriptPath(scene).empty()) continue;
        std::string name = scene.substr(scene.find_last_of('/') + 1);
        name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
        benchmark::RegisterBenchmark(("WindowFrame/" + name).c_str(), WindowFrame, scene)
            ->ArgsProduct({{100, 75, 50, 25}, {8, 4, 2}})
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
    }
    return true;
}();

}  // namespace
