#pragma once
// An on-screen stick: press inside the background and drag; the handle follows the finger
// within the radius and Value() reads the offset, y up, length at most 1. Letting go snaps
// back to zero. Keys and gamepads on the desktop feed it through SetExternalInput; a finger
// on the stick wins over them.
#include <climits>

#include "engine/core/Component.h"
#include "engine/data/Json.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace eng {

// The stick value for a pointer offset from the centre (pixels, y down) and a radius in
// pixels: y up, clamped to length 1, zero inside the dead zone (a fraction of the radius).
Vec2 JoystickValue(Vec2 offsetPx, float radiusPx, float deadZone);

class Joystick : public Behaviour, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    Ref<RectTransform> handle;  // anchored at the background's centre
    float radius = 0;           // canvas units; 0: half the background's smaller side
    float deadZone = 0;

    static void Describe(TypeBuilder<Joystick>& t);

    Vec2 Value() const;
    bool IsHeld() const { return pointerId_ != kNone; }
    // Scaled down to length 1 when longer.
    void SetExternalInput(Vec2 value);
    void ClearExternalInput();
    float RadiusUnits();

    void OnDisable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    bool UseDragThreshold() const override { return false; }

private:
    static constexpr int kNone = INT_MIN;
    void Follow(Vec2 screenPos);
    void ShowHandle(Vec2 value);
    int pointerId_ = kNone;
    Vec2 pointerValue_{0, 0};
    Vec2 external_{0, 0};
};

}  // namespace eng
