/*
 * Defers work to a later frame by stamping each job with the frame it was posted in and running it
 * once the frame counter has passed that stamp.
 */
#include "game/services/MainThreadQueue.h"

namespace Orbis {

MainThreadQueue& MainThreadQueue::Get() {
    eng::Engine& e = eng::Engine::Get();
    if (auto* q = e.GetSubsystem<MainThreadQueue>()) return *q;
    return *e.AddSubsystem<MainThreadQueue>();
}

void MainThreadQueue::Post(std::function<void()> work) {
    MainThreadQueue& q = Get();
    q.queued_.push_back({eng::Engine::Get().time().frameCount, std::move(work)});
}

size_t MainThreadQueue::Pending() {
    eng::Engine* e = eng::Engine::TryGet();
    auto* q = e ? e->GetSubsystem<MainThreadQueue>() : nullptr;
    return q ? q->queued_.size() : 0;
}

void MainThreadQueue::FrameUpdate(float, float) {
    if (queued_.empty()) return;
    const long frame = eng::Engine::Get().time().frameCount;
    std::vector<Job> due;
    std::vector<Job> later;
    // A job posted in frame 10 is kept back while the counter reads 10 and becomes due at 11;
    // posting order is preserved.
    for (auto& j : queued_) (j.frame < frame ? due : later).push_back(std::move(j));
    // Stored back before any job runs, so a job may call Post without disturbing the loop below;
    // its new job waits for a later frame.
    queued_ = std::move(later);
    for (const auto& j : due) j.work();
}

}  // namespace Orbis
