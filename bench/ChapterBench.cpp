// Every chapter of the build (each scene of assets/build.json with a walkthrough beside it),
// played by the walkthrough bot, headless (run by hand, not in CTest):
//   ChapterFrameWithBot/<chapter>: one whole play-through from a fresh save a repetition; the
//     reported time is its mean 1/60 s frame (game code, physics, navigation, UI and the bot's
//     input), `cpu_us` the same in the thread's CPU time, `worst_us` its dearest frame and
//     `worst_frame` where it fell (the Google Benchmark CPU column also holds setting up the
//     run: read `cpu_us`).
//     Budget: under 15 µs, and 50 µs for any chapter.
//   ChapterLoad/<chapter>: from the boot scene to the chapter loaded and its first frame played.
//     Budget: under 100 ms.
// A chapter added to the build list joins both series by itself.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "engine/data/Resources.h"
#include "tools/Walkthrough.h"

namespace {

using Clock = std::chrono::steady_clock;

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Playthrough {
    std::filesystem::path dir;
    std::unique_ptr<app::Boot> boot;
    tools::WalkthroughBot* bot = nullptr;

    // Starts on `scene`; with a script, the bot plays it from the first frame.
    Playthrough(const std::string& scene, const tools::WalkScript* script)
        : dir(std::filesystem::temp_directory_path() / ("tansy-bench-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir);
        app::Options o;
        o.headless = true;
        o.scene = scene;
        o.dataDir = dir.string();
        boot = std::make_unique<app::Boot>(o);
        if (!boot->Start().empty()) {
            boot.reset();
            return;
        }
        if (script) bot = boot->engine().AddSubsystem<tools::WalkthroughBot>(*script, tools::ChapterWalkGame());
    }
    ~Playthrough() {
        boot.reset();
        std::filesystem::remove_all(dir);
    }
    bool running() const { return bot && !bot->done() && !bot->failed(); }
    void Step() { boot->engine().Step(1.0 / 60.0); }
};

bool ReadScript(const std::string& scene, tools::WalkScript& script) {
    const std::string path = tools::WalkScriptPath(scene);
    const auto text = eng::Resources::ReadFile(path);
    return text && tools::ParseWalkScript(eng::ParseJson(*text), path, script).empty();
}

// What is made on first use and then kept for the process (glyph atlases, rendered sounds,
// parsed scene files) is made in ten untimed seconds of play first, so no repetition pays for it.
void WarmUp(const std::string& scene, const tools::WalkScript& script) {
    static std::set<std::string> warmed;
    if (!warmed.insert(scene).second) return;
    Playthrough warm(scene, &script);
    for (int i = 0; i < 600 && warm.running(); ++i) warm.Step();
}

void ChapterFrameWithBot(benchmark::State& state, const std::string& scene) {
    tools::WalkScript script;
    if (!ReadScript(scene, script)) {
        state.SkipWithError("cannot read the chapter's walkthrough");
        return;
    }
    WarmUp(scene, script);
    double frames = 0, cpu = 0, worst = 0, worstAt = 0;
    std::string failure;
    for (auto _ : state) {
        Playthrough run(scene, &script);
        if (!run.bot) {
            state.SkipWithError("the chapter did not load");
            return;
        }
        // Every measured frame is a frame of real play, not of a finished chapter.
        double total = 0, n = 0;
        const double cpu0 = ThreadCpuSeconds();
        while (run.running()) {
            const auto t0 = Clock::now();
            run.Step();
            const double s = std::chrono::duration<double>(Clock::now() - t0).count();
            total += s;
            if (s > worst) {
                worst = s;
                worstAt = n;
            }
            ++n;
        }
        cpu += ThreadCpuSeconds() - cpu0;
        if (run.bot->failed()) failure = run.bot->error();
        frames += n;
        state.SetIterationTime(n > 0 ? total / n : 0);
    }
    if (!failure.empty()) {
        state.SkipWithError(("the bot failed: " + failure).c_str());
        return;
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["cpu_us"] = frames > 0 ? cpu / frames * 1e6 : 0;
    state.counters["worst_us"] = worst * 1e6;
    state.counters["worst_frame"] = worstAt;
}

void ChapterLoad(benchmark::State& state, const std::string& scene, const std::string& first) {
    tools::WalkScript script;
    if (ReadScript(scene, script)) WarmUp(scene, script);
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<Playthrough>(first, nullptr);
        state.ResumeTiming();
        const bool loaded = run->boot && run->boot->engine().LoadSceneNow(scene);
        if (loaded) run->Step();
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
        if (!loaded) {
            state.SkipWithError("the chapter did not load");
            return;
        }
    }
}

[[maybe_unused]] const bool registered = [] {
    std::vector<std::string> scenes;
    if (!app::LoadBuildList(scenes).empty()) return false;
    for (const std::string& scene : scenes) {
        if (tools::WalkScriptPath(scene).empty()) continue;  // not a chapter
        std::string name = std::filesystem::path(scene).filename().string();
        std::erase(name, ' ');  // "Chapter 1" -> "Chapter1", easier in a filter
        benchmark::RegisterBenchmark(("ChapterFrameWithBot/" + name).c_str(), ChapterFrameWithBot, scene)
            ->Unit(benchmark::kMicrosecond)
            ->UseManualTime()
            ->Iterations(1);
        benchmark::RegisterBenchmark(("ChapterLoad/" + name).c_str(), ChapterLoad, scene, scenes.front())
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
    return true;
}();

}  // namespace
