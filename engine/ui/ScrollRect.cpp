/*
 * Scrolls by changing the content's anchoredPosition and expresses the position as the share of
 * the hidden length that has been passed. A drag is turned into a target position and goes through
 * SetNormalizedPosition, so dragging and setting from code share the same clamping and the same
 * event. Each of these methods runs the layout before it reads any rect, because an earlier move
 * shows in the rects only after a new pass.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiSystem.h"

namespace eng {
namespace {

// Hidden length of the content along each axis (content and viewport share the layout space
// as long as nothing between them is scaled).
Vec2 Hidden(const Rect& view, const Rect& content) { return content.size() - view.size(); }

}  // namespace

void ScrollRect::Describe(TypeBuilder<ScrollRect>& t) {
    t.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical);
}

RectTransform* ScrollRect::View() {
    // Falls back to this object's own RectTransform, adding one if needed, and stores it so that
    // later calls reuse it.
    if (!viewport) {
        auto* own = GetComponent<RectTransform>();
        if (!own) own = gameObject().AddComponent<RectTransform>();
        viewport = Ref<RectTransform>(own);
    }
    return viewport.Get();
}

void ScrollRect::Awake() {
    RectTransform* v = View();
    if (!v->GetComponent<RectMask>()) v->gameObject().AddComponent<RectMask>();
}

Vec2 ScrollRect::normalizedPosition() {
    if (!content) return {0, 0};
    UiSystem::Get().Layout();
    const Rect& v = View()->layoutRect();
    const Rect& c = content->layoutRect();
    const Vec2 hidden = Hidden(v, c);
    // With a view of height 100 at y 0 and content of height 300, 200 is hidden: content at y -200
    // gives 1 (top showing), at y 0 gives 0. An axis with nothing hidden reports 0, which also
    // avoids dividing by zero.
    return {hidden.x > 0 ? (v.x - c.x) / hidden.x : 0.f, hidden.y > 0 ? (v.y - c.y) / hidden.y : 0.f};
}

void ScrollRect::SetNormalizedPosition(Vec2 value) {
    if (!content) return;
    UiSystem::Get().Layout();
    const Rect& v = View()->layoutRect();
    const Rect& c = content->layoutRect();
    const Vec2 hidden = Hidden(v, c);
    const Vec2 before = {hidden.x > 0 ? (v.x - c.x) / hidden.x : 0.f, hidden.y > 0 ? (v.y - c.y) / hidden.y : 0.f};
    Vec2 shift{0, 0};
    // The shift is the wanted content edge minus the present one, and it can be added to
    // anchoredPosition directly because the rect moves one to one with it.
    if (hidden.x > 0) shift.x = (v.x - std::clamp(value.x, 0.f, 1.f) * hidden.x) - c.x;
    if (hidden.y > 0) shift.y = (v.y - std::clamp(value.y, 0.f, 1.f) * hidden.y) - c.y;
    // Already in place, so no event is raised; this includes pulling further against an end.
    if (shift.x == 0 && shift.y == 0) return;
    content->anchoredPosition += shift;
    const Vec2 after = {hidden.x > 0 ? std::clamp(value.x, 0.f, 1.f) : before.x,
                        hidden.y > 0 ? std::clamp(value.y, 0.f, 1.f) : before.y};
    onValueChanged.Invoke(after);
}

void ScrollRect::OnBeginDrag(PointerEventData&) { dragging_ = true; }

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!content) return;
    UiSystem::Get().Layout();
    const Rect& v = View()->layoutRect();
    const Rect& c = content->layoutRect();
    const Vec2 hidden = Hidden(v, c);
    const Vec2 ps = content->pixelScale();
    // Screen pixels (y down) to layout units (y up): the content follows the finger.
    const Vec2 move(horizontal && ps.x > 0 ? e.delta.x / ps.x : 0.f, vertical && ps.y > 0 ? -e.delta.y / ps.y : 0.f);
    // Starting from the current position leaves an axis with nothing hidden at a valid value.
    Vec2 target = normalizedPosition();
    if (hidden.x > 0) target.x = (v.x - (c.x + move.x)) / hidden.x;
    // Continuing the numbers above, a finger moving up 50 pixels at a scale of 2 moves the content
    // by 25, from -200 to -175, and the target becomes 175 / 200 = 0.875.
    if (hidden.y > 0) target.y = (v.y - (c.y + move.y)) / hidden.y;
    SetNormalizedPosition(target);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::ScrollRect)
