#include "game/services/ads/LoadRetry.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"

namespace Orbis::Ads {
namespace {

// Calls due after real seconds, one engine subsystem, so retries wait while game time stands
// still behind a full-screen ad or a pausing panel.
class RetryTimers : public eng::Subsystem {
public:
    static RetryTimers* Get(bool make) {
        eng::Engine* e = eng::Engine::TryGet();
        if (!e) return nullptr;
        if (auto* t = e->GetSubsystem<RetryTimers>()) return t;
        return make ? e->AddSubsystem<RetryTimers>() : nullptr;
    }
    uint64_t Add(double delay, std::function<void()> fire) {
        // Numbered across engines, so a retry left from an earlier engine drops nothing of this one.
        static uint64_t lastTicket = 0;
        calls_.push_back({clock_ + delay, ++lastTicket, std::move(fire)});
        return lastTicket;
    }
    void Remove(uint64_t ticket) {
        std::erase_if(calls_, [ticket](const Call& c) { return c.ticket == ticket; });
    }
    void FrameUpdate(float, float unscaledDt) override {
        clock_ += unscaledDt;
        // One at a time: a call may drop or add others.
        for (;;) {
            const auto it =
                std::find_if(calls_.begin(), calls_.end(), [this](const Call& c) { return c.due <= clock_ + 1e-9; });
            if (it == calls_.end()) return;
            const std::function<void()> fire = std::move(it->fire);
            calls_.erase(it);
            fire();
        }
    }

private:
    struct Call {
        double due;
        uint64_t ticket;
        std::function<void()> fire;
    };
    double clock_ = 0;
    std::vector<Call> calls_;
};

}  // namespace

LoadRetry::~LoadRetry() { Cancel(); }

float LoadRetry::nextDelay() const {
    return std::min(kMaxDelay, kFirstDelay * std::exp2(static_cast<float>(std::min(failures_, 16))));
}

void LoadRetry::Failed(std::function<void()> load) {
    Cancel();
    RetryTimers* timers = RetryTimers::Get(true);
    if (!timers) return;
    const float delay = nextDelay();
    ++failures_;
    ticket_ = timers->Add(delay, [this, load = std::move(load)] {
        ticket_ = 0;
        load();
    });
}

void LoadRetry::Cancel() {
    if (ticket_ == 0) return;
    if (RetryTimers* timers = RetryTimers::Get(false)) timers->Remove(ticket_);
    ticket_ = 0;
}

}  // namespace Orbis::Ads
