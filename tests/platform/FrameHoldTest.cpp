// The frame-rate hold on a fake clock: it sleeps once a frame for what is left of the frame,
// reads the clock a bounded number of times (no spinning), keeps the rate when sleeps wake
// late, and does not rush after a slow frame.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/FrameHold.h"

namespace {

struct FakeClock {
    double now = 100;
    double oversleep = 0;  // how late every sleep wakes
    int reads = 0;
    std::vector<double> sleeps;

    eng::FrameHold Hold() {
        return eng::FrameHold([this] { return ++reads, now; },
                              [this](double s) {
                                  sleeps.push_back(s);
                                  now += s + oversleep;
                              });
    }
};

TEST(FrameHold, SleepsOnceForTheRestOfTheFrameWithoutSpinning) {
    FakeClock c;
    eng::FrameHold hold = c.Hold();
    for (int frame = 0; frame < 10; ++frame) {
        const double start = c.now;
        c.now += 0.004;  // 4 ms of work
        c.reads = 0;
        hold.Wait(start, 60);
        EXPECT_LE(c.reads, 1) << "frame " << frame;
    }
    ASSERT_EQ(c.sleeps.size(), 10u);
    for (double s : c.sleeps) EXPECT_NEAR(s, 1.0 / 60 - 0.004, 1e-9);
}

TEST(FrameHold, LateWakingSleepsDoNotSlowTheRate) {
    FakeClock c;
    c.oversleep = 0.0003;
    eng::FrameHold hold = c.Hold();
    const double first = c.now;
    for (int frame = 0; frame < 60; ++frame) {
        const double start = c.now;
        c.now += 0.005;
        hold.Wait(start, 60);
    }
    // 60 frames at 60 Hz take one second, give or take the last sleep's lateness.
    EXPECT_NEAR(c.now - first, 1.0, 0.0005);
}

TEST(FrameHold, ASlowFrameIsNotMadeUpByRushingTheNext) {
    FakeClock c;
    eng::FrameHold hold = c.Hold();
    double start = c.now;
    c.now += 0.002;
    hold.Wait(start, 30);
    start = c.now;
    c.now += 0.2;  // a stall far past its deadline
    EXPECT_EQ(hold.Wait(start, 30), 0);
    start = c.now;
    c.now += 0.002;
    // The next frame gets its whole period again.
    EXPECT_NEAR(hold.Wait(start, 30), 1.0 / 30 - 0.002, 1e-9);
}

TEST(FrameHold, NoRateHoldsNothing) {
    FakeClock c;
    eng::FrameHold hold = c.Hold();
    for (int fps : {0, -1}) EXPECT_EQ(hold.Wait(c.now, fps), 0);
    EXPECT_TRUE(c.sleeps.empty());
}

}  // namespace
