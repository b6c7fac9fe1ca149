#pragma once
// A scrolling view: dragging moves `content` inside `viewport` (itself by default), which
// clips what lies outside it. The position is kept inside the content's bounds; 0..1 per
// axis, (0,0) bottom-left and (1,1) top-right of the content showing.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/data/Json.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace eng {

class ScrollRect : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    Event<Vec2> onValueChanged;

    static void Describe(TypeBuilder<ScrollRect>& t);

    // Both read the current layout (laying the UI out first).
    Vec2 normalizedPosition();
    void SetNormalizedPosition(Vec2 value);  // clamped to 0..1; an axis with nothing hidden stays
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition({normalizedPosition().x, v}); }
    bool IsDragging() const { return dragging_; }

    void Awake() override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

private:
    RectTransform* View();
    bool dragging_ = false;
};

}  // namespace eng
