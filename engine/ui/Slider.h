#pragma once
// A value between minValue and maxValue set by pressing or dragging along the element's width
// (mouse or touch, to the nearest `step`), or stepped by `step` from the keyboard or a gamepad
// (UiNavigation's left/right). The fill stretches from the left edge to the value; the handle sits at the value.
// onValueChanged is raised only when the value really changes.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/data/Json.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace eng {

class Slider : public Behaviour, public IPointerDownHandler, public IDragHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    float step = 0.1f;
    bool wholeNumbers = false;
    Ref<RectTransform> fill;    // anchored to the slider; its right anchor follows the value
    Ref<RectTransform> handle;  // anchored to the slider; its x anchors follow the value
    Event<float> onValueChanged;

    static void Describe(TypeBuilder<Slider>& t);

    float value() const { return value_; }
    // Clamped to the range (and rounded with wholeNumbers).
    void SetValue(float v);
    // Sets without raising onValueChanged (showing a saved value).
    void SetValueWithoutNotify(float v);
    void Step(int direction) { SetValue(value_ + static_cast<float>(direction) * step); }
    float normalizedValue() const;

    void Start() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    bool UseDragThreshold() const override { return false; }

private:
    float Clamp(float v) const;
    void FromPointer(Vec2 screen);
    void Show();
    float value_ = 0;
};

}  // namespace eng
