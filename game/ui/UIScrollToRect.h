#pragma once
// Eases a list item into view: each frame the scroll position moves by a share of how far the
// target still is from its place, so it slows as it arrives, and it keeps correcting until the
// next press on the list, which hands it back to the player's finger.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"

namespace eng {
class RectTransform;
class ScrollRect;
}  // namespace eng

class UIScrollToRect : public eng::Behaviour {
public:
    float scrollSpeed = 10;
    float offsetScroll = 10;  // canvas units kept between the view's edge and the target
    eng::Ref<eng::RectTransform> content;
    eng::Ref<eng::ScrollRect> scollview;
    eng::Ref<eng::RectTransform> targetTrans;
    bool _cancelScrollOnInput = false;

    static void Describe(eng::TypeBuilder<UIScrollToRect>& t);

    void ScrollToTarget(eng::RectTransform* target);
    void Update() override;
};
