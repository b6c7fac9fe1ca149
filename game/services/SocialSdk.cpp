/*
 * Keeps the SDK's start state in an engine subsystem: Init stores the hide callback at once and
 * posts the rest to the main-thread queue, where the initialised flag is set.
 */
#include "game/services/SocialSdk.h"

#include "engine/core/Log.h"
#include "game/services/MainThreadQueue.h"

namespace Orbis {

SocialSdk& SocialSdk::Get() {
    eng::Engine& e = eng::Engine::Get();
    if (auto* s = e.GetSubsystem<SocialSdk>()) return *s;
    return *e.AddSubsystem<SocialSdk>();
}

void SocialSdk::Init(InitDelegate onInitComplete, HideDelegate onHideUnity, const std::string&) {
    SocialSdk& sdk = Get();
    sdk.onHide_ = std::move(onHideUnity);
    MainThreadQueue::Post([onInitComplete = std::move(onInitComplete)] {
        // Looked up again, since the subsystem may be gone when the queued call runs.
        SocialSdk* s = eng::Engine::Get().GetSubsystem<SocialSdk>();
        if (!s) return;
        const bool first = !s->initialized_;
        s->initialized_ = true;
        if (first) eng::Log::Debug("[SocialSdk] Initialised");
        // Runs for every Init; only the log line is limited to the first.
        if (onInitComplete) onInitComplete();
    });
}

bool SocialSdk::IsInitialized() {
    eng::Engine* e = eng::Engine::TryGet();
    auto* s = e ? e->GetSubsystem<SocialSdk>() : nullptr;
    return s && s->initialized_;
}

void SocialSdk::ApplicationPause(bool paused) {
    // The callback takes "shown", so a pause passes false.
    if (initialized_ && onHide_) onHide_(!paused);
}

}  // namespace Orbis
