#pragma once
// Asks again for an ad whose load failed, after a growing real-time delay: 1 s, 2 s, 4 s ...
// up to 64 s, and from 1 s again once a load succeeds. A network without fill is asked a few
// times a minute, not in every frame. Only the latest retry asked for is kept; destroying the
// retry drops it.
#include <cstdint>
#include <functional>

namespace Orbis::Ads {

class LoadRetry {
public:
    static constexpr float kFirstDelay = 1.f;
    static constexpr float kMaxDelay = 64.f;

    LoadRetry() = default;
    LoadRetry(const LoadRetry&) = delete;
    LoadRetry& operator=(const LoadRetry&) = delete;
    ~LoadRetry();

    // The load failed: `load` runs after the next delay, on a later frame.
    void Failed(std::function<void()> load);
    // The load succeeded: the next failure waits kFirstDelay again.
    void Succeeded() { failures_ = 0; }
    // Drops a retry that is waiting.
    void Cancel();
    // The delay the next failure waits.
    float nextDelay() const;

private:
    int failures_ = 0;
    uint64_t ticket_ = 0;  // the waiting retry at the timers, 0 for none
};

}  // namespace Orbis::Ads
