/*
 * Answers the dependency check from a settings file: the status is read when the check starts, and
 * a job posted to MainThreadQueue later marks the task complete and runs whatever was waiting.
 * Copies of a DependencyTask share one State, so the caller, the queued job and the continuations
 * see the same completion. State has no lock, so its users have to stay on one thread.
 */
#include "game/services/AppPlatformSdk.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "game/services/MainThreadQueue.h"
#include "game/services/OrbisServices.h"

namespace Orbis {
namespace {

struct AppPlatformSettings {
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    static void Describe(eng::TypeBuilder<AppPlatformSettings>& t) {
        t.Field("dependencyStatus", &AppPlatformSettings::dependencyStatus);
    }
};

}  // namespace

ENG_ENUM_NAMES(DependencyStatus, {"Available", DependencyStatus::Available}, {"Missing", DependencyStatus::Missing},
               {"Disabled", DependencyStatus::Disabled}, {"OutOfDate", DependencyStatus::OutOfDate},
               {"Updating", DependencyStatus::Updating}, {"Denied", DependencyStatus::Denied},
               {"Other", DependencyStatus::Other})

std::string DependencyStatusName(DependencyStatus status) {
    const std::string* name = eng::EnumNames<DependencyStatus>().NameOf(static_cast<long long>(status));
    // A value without a name comes out as its number, such as "9".
    return name ? *name : std::to_string(static_cast<int>(status));
}

bool DependencyTask::IsCompleted() const { return state_->completed; }

DependencyStatus DependencyTask::Result() const { return state_->status; }

void DependencyTask::ContinueWithOnMainThread(std::function<void(const DependencyTask&)> continuation) {
    if (!continuation) return;
    // Before completion the continuation waits in the shared state, and the job posted by
    // CheckAndFixDependenciesAsync runs it.
    if (!state_->completed) {
        state_->continuations.push_back(std::move(continuation));
        return;
    }
    // The captured copy keeps the shared state alive until the queued call runs, even if the
    // caller has dropped its own task.
    DependencyTask self = *this;
    MainThreadQueue::Post([self, continuation = std::move(continuation)] { continuation(self); });
}

DependencyStatus AppPlatformSdk::ConfiguredStatus(const std::string& dataFolder) {
    if (dataFolder.empty()) return DependencyStatus::Available;
    const std::string path = (std::filesystem::path(dataFolder) / kSettingsFile).string();
    std::ifstream in(path, std::ios::binary);
    if (!in) return DependencyStatus::Available;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    AppPlatformSettings settings;
    try {
        eng::OverwriteFromJson(settings, text);
    } catch (const eng::JsonError& e) {
        eng::Log::Errorf("[AppPlatform] {} is ignored: {}", path, e.what());
        return DependencyStatus::Available;
    }
    return settings.dependencyStatus;
}

DependencyTask AppPlatformSdk::CheckAndFixDependenciesAsync() {
    DependencyTask task;
    task.state_->status = ConfiguredStatus(OrbisServices::DataFolder());
    // The answer comes back in a later frame, as a real check's would.
    MainThreadQueue::Post([task] {
        // Set before the continuations run, so one that registers another gets it posted instead
        // of stored in a list nobody will run again.
        task.state_->completed = true;
        // Taking the list out of the state also frees continuations that captured the task; left
        // there, they and the state would keep each other alive.
        const auto continuations = std::move(task.state_->continuations);
        task.state_->continuations.clear();
        for (const auto& c : continuations) c(task);
    });
    return task;
}

}  // namespace Orbis
