#include "game/ui/UIScrollToRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

void UIScrollToRect::Describe(eng::TypeBuilder<UIScrollToRect>& t) {
    t.Field("scrollSpeed", &UIScrollToRect::scrollSpeed)
        .Field("offsetScroll", &UIScrollToRect::offsetScroll)
        .Field("content", &UIScrollToRect::content)
        .Required()
        .Field("scollview", &UIScrollToRect::scollview)
        .Required()
        .Field("targetTrans", &UIScrollToRect::targetTrans)
        .Field("_cancelScrollOnInput", &UIScrollToRect::_cancelScrollOnInput);
}

void UIScrollToRect::ScrollToTarget(eng::RectTransform* target) {
    targetTrans = eng::Ref<eng::RectTransform>(target);
    _cancelScrollOnInput = false;
}

void UIScrollToRect::Update() {
    const bool pressed =
        eng::Input::GetMouseButtonDown(eng::MouseButton::Left) ||
        (!eng::Input::touches().empty() && eng::Input::touches().front().phase == eng::TouchPhase::Began);
    if (!_cancelScrollOnInput && pressed) _cancelScrollOnInput = true;
    if (_cancelScrollOnInput || !targetTrans || !content || !scollview) return;
    if (targetTrans->transform().parent() != &content->transform()) return;
    const float dt = eng::Time::deltaTime();
    eng::ScrollRect& view = *scollview;
    eng::Vec2 pos = view.normalizedPosition();
    const eng::Vec2 size = content->layoutRect().size();
    if (view.vertical && size.y > 0) {
        const float d = targetTrans->anchoredPosition.y + content->anchoredPosition.y;
        pos.y += scrollSpeed * dt * d / size.y;
    }
    if (view.horizontal && size.x > 0) {
        const float d = content->anchoredPosition.x -
                        (targetTrans->layoutRect().width * 0.5f - targetTrans->anchoredPosition.x + offsetScroll);
        pos.x += scrollSpeed * dt * d / size.x;
    }
    view.SetNormalizedPosition(pos);
}

ENG_REGISTER_COMPONENT(UIScrollToRect)
