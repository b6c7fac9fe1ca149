#include "game/services/FirebaseInitializer.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/services/AppPlatformSdk.h"

namespace Orbis {

void FirebaseInitializer::Describe(eng::TypeBuilder<FirebaseInitializer>&) {}

void FirebaseInitializer::Awake() {
    // The answer may come after this object is gone (the boot scene leaves), so the
    // continuation needs nothing of it.
    AppPlatformSdk::CheckAndFixDependenciesAsync().ContinueWithOnMainThread([](const DependencyTask& task) {
        const DependencyStatus status = task.Result();
        if (status == DependencyStatus::Available)
            eng::Log::Info("Firebase initialized");
        else
            eng::Log::Error("Could not resolve all Firebase dependencies: " + DependencyStatusName(status));
    });
}

}  // namespace Orbis

ENG_REGISTER_COMPONENT_NAMED(Orbis::FirebaseInitializer, "FirebaseInitializer")
