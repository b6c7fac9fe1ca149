#pragma once
// Holds frames to a rate by sleeping once a frame until the frame's deadline, never by
// polling the clock in a loop: a spinning hold burns a core the software rasteriser's
// threads would rather have. Deadlines follow a schedule (each one a period after the last)
// so a sleep that wakes a little late does not slow the rate; a frame that runs past its
// deadline starts a new schedule instead of rushing the next frames to catch up.
//
//   eng::FrameHold hold;                       // the system clock and a real sleep
//   hold.Wait(frameStartSeconds, 60);          // at the end of each frame
#include <functional>

namespace eng {

class FrameHold {
public:
    using Clock = std::function<double()>;      // seconds, monotonic
    using Sleep = std::function<void(double)>;  // sleeps about this many seconds

    FrameHold();  // steady_clock and std::this_thread::sleep_for
    FrameHold(Clock now, Sleep sleep);

    // Sleeps until the frame that began at `frameStart` has had 1 / fps seconds. Returns the
    // time asked of the sleep (0 when the frame was already late). fps <= 0 holds nothing.
    double Wait(double frameStart, int fps);
    double Now() const { return now_(); }

private:
    Clock now_;
    Sleep sleep_;
    double deadline_ = -1;  // the last frame's deadline, < 0 before the first
};

}  // namespace eng
