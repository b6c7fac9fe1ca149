#include "engine/render/AutoQuality.h"

#include <algorithm>

namespace eng {

AutoQuality::AutoQuality(AutoQualityOptions options) : o_(options), scale_(options.maxScale) {}

float AutoQuality::Update(double now, double workSeconds, int fps) {
    if (fps <= 0) return scale_;
    if (windowStart_ < 0) windowStart_ = now;
    samples_.push_back(workSeconds);
    if (now - windowStart_ < o_.window) return scale_;

    // The median, so one stall (a scene load, a hitch of the machine) does not count.
    auto mid = samples_.begin() + static_cast<std::ptrdiff_t>(samples_.size() / 2);
    std::nth_element(samples_.begin(), mid, samples_.end());
    const double median = *mid;
    samples_.clear();
    windowStart_ = now;

    const double budget = 1.0 / fps;
    if (median > o_.overAt * budget && scale_ > o_.minScale) {
        scale_ = std::max(o_.minScale, scale_ - o_.step);
        fitting_ = 0;
        return scale_;
    }
    if (scale_ >= o_.maxScale) return scale_;
    // Nearly all of a frame's cost on a slow renderer is per pixel, which grows with the square
    // of the scale.
    const float up = std::min(o_.maxScale, scale_ + o_.step);
    const double grown = median * (up * up) / (scale_ * scale_);
    fitting_ = grown < o_.fitsAt * budget ? fitting_ + 1 : 0;
    if (fitting_ >= o_.windowsToRise) {
        scale_ = up;
        fitting_ = 0;
    }
    return scale_;
}

}  // namespace eng
