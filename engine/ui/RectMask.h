#pragma once
// Clips everything below this element to its rect, for drawing and for pointer hits (a
// scroll view's viewport). Masks nest: a child sees the overlap of all masks above it.
#include "engine/core/Component.h"
#include "engine/data/Json.h"

namespace eng {

class RectTransform;

class RectMask : public Behaviour {
public:
    static void Describe(TypeBuilder<RectMask>&) {}
    void Awake() override;
    void OnDestroy() override;

private:
    friend class RectTransform;
    RectTransform* rect_ = nullptr;
};

}  // namespace eng
