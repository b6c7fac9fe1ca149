/*
 * Brings an engine up for one run and takes it down again. The Boot constructor sets up logging,
 * the saved data, the file cache and the engine; Start then fills the engine's build list, checks
 * what the options ask for and loads the first scene. Callers must see Start return "" before they
 * step the engine. RunHeadless does so, then steps up to the asked number of frames and consults
 * RunError after each one.
 */
#include "app/Boot.h"

#include <cstdio>

#include "engine/core/Startup.h"
#include "engine/data/FileCache.h"
#include "engine/data/Json.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFile.h"
#include "engine/store/DataDir.h"
#include "engine/store/Prefs.h"
#include "engine/store/PrefsFlush.h"
#include "engine/ui/UiAutomation.h"
#include "game/core/Constant.h"
#include "game/services/ads/AdNetworkSettings.h"
#include "game/services/ads/AdsManager.h"
#include "tools/Sandbox.h"

namespace app {

// Parsing comes before out.clear(), so text that does not parse leaves out as it was, while a bad
// entry further on leaves the entries before it in out.
std::string LoadBuildList(std::vector<std::string>& out) {
    const std::string path = eng::Resources::Locate("build");
    if (path.empty()) return "no build list: " + eng::Resources::AssetRoot() + "/build.json is missing";
    const auto text = eng::Resources::ReadFile(path);
    if (!text) return "cannot read " + path;
    try {
        const eng::Json j = eng::ParseJson(*text);
        out.clear();
        for (const auto& s : j.at("scenes")) out.push_back(s.get<std::string>());
    } catch (const std::exception& e) {
        return path + ": " + e.what();
    }
    if (out.empty()) return path + ": the build lists no scene";
    return "";
}

Boot::Boot(const Options& options) : options_(options) {
    eng::Log::SetMinLevel(options.verbose ? eng::LogLevel::Debug : eng::LogLevel::Info);
    logSink_ = eng::Log::AddSink([](eng::LogLevel level, const std::string& text) {
        std::FILE* f = level >= eng::LogLevel::Warning ? stderr : stdout;
        std::fprintf(f, "[%s] %s\n", eng::LogLevelName(level), text.c_str());
        // Flushed on each call, so lines are not left in the buffer if the run ends abruptly.
        std::fflush(f);
    });
    const std::string dataDir = eng::ResolveDataDir(options.dataDir, kDataFolder);
    eng::Prefs::Open(dataDir);
    // Rendered sounds and the like, kept so the next start need not make them again.
    eng::FileCache::SetFolder(dataDir + "/cache");
    engine_ = std::make_unique<eng::Engine>();
    engine_->app().headless = options.headless;
    engine_->AddSubsystem<eng::PrefsFlush>();
    engine_->screen().width = options.width;
    engine_->screen().height = options.height;
    eng::SceneFile::InstallSceneResolver();
    // The ads kit stands apart from the game, so the game's build switch reaches it here.
    Orbis::Ads::AdsManager::testMode = Constant::IS_TEST_MODE;
    tools::RegisterSandboxScene();  // the renderer's test room, `--scene Sandbox`
}

Boot::~Boot() {
    // The engine goes first, while the store is still open for whatever its teardown touches. The
    // log sink goes last, so lines logged by the steps before it are still printed.
    engine_.reset();
    eng::Prefs::Close();
    eng::FileCache::SetFolder("");
    eng::Log::RemoveSink(logSink_);
}

std::string Boot::Start() {
    std::string err = LoadBuildList(engine_->buildList);
    if (!err.empty()) return err;
    std::vector<eng::ScheduledPress> presses;
    if (!eng::ParsePressSchedule(options_.press, presses, err)) return "--press: " + err;
    // front() needs no check, since LoadBuildList returns an error for an empty list.
    const std::string first = options_.scene.empty() ? engine_->buildList.front() : options_.scene;
    if (!engine_->FindScene(first))
        return "unknown scene '" + first + "': it is not in the build and has no scene file";
    err = Orbis::Ads::AdNetworkSettings::SetLaunchPolicy(options_.ads);  // the ad screens' headless policy
    if (!err.empty()) return "--ads: " + err;
    // Hooks run only once the options have passed, so a mistyped scene name or press schedule ends
    // the run before them.
    eng::Startup::RunAll();
    if (!engine_->LoadSceneNow(first)) return "scene '" + first + "' failed to load (see the error above)";
    if (!presses.empty()) eng::UiAutomation::Get().SetSchedule(std::move(presses));
    return "";
}

std::string Boot::RunError() const {
    auto* automation = engine_->GetSubsystem<eng::UiAutomation>();
    return automation && automation->Failed() ? "--press: " + automation->Error() : "";
}

// Returns 2 when Start fails, 1 when a scripted press fails, else 0, also when the game quits
// early. With 0 frames the first scene is loaded but not stepped.
int RunHeadless(const Options& options) {
    Boot boot(options);
    const std::string err = boot.Start();
    if (!err.empty()) {
        std::fprintf(stderr, "tansy: %s\n", err.c_str());
        return 2;
    }
    eng::Engine& e = boot.engine();
    for (long i = 0; i < options.frames && !e.app().quitRequested; ++i) {
        e.Step(options.dt);
        // A scripted press that cannot happen ends the run: what follows would not mean anything.
        if (const std::string failure = boot.RunError(); !failure.empty()) {
            std::fprintf(stderr, "tansy: %s\n", failure.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace app
