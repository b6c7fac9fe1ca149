// Chapter 1 played by the walkthrough bot, headless (run by hand, not in CTest):
//   Chapter1FrameWithBot: one 1/60 s frame of the chapter's simulation — game code, physics,
//     navigation, UI and the bot's input — averaged over whole play-throughs from a fresh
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

constexpr const char* kChapter = "_Game/Scenes/Chapter 1";

struct Playthrough {
    std::filesystem::path dir;
    std::unique_ptr<app::Boot> boot;
    tools::WalkthroughBot* bot = nullptr;

    explicit Playthrough(const tools::WalkScript& script)
        : dir(std::filesystem::temp_directory_path() / ("tansy-bench-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir);
        app::Options o;
        o.headless = true;
        o.scene = kChapter;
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

// The chapter lasts about 24 s of play (some 1450 frames); one play-through per run, so every
// measured frame is a frame of real play, not of a finished chapter.
constexpr int64_t kFrames = 1400;

void Chapter1FrameWithBot(benchmark::State& state) {
    tools::WalkScript script;
    const std::string path = tools::WalkScriptPath(kChapter);
    const auto text = eng::Resources::ReadFile(path);
    if (!text || !tools::ParseWalkScript(eng::ParseJson(*text), path, script).empty()) {
        state.SkipWithError("cannot read the chapter's walkthrough");
        return;
    }
    // The glyph atlases are baked on the first frames that draw each size and then kept for the
    // process; one untimed play-through first, so no repetition pays for them.
    static const bool warmed = [&script] {
        Playthrough warm(script);
        for (int64_t i = 0; i < kFrames && warm.running(); ++i) warm.boot->engine().Step(1.0 / 60.0);
        return true;
    }();
    (void)warmed;
    Playthrough run(script);
    if (!run.bot) {
        state.SkipWithError("the chapter did not load");
        return;
    }
    for (auto _ : state) run.boot->engine().Step(1.0 / 60.0);
    if (run.bot->failed()) state.SkipWithError(("the bot failed: " + run.bot->error()).c_str());
}
BENCHMARK(Chapter1FrameWithBot)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

}  // namespace
