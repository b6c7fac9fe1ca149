/*
 * Computes eased progress with one closed formula per curve and no state between calls.
 * EvaluateEase returns early for t at or beyond either end, then picks the curve; the bounce has
 * its own helper.
 */
#include "engine/core/Ease.h"

#include <cmath>

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBackOvershoot = 1.70158f;
constexpr float kDefaultFlashes = 3.f;

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float EvaluateEase(Ease ease, float t, float param) {
    // Exact endpoints whatever the rounding of the formulas below.
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.f - (1.f - t) * (1.f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.f - t;
            return 1.f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.f * t * t * t;
            const float u = 1.f - t;
            return 1.f - 4.f * u * u * u;
        }
        case Ease::InSine:
            return 1.f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return 0.5f * (1.f - std::cos(kPi * t));
        case Ease::InCirc:
            return 1.f - std::sqrt(1.f - t * t);
        case Ease::OutCirc: {
            const float u = t - 1.f;
            return std::sqrt(1.f - u * u);
        }
        case Ease::InBack: {
            const float s = param != 0.f ? param : kBackOvershoot;
            // Negative while t < s / (s + 1), about 0.63 by default.
            return t * t * ((s + 1.f) * t - s);
        }
        case Ease::OutBack: {
            const float s = param != 0.f ? param : kBackOvershoot;
            const float u = t - 1.f;
            // InBack mirrored, 1 - InBack(1 - t); the default peaks near 1.1.
            return 1.f + u * u * ((s + 1.f) * u + s);
        }
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::Flash: {
            // A whole count keeps 2n - 1 odd, so the cosine ends at -1 and the curve at 1. With 3
            // flashes the peaks fall at t = 0.2, 0.6 and 1.
            const float flashes = param >= 1.f ? std::round(param) : kDefaultFlashes;
            return 0.5f * (1.f - std::cos(kPi * (2.f * flashes - 1.f) * t));
        }
    }
    return t;
}

}  // namespace eng
