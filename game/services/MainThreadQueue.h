#pragma once
// Work the stand-ins of outside SDKs hand back to the game: run on the main thread during a
// later frame's update, never inside the call that queued it, as a real SDK's callbacks
// arrive. One queue lives per engine, as one of its subsystems.
#include <functional>
#include <vector>

#include "engine/core/Engine.h"

namespace Orbis {

class MainThreadQueue : public eng::Subsystem {
public:
    // Runs `work` in the update of the next frame that begins after this call.
    static void Post(std::function<void()> work);
    // Jobs waiting for a frame.
    static size_t Pending();

    void FrameUpdate(float dt, float unscaledDt) override;

private:
    static MainThreadQueue& Get();
    struct Job {
        long frame;  // the frame it was queued in (0 before the first)
        std::function<void()> work;
    };
    std::vector<Job> queued_;
};

}  // namespace Orbis
