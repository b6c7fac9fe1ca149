// The automatic render scale on a fake clock: it drops at once when frames run over budget,
// rises only after a lasting margin, ignores single stalls, and does not flicker between two
// scales when the work sits between its thresholds.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/render/AutoQuality.h"

namespace {

// Feeds `seconds` of frames at `fps`, each taking what `work(scale)` says; returns the scales
// seen after each frame.
struct Feeder {
    eng::AutoQuality q;
    double now = 0;

    std::vector<float> Run(double seconds, int fps, const std::function<double(float)>& work) {
        std::vector<float> seen;
        const double end = now + seconds;
        while (now < end) {
            now += 1.0 / fps;
            seen.push_back(q.Update(now, work(q.scale()), fps));
        }
        return seen;
    }
};

// Work that is all fill: `full` seconds at scale 1, shrinking with the pixel count.
std::function<double(float)> Fill(double full) {
    return [full](float s) { return full * s * s; };
}

TEST(AutoQuality, StaysAtFullScaleWhileFramesFit) {
    Feeder f;
    for (float s : f.Run(10, 60, Fill(0.008))) ASSERT_EQ(s, 1.f);
}

TEST(AutoQuality, StepsDownUntilTheFrameFitsThenHolds) {
    Feeder f;
    f.Run(10, 60, Fill(0.030));  // nearly twice the 16.7 ms budget at full scale
    const float settled = f.q.scale();
    EXPECT_LT(settled, 1.f);
    EXPECT_LE(0.030 * settled * settled, 0.9 / 60);  // the work now fits under the threshold
    // And it stays there: no step back up that would overrun again.
    for (float s : f.Run(20, 60, Fill(0.030))) ASSERT_EQ(s, settled);
}

TEST(AutoQuality, ThirtyFramesASecondGivesTwiceTheBudget) {
    Feeder f;
    for (float s : f.Run(10, 30, Fill(0.025))) ASSERT_EQ(s, 1.f);  // over 60's budget, under 30's
}

TEST(AutoQuality, RisesOnlyAfterALastingMargin) {
    Feeder f;
    f.Run(5, 60, Fill(0.030));
    const float low = f.q.scale();
    ASSERT_LT(low, 1.f);
    // The load goes away: one window of light frames is not enough to rise...
    std::vector<float> seen = f.Run(1.0, 60, Fill(0.004));
    EXPECT_EQ(seen.back(), low);
    // ...a few seconds of them are, and it climbs back to full scale.
    f.Run(30, 60, Fill(0.004));
    EXPECT_EQ(f.q.scale(), 1.f);
}

TEST(AutoQuality, ASingleStallDoesNotLowerTheScale) {
    Feeder f;
    int frame = 0;
    for (float s : f.Run(5, 60, [&](float) { return ++frame == 100 ? 0.5 : 0.008; })) ASSERT_EQ(s, 1.f);
}

TEST(AutoQuality, WorkBetweenTheThresholdsDoesNotFlicker) {
    // At 0.875 this takes 0.6 of the budget and at full scale it would take 0.79 of it: over
    // the rise threshold, under the drop one. It climbs back to 0.875 and stays there.
    Feeder f;
    f.Run(5, 60, Fill(0.030));
    std::vector<float> seen = f.Run(30, 60, Fill(0.0132));
    int changes = 0;
    for (size_t i = 1; i < seen.size(); ++i) changes += seen[i] != seen[i - 1];
    EXPECT_EQ(changes, 2);  // 0.625 -> 0.75 -> 0.875, then nothing
    EXPECT_EQ(seen.back(), 0.875f);
}

TEST(AutoQuality, NeverLeavesItsRange) {
    Feeder f;
    for (float s : f.Run(20, 60, Fill(1.0))) ASSERT_GE(s, 0.5f);
    EXPECT_EQ(f.q.scale(), 0.5f);
}

}  // namespace
