/*
 * Follows one pointer at a time and turns its offset from the rect's centre into a stick value.
 * Pointer and external input are stored apart, so Value can switch between them as the stick is
 * held or let go.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"

namespace eng {

// With radius 100, an offset of (30, -40) gives (0.3, 0.4), and (300, 0) is cut to (1, 0). Values
// just past the dead zone are not rescaled, so the output jumps from zero to about deadZone.
Vec2 JoystickValue(Vec2 offsetPx, float radiusPx, float deadZone) {
    if (radiusPx <= 0) return {0, 0};
    Vec2 v(offsetPx.x / radiusPx, -offsetPx.y / radiusPx);
    const float len = glm::length(v);
    if (len <= deadZone || len == 0) return {0, 0};
    if (len > 1) v /= len;
    return v;
}

void Joystick::Describe(TypeBuilder<Joystick>& t) {
    t.Field("handle", &Joystick::handle).Field("radius", &Joystick::radius).Field("deadZone", &Joystick::deadZone);
}

Vec2 Joystick::Value() const { return IsHeld() ? pointerValue_ : external_; }

void Joystick::SetExternalInput(Vec2 v) {
    const float len = glm::length(v);
    external_ = len > 1 ? v / len : v;
    if (!IsHeld()) ShowHandle(external_);
}

void Joystick::ClearExternalInput() {
    if (external_ == Vec2(0, 0)) return;
    external_ = {0, 0};
    if (!IsHeld()) ShowHandle(external_);
}

float Joystick::RadiusUnits() {
    if (radius > 0) return radius;
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return 0;
    const Rect& r = rt->layoutRect();
    return std::min(r.width, r.height) * 0.5f;
}

void Joystick::ShowHandle(Vec2 value) {
    if (handle) handle->anchoredPosition = value * RadiusUnits();
}

void Joystick::Follow(Vec2 screenPos) {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    // The radius is in canvas units and the pointer in pixels, so it is scaled before the
    // division.
    const float radiusPx = RadiusUnits() * rt->pixelScale().x;
    pointerValue_ = JoystickValue(screenPos - rt->screenCenter(), radiusPx, deadZone);
    ShowHandle(pointerValue_);
}

// Forgets the pointer too, so its later drag or up events are ignored.
void Joystick::OnDisable() {
    pointerId_ = kNone;
    pointerValue_ = {0, 0};
    external_ = {0, 0};
    ShowHandle({0, 0});
}

void Joystick::OnPointerDown(PointerEventData& e) {
    if (IsHeld()) return;  // a second finger on the stick does not steal it
    pointerId_ = e.pointerId;
    Follow(e.position);
}

void Joystick::OnDrag(PointerEventData& e) {
    if (e.pointerId == pointerId_) Follow(e.position);
}

void Joystick::OnPointerUp(PointerEventData& e) {
    if (e.pointerId != pointerId_) return;
    pointerId_ = kNone;
    pointerValue_ = {0, 0};
    // The handle returns to the external input still applied, which may not be zero.
    ShowHandle(external_);
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::Joystick)
