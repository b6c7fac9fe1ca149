/*
 * Eases a scroll view towards a target card, a little each frame, until the player presses on the
 * list. That press latches _cancelScrollOnInput, and ScrollToTarget clears it when it sets a new
 * target.
 */
#include "game/ui/UIScrollToRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace {
// Only a press on the list hands it back to the player: the press that closes an ad or a panel
// shown over the menu must not leave the selected card half out of view.
bool PressedOn(const eng::ScrollRect* view) {
    eng::Vec2 at{};
    if (eng::Input::GetMouseButtonDown(eng::MouseButton::Left))
        at = eng::Input::mousePosition();
    else if (!eng::Input::touches().empty() && eng::Input::touches().front().phase == eng::TouchPhase::Began)
        at = eng::Input::touches().front().position;
    else
        return false;
    // The raycast result must lie under the view, so a press that lands on something outside it
    // does not count. Without a view the answer is false.
    const eng::GameObject* hit = view ? eng::EventSystem::Get().Raycast(at) : nullptr;
    return hit && hit->transform().IsChildOf(&view->transform());
}
}  // namespace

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
    if (!_cancelScrollOnInput && PressedOn(scollview.Get())) _cancelScrollOnInput = true;
    if (_cancelScrollOnInput || !targetTrans || !content || !scollview) return;
    // The sums below combine the target's anchored position with the content's, which only fits a
    // direct child of the content.
    if (targetTrans->transform().parent() != &content->transform()) return;
    const float dt = eng::Time::deltaTime();
    eng::ScrollRect& view = *scollview;
    eng::Vec2 pos = view.normalizedPosition();
    const eng::Vec2 size = content->layoutRect().size();
    if (view.vertical && size.y > 0) {
        // The remaining distance, zero once the content's offset cancels the target's. Each step
        // is a share of it, so the motion slows near the end: speed 5, a frame of 0.02 s, d of
        // -300 and a height of 1000 move the position by -0.03.
        const float d = targetTrans->anchoredPosition.y + content->anchoredPosition.y;
        pos.y += scrollSpeed * dt * d / size.y;
    }
    if (view.horizontal && size.x > 0) {
        // Zero when content x equals half the target's width minus its x plus offsetScroll. For
        // width 200, x 500 and no offset, the content settles at -400.
        const float d = content->anchoredPosition.x -
                        (targetTrans->layoutRect().width * 0.5f - targetTrans->anchoredPosition.x + offsetScroll);
        pos.x += scrollSpeed * dt * d / size.x;
    }
    view.SetNormalizedPosition(pos);
}

ENG_REGISTER_COMPONENT(UIScrollToRect)
