/*
 * Keeps a number within a range and shows it by moving the anchors of the fill and the handle.
 * Pointer presses, drags and steps all go through SetValue, which clamps, redraws and then raises
 * the event if the stored value differs.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"

namespace eng {

void Slider::Describe(TypeBuilder<Slider>& t) {
    t.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("step", &Slider::step)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("fill", &Slider::fill)
        .Field("handle", &Slider::handle)
        .Field("value", &Slider::value_);
}

void Slider::Start() {
    value_ = Clamp(value_);
    Show();
}

float Slider::Clamp(float v) const {
    // Sorting the ends lets minValue be the larger one, for a slider that runs backwards;
    // std::clamp needs its bounds in order.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would pass through std::clamp unchanged, so non-finite input becomes the low end.
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    const float span = maxValue - minValue;
    return span == 0 ? 0.f : (value_ - minValue) / span;
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
    Show();
}

void Slider::SetValue(float v) {
    const float before = value_;
    SetValueWithoutNotify(v);
    // Compares after clamping, so pushing past an end that is already reached raises nothing.
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::Show() {
    const float n = normalizedValue();
    if (fill) fill->anchorMax.x = n;
    if (handle) handle->anchorMin.x = handle->anchorMax.x = n;
}

void Slider::FromPointer(Vec2 screen) {
    auto* rt = GetComponent<RectTransform>();
    if (!rt || rt->screenRect().width <= 0) return;
    const Rect& r = rt->screenRect();
    const float n = std::clamp((screen.x - r.x) / r.width, 0.f, 1.f);
    // With a range of 0 to 1, a step of 0.1 and a width of 200, a press 67 pixels in gives 0.335,
    // which snaps to 0.3.
    float v = minValue + n * (maxValue - minValue);
    // On the keyboard's grid, so a dragged value reads and saves as a round number.
    if (step > 0) v = minValue + std::round((v - minValue) / step) * step;
    // Snapping can overshoot the range, and SetValue clamps it: a step of 0.6 turns 1 into 1.2,
    // stored as 1.
    SetValue(v);
}

void Slider::OnPointerDown(PointerEventData& e) { FromPointer(e.position); }
void Slider::OnDrag(PointerEventData& e) { FromPointer(e.position); }

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::Slider)
