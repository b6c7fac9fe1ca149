#pragma once
// Our stand-in for the app-platform SDK: the one call the game makes, a check (and repair) of
// the SDK's native dependencies whose result arrives later, on the main thread.
//
// Every dependency is there unless app_platform.json in the data folder says otherwise, e.g.
//     { "dependencyStatus": "Missing" }
// read when the check starts, so tests and support can reproduce a device that lacks one.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Orbis {

enum class DependencyStatus {
    Available = 0,  // every dependency is present and usable
    Missing = 1,
    Disabled = 2,
    OutOfDate = 3,
    Updating = 4,
    Denied = 5,
    Other = 6,
};
// The value's name as written above ("Missing").
std::string DependencyStatusName(DependencyStatus status);

// The check's result, complete in a later frame.
class DependencyTask {
public:
    bool IsCompleted() const;
    DependencyStatus Result() const;  // meaningful once completed
    // Runs `continuation` on the main thread once the task is complete (in a later frame,
    // even when it already is).
    void ContinueWithOnMainThread(std::function<void(const DependencyTask&)> continuation);

private:
    friend class AppPlatformSdk;
    struct State {
        bool completed = false;
        DependencyStatus status = DependencyStatus::Available;
        std::vector<std::function<void(const DependencyTask&)>> continuations;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

class AppPlatformSdk {
public:
    static constexpr const char* kSettingsFile = "app_platform.json";

    static DependencyTask CheckAndFixDependenciesAsync();
    // What the settings in `dataFolder` make the check report ("" : none, Available). A file
    // that cannot be read is named in an error line and counts as no file.
    static DependencyStatus ConfiguredStatus(const std::string& dataFolder);
};

}  // namespace Orbis
