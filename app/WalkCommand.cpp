// `tansy walk SCENE`: boots the game headless and plays the chapter with the walkthrough bot.
// With --press the run goes on after the win until the scripted presses are done (the win
// panel's buttons), then names the scene it ended in.
#include "app/WalkCommand.h"

#include <cstdio>

#include "app/Boot.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/ui/UiAutomation.h"
#include "tools/Campaign.h"
#include "tools/Walkthrough.h"

namespace app {

using tools::ParseWalkScript;
using tools::WalkScript;
using tools::WalkScriptPath;
using tools::WalkthroughBot;

namespace {
const char* const kUsage =
    "tansy walk SCENE [--script FILE] [--ads watch|skip|none] [--press NAME@SECONDS,...] [--data-dir DIR]\n"
    "       tansy walk --campaign [--data-dir DIR]";

// The whole game from the boot scene; ads are watched, as the revives and the toys need them.
constexpr uint64_t kWalkSeed = 17;

int RunCampaign(Options o) {
    if (o.ads.empty()) o.ads = "watch";
    Boot boot(o);
    if (const std::string err = boot.Start(); !err.empty()) {
        std::fprintf(stderr, "tansy walk: %s\n", err.c_str());
        return 2;
    }
    eng::Engine& e = boot.engine();
    auto* bot = e.AddSubsystem<tools::CampaignBot>();
    // Each phase of the campaign times out by itself; this only bounds a run gone wrong.
    const double limit = 3600, dt = 1.0 / 60.0;
    for (double t = 0; t < limit && !bot->done() && !bot->failed(); t += dt) e.Step(dt);
    if (bot->done()) return 0;
    std::fprintf(stderr, "tansy walk --campaign: %s\n",
                 bot->failed() ? bot->error().c_str() : "the campaign did not end within an hour of game time");
    return 1;
}
}  // namespace

int RunWalk(const std::vector<std::string>& args) {
    // On the fixed clock a walk replays the same run, games of chance included, so a run can be
    // repeated to press a panel's buttons at the times the first run found.
    eng::Random::Seed(kWalkSeed);
    Options o;
    o.headless = true;
    std::string path;
    bool campaign = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--campaign")
            campaign = true;
        else if (args[i] == "--data-dir" && i + 1 < args.size())
            o.dataDir = args[++i];
        else if (args[i] == "--press" && i + 1 < args.size())
            o.press = args[++i];
        else if (args[i] == "--script" && i + 1 < args.size())
            path = args[++i];
        else if (args[i] == "--ads" && i + 1 < args.size())
            o.ads = args[++i];
        else if (o.scene.empty() && args[i].rfind("--", 0) != 0)
            o.scene = args[i];
        else {
            std::fprintf(stderr, "tansy walk: unexpected '%s' (usage: %s)\n", args[i].c_str(), kUsage);
            return 2;
        }
    }
    if (campaign) {
        if (!o.scene.empty() || !path.empty() || !o.press.empty()) {
            std::fprintf(stderr, "tansy walk: --campaign starts at the boot scene and plays by itself (usage: %s)\n",
                         kUsage);
            return 2;
        }
        return RunCampaign(o);
    }
    if (o.scene.empty()) {
        std::fprintf(stderr, "usage: %s\n", kUsage);
        return 2;
    }
    if (path.empty()) path = WalkScriptPath(o.scene);
    if (path.empty()) {
        std::fprintf(stderr, "tansy walk: no walkthrough for '%s' (assets/scenes/%s.walk.json)\n", o.scene.c_str(),
                     o.scene.c_str());
        return 2;
    }
    WalkScript script;
    std::string err;
    try {
        const auto text = eng::Resources::ReadFile(path);
        err = text ? ParseWalkScript(eng::ParseJson(*text), path, script) : "cannot read " + path;
    } catch (const std::exception& e) {
        err = path + ": " + e.what();
    }
    if (!err.empty()) {
        std::fprintf(stderr, "tansy walk: %s\n", err.c_str());
        return 2;
    }
    Boot boot(o);
    err = boot.Start();
    if (!err.empty()) {
        std::fprintf(stderr, "tansy walk: %s\n", err.c_str());
        return 2;
    }
    eng::Engine& e = boot.engine();
    auto* bot = e.AddSubsystem<WalkthroughBot>(script, tools::ChapterWalkGame());
    // Every step has its own timeout; this only stops a chapter that never ends after the script.
    double limit = 120;
    for (const auto& s : script.steps) limit += s.kind == "wait" || s.kind == "move" ? s.seconds : s.timeout;
    const double dt = 1.0 / 60.0;
    for (double t = 0; t < limit && !bot->done() && !bot->failed(); t += dt) e.Step(dt);
    if (bot->done() && script.untilWin)
        std::printf("Win panel opened at %.2f s real time\n", eng::Time::unscaledTime());
    if (bot->done() && !o.press.empty()) {
        // The presses that remain, then a frame for the scene switch they ask for.
        auto& presses = eng::UiAutomation::Get();
        for (double t = 0; t < limit && !presses.Finished() && boot.RunError().empty(); t += dt) e.Step(dt);
        e.Step(dt);
        if (const std::string failure = boot.RunError(); !failure.empty()) {
            std::fprintf(stderr, "tansy walk: %s\n", failure.c_str());
            return 1;
        }
        std::printf("Ended in scene '%s'\n", eng::SceneManager::GetActiveScene().name().c_str());
    }
    if (bot->done()) return 0;
    std::fprintf(stderr, "tansy walk: %s\n",
                 bot->failed() ? bot->error().c_str() : "the chapter did not end after the last step");
    return 1;
}

}  // namespace app
