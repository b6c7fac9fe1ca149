#pragma once
// Sets up a game run: log output, the saved-data store, assets, the build list, start-up
// hooks and the first scene. Shared by the window, the headless loop and the walkthrough bot.
#include <memory>
#include <string>

#include "app/Options.h"
#include "engine/core/Engine.h"

namespace app {

class Boot {
public:
    explicit Boot(const Options& options);
    ~Boot();
    // Loads the first scene. Returns "" or the error that stops the run.
    std::string Start();
    eng::Engine& engine() { return *engine_; }
    // "" while the run is fine; else why it must stop (a scripted press that failed).
    std::string RunError() const;

private:
    Options options_;
    std::unique_ptr<eng::Engine> engine_;
    int logSink_ = 0;
};

// The build list from assets/build.json ({"scenes": [...]}); index 0 is the first scene.
std::string LoadBuildList(std::vector<std::string>& out);

int RunHeadless(const Options& options);

}  // namespace app
