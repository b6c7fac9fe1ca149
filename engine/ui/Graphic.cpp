/*
 * Finds or adds the RectTransform a graphic draws into, caches it, and links the rect back to the
 * graphic until destruction.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void Graphic::Describe(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

RectTransform* Graphic::rectTransform() {
    if (!rect_) {
        rect_ = GetComponent<RectTransform>();
        if (!rect_) rect_ = gameObject().AddComponent<RectTransform>();
        // The first graphic to claim a rect keeps it; OnDestroy therefore clears the link only
        // when it is its own.
        if (!rect_->graphic_) rect_->graphic_ = this;
    }
    return rect_;
}

Color Graphic::DrawColor() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }

void Graphic::Awake() { rectTransform(); }

void Graphic::OnDestroy() {
    if (rect_ && rect_->graphic_ == this) rect_->graphic_ = nullptr;
    rect_ = nullptr;
}

}  // namespace eng
