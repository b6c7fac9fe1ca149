#include "engine/platform/FrameHold.h"

#include <chrono>
#include <thread>
#include <utility>

namespace eng {

FrameHold::FrameHold()
    : FrameHold(
          [] {
              using namespace std::chrono;
              return duration<double>(steady_clock::now().time_since_epoch()).count();
          },
          [](double seconds) {
#ifdef __EMSCRIPTEN__
              // A page is paced by the browser's animation frames; a sleep would only block it.
              (void)seconds;
#else
              std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
#endif
          }) {
}

FrameHold::FrameHold(Clock now, Sleep sleep) : now_(std::move(now)), sleep_(std::move(sleep)) {}

double FrameHold::Wait(double frameStart, int fps) {
    if (fps <= 0) {
        deadline_ = -1;
        return 0;
    }
    const double period = 1.0 / fps;
    // A frame that began near the last deadline (the sleep woke late by a little) keeps the
    // schedule; one that began well after it (a stall, a slow frame) starts afresh.
    const bool onSchedule = deadline_ >= 0 && frameStart <= deadline_ + period * 0.25;
    deadline_ = (onSchedule ? deadline_ : frameStart) + period;
    const double left = deadline_ - now_();
    if (left <= 0) return 0;
    sleep_(left);
    return left;
}

}  // namespace eng
