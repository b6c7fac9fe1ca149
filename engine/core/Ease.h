#pragma once
// Easing curves for tweens: map linear progress 0..1 to eased progress. Every curve gives
// exactly 0 at 0 and exactly 1 at 1, so a tween always lands on its end value.
namespace eng {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,  // the default: quick start, soft landing
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InCirc,
    OutCirc,
    InBack,
    OutBack,  // overshoots the end a little, then settles
    OutBounce,
    // Swings between start and end, reaching the end `param` times (default 3) and finishing
    // there: (1 - cos(pi * (2n - 1) * t)) / 2. Used for flickering lights and blinking UI.
    Flash,
};

// `param` tunes the curves that have a knob: the overshoot of InBack/OutBack (default
// 1.70158) and the number of flashes of Flash. 0 means the default.
float EvaluateEase(Ease ease, float t, float param = 0.f);

}  // namespace eng
