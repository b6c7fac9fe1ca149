/*
 * Computes a child's rect from its anchors, pivot, offset and size, and provides the helpers that
 * create and place UI elements. The helpers write only the layout inputs, so the computed rects
 * keep their old values until the next layout pass.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"

namespace eng {

Rect ComputeChildRect(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition,
                      Vec2 sizeDelta) {
    const Vec2 pMin = parent.min();
    const Vec2 pSize = parent.size();
    const Vec2 aMin = pMin + pSize * anchorMin;
    const Vec2 aMax = pMin + pSize * anchorMax;
    // The size is the anchored span plus sizeDelta. In a parent 200 wide, anchors 0 and 1 with a
    // sizeDelta of -20 give 180; equal anchors have no span, so sizeDelta is then the size itself.
    const Vec2 size = (aMax - aMin) + sizeDelta;
    // The anchored position is measured from the point between the anchors that the pivot
    // selects, so a stretched element with pivot (0.5,0.5) moves from the middle.
    const Vec2 pivotPoint = aMin + (aMax - aMin) * pivot + anchoredPosition;
    const Vec2 min = pivotPoint - size * pivot;
    return {min.x, min.y, size.x, size.y};
}

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

RectTransform* RectTransform::Create(const std::string& name, Transform* parent) {
    GameObject* go = Engine::Get().CreateObject(name, parent);
    return go->AddComponent<RectTransform>();
}

void RectTransform::StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::OnDestroy() {
    // The graphic and the mask hold raw pointers back to this element, so they are nulled here and
    // can still be destroyed after it.
    if (graphic_) graphic_->rect_ = nullptr;
    if (mask_) mask_->rect_ = nullptr;
    graphic_ = nullptr;
    mask_ = nullptr;
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::RectTransform)
