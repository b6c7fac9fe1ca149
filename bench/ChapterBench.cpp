// Each chapter played by the walkthrough bot, headless (run by hand, not in CTest):
//   ChapterFrameWithBot/ChapterN: one 1/60 s frame of the chapter's simulation — game code,
//     physics, navigation, UI and the bot's input — averaged over a play-through from a fresh
//     save. Budget: under 0.5 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/Boot.h"
#include "engine/data/Resources.h"
#include "tools/Walkthrough.h"

namespace {

struct Playthrough {
    std::filesystem::path dir;
    std::unique_ptr<app::Boot> boot;
    tools::WalkthroughBot* bot = nullptr;

    Playthrough(const char* scene, const tools::WalkScript& script)
        : dir(std::filesystem::temp_directory_path() / ("tansy-bench-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir);
        app::Options o;
        o.headless = true;
        o.scene = scene;
        o.dataDir = dir.string();
        boot = std::make_unique<app::Boot>(o);
        if (!boot->Start().empty()) return;
        bot = boot->engine().AddSubsystem<tools::WalkthroughBot>(script, tools::ChapterWalkGame());
    }
    ~Playthrough() {
        boot.reset();
        std::filesystem::remove_all(dir);
    }
    bool running() const { return bot && !bot->done() && !bot->failed(); }
};

// One play-through per run, so every measured frame is a frame of real play, not of a
// finished chapter: chapter 1 lasts about 24 s of play (some 1450 frames), chapter 2 about 90 s.
void ChapterFrameWithBot(benchmark::State& state, const char* scene) {
    tools::WalkScript script;
    const std::string path = tools::WalkScriptPath(scene);
    const auto text = eng::Resources::ReadFile(path);
    if (!text || !tools::ParseWalkScript(eng::ParseJson(*text), path, script).empty()) {
        state.SkipWithError("cannot read the chapter's walkthrough");
        return;
    }
    // What is made on first use and then kept for the process (glyph atlases, rendered sounds)
    // is made in ten untimed seconds of play first, so no repetition pays for it.
    static const bool warmed = [&scene, &script] {
        Playthrough warm(scene, script);
        for (int i = 0; i < 600 && warm.running(); ++i) warm.boot->engine().Step(1.0 / 60.0);
        return true;
    }();
    (void)warmed;
    Playthrough run(scene, script);
    if (!run.bot) {
        state.SkipWithError("the chapter did not load");
        return;
    }
    for (auto _ : state) run.boot->engine().Step(1.0 / 60.0);
    if (run.bot->failed()) state.SkipWithError(("the bot failed: " + run.bot->error()).c_str());
}
BENCHMARK_CAPTURE(ChapterFrameWithBot, Chapter1, "_Game/Scenes/Chapter 1")
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1400);
BENCHMARK_CAPTURE(ChapterFrameWithBot, Chapter2, "_Game/Scenes/Chapter 2")
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(5400);
BENCHMARK_CAPTURE(ChapterFrameWithBot, Chapter3, "_Game/Scenes/Chapter 3")
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(5200);

BENCHMARK_CAPTURE(ChapterFrameWithBot, Chapter4, "_Game/Scenes/Chapter 4")
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(9300);

}  // namespace
