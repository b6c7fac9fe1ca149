/*
 * Ties a mask and its element's RectTransform together through raw pointers in Awake, and clears
 * both ends on destruction if this mask is the registered one.
 */
#include "engine/ui/RectMask.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void RectMask::Awake() {
    rect_ = GetComponent<RectTransform>();
    if (!rect_) rect_ = gameObject().AddComponent<RectTransform>();
    if (!rect_->mask_) rect_->mask_ = this;
}

void RectMask::OnDestroy() {
    if (rect_ && rect_->mask_ == this) rect_->mask_ = nullptr;
    rect_ = nullptr;
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::RectMask)
