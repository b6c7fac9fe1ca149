#pragma once
// Picks the 3D view's render scale that holds a frame rate: fed the time each frame's work
// took (without the frame-rate hold), it judges the median of every half second and steps
// the scale down at once when a window runs over budget, and up only after several windows
// in a row whose work, grown by the larger scale's extra pixels, would still fit well. The
// gap between the two thresholds keeps it from flickering between two scales.
//
//   eng::AutoQuality q;
//   renderer.SetRenderScale(q.Update(now, workSeconds, Application::targetFrameRate()));
#include <vector>

namespace eng {

struct AutoQualityOptions {
    float minScale = 0.5f;
    float maxScale = 1.f;
    float step = 0.125f;
    double window = 0.5;    // seconds of frames judged together
    double overAt = 0.9;    // of the frame budget: a window's median above it steps down
    double fitsAt = 0.7;    // of the budget: the predicted median after a step up must be below it
    int windowsToRise = 6;  // that many fitting windows in a row before a step up
};

class AutoQuality {
public:
    explicit AutoQuality(AutoQualityOptions options = {});

    // One frame's work at time `now` (seconds); returns the scale to draw the next frame at.
    // fps <= 0 (no rate to hold) keeps the scale.
    float Update(double now, double workSeconds, int fps);
    float scale() const { return scale_; }

private:
    AutoQualityOptions o_;
    float scale_;
    double windowStart_ = -1;
    int fitting_ = 0;
    std::vector<double> samples_;
};

}  // namespace eng
