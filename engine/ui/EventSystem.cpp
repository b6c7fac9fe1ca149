/*
 * Turns mouse and touch state, and calls from code, into hover, press, click and drag events on UI
 * components. Each pointer id has an entry in pointers_ that pins the receivers found at press
 * time, so later drag and up events reach them wherever the pointer has gone. ProcessInput drives
 * a frame: mouse, then touches, then the afterInput listeners. Handlers run inside these calls and
 * may call back in, which can change or erase entries.
 */
#include "engine/ui/EventSystem.h"

#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace eng {
namespace {

// A component counts only if it is also a Behaviour, enabled and not being destroyed. Deliver
// applies the same test before calling anyone.
template <typename H>
bool HasHandler(const GameObject& g) {
    for (const auto& c : g.components()) {
        if (c->IsDestroying() || !dynamic_cast<H*>(c.get())) continue;
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (b && b->isActiveAndEnabled()) return true;
    }
    return false;
}

// First object from `from` up its parents with any of the interfaces H.
template <typename... H>
GameObject* FindReceiver(GameObject* from) {
    // Inactive objects and those without an enabled handler are passed over, so a hit on a
    // button's plain label finds the button.
    for (GameObject* g = from; g;) {
        if (g->activeInHierarchy() && !g->IsDestroying() && (HasHandler<H>(*g) || ...)) return g;
        Transform* parent = g->transform().parent();
        g = parent ? &parent->gameObject() : nullptr;
    }
    return nullptr;
}

// Calls f on every enabled handler H of the object; the list is taken first so handlers
// may add or remove components.
template <typename H, typename F>
void Deliver(GameObject* target, F&& f) {
    if (!target || target->IsDestroying() || !target->activeInHierarchy()) return;
    std::vector<H*> handlers;
    for (const auto& c : target->components()) {
        auto* h = dynamic_cast<H*>(c.get());
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (h && b && !c->IsDestroying() && b->isActiveAndEnabled()) handlers.push_back(h);
    }
    for (H* h : handlers) f(*h);
}

bool SkipsThreshold(GameObject* g) {
    if (!g) return false;
    for (const auto& c : g->components())
        if (auto* d = dynamic_cast<IDragHandler*>(c.get()); d && !d->UseDragThreshold()) return true;
    return false;
}

}  // namespace

// Lays the UI out once for an outermost call, so rects are current for calls made between
// frames, and not again for the calls nested inside it.
class EventSystem::Batch {
public:
    explicit Batch(EventSystem& es) : es_(es) {
        // Only the outermost Batch sees 0: PointerDown calling Raycast reaches depth 2 but lays
        // out once. UI changes made by a handler are not laid out here again until the next
        // outermost call.
        if (es_.depth_++ == 0) UiSystem::Get().Layout();
    }
    ~Batch() { --es_.depth_; }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

private:
    EventSystem& es_;
};

EventSystem& EventSystem::Get() { return UiSystem::Get().events(); }

GameObject* EventSystem::Raycast(Vec2 position) {
    Batch batch(*this);
    const auto canvases = UiSystem::Get().SortedCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (RectTransform* rt = (*it)->Raycast(position)) return &rt->gameObject();
    return nullptr;
}

PointerEventData EventSystem::Data(int id, const Pointer& p, Vec2 delta, GameObject* hit) const {
    PointerEventData d;
    d.pointerId = id;
    d.position = p.position;
    d.delta = delta;
    d.pressPosition = p.pressPosition;
    d.hit = hit;
    return d;
}

// Moving from a button's label to its icon, when neither handles hover, resolves to the same
// button and sends nothing. The new target is stored first, so handlers asking HoverTarget already
// get it.
void EventSystem::UpdateHover(int id, Pointer& p, GameObject* hit) {
    GameObject* target = FindReceiver<IPointerEnterHandler, IPointerExitHandler>(hit);
    GameObject* old = p.hover.Get();
    if (target == old) return;
    PointerEventData d = Data(id, p, {0, 0}, hit);
    p.hover = Ref<GameObject>(target);
    if (old) Deliver<IPointerExitHandler>(old, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    if (target) Deliver<IPointerEnterHandler>(target, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
}

void EventSystem::PointerDown(int id, Vec2 position) {
    Batch batch(*this);
    // A second down without an up closes the first press without a click. It must come before the
    // reference below is taken, because Release erases the entry of any pointer but the mouse.
    if (auto it = pointers_.find(id); it != pointers_.end() && it->second.down) Release(id, position, false);
    Pointer& p = pointers_[id];
    p.position = position;
    p.pressPosition = position;
    p.down = true;
    p.dragging = false;
    GameObject* hit = Raycast(position);
    UpdateHover(id, p, hit);
    // Each kind of event searches for its own receiver, so a button can take the press while a
    // parent takes the drag.
    p.press = Ref<GameObject>(FindReceiver<IPointerDownHandler>(hit));
    p.release = Ref<GameObject>(FindReceiver<IPointerUpHandler>(hit));
    p.click = Ref<GameObject>(FindReceiver<IPointerClickHandler>(hit));
    p.drag = Ref<GameObject>(FindReceiver<IDragHandler>(hit));
    p.clickEligible = p.click != nullptr;
    p.noThreshold = SkipsThreshold(p.drag.Get());
    PointerEventData d = Data(id, p, {0, 0}, hit);
    Deliver<IPointerDownHandler>(p.press.Get(), [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
}

void EventSystem::PointerMove(int id, Vec2 position) {
    Batch batch(*this);
    // Must be read before pointers_[id] creates the entry; a pointer seen for the first time
    // reports a zero delta.
    const bool known = pointers_.count(id) != 0;
    Pointer& p = pointers_[id];
    const Vec2 delta = known ? position - p.position : Vec2(0, 0);
    p.position = position;
    GameObject* hit = Raycast(position);
    UpdateHover(id, p, hit);
    if (!p.down) return;
    GameObject* drag = p.drag.Get();
    if (!drag) return;
    if (!p.dragging) {
        // The threshold is measured from the press point, not per step. If it were 10 pixels,
        // steps of 4 would begin the drag at 12, and its first events would carry a delta of 4,
        // not 12.
        const bool moved =
            p.noThreshold ? (delta.x != 0 || delta.y != 0) : glm::length(position - p.pressPosition) >= dragThreshold;
        if (!moved) return;
        p.dragging = true;
        p.clickEligible = false;  // a drag is not a click, even when it ends on the button
        PointerEventData d = Data(id, p, delta, hit);
        Deliver<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    }
    PointerEventData d = Data(id, p, delta, hit);
    Deliver<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::PointerUp(int id, Vec2 position) {
    Batch batch(*this);
    auto it = pointers_.find(id);
    // An up without a down, as when the press was made while the mouse was captured, only
    // refreshes the mouse's hover; other ids ignore it.
    if (it == pointers_.end() || !it->second.down) {
        if (id == kMousePointer) PointerMove(id, position);
        return;
    }
    // The last stretch is played as a move first, so it can still start a drag and rule out the
    // click.
    if (it->second.position != position) PointerMove(id, position);
    Release(id, position, true);
}

void EventSystem::PointerCancel(int id) {
    Batch batch(*this);
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    if (it->second.down) Release(id, it->second.position, false);
    // Release has already erased a pressed touch; what can remain is the mouse or a pointer that
    // was not down.
    auto again = pointers_.find(id);
    if (again == pointers_.end()) return;
    UpdateHover(id, again->second, nullptr);
    pointers_.erase(id);
}

// Sends up, then click, then end drag. Without allowClick there is no raycast either, so a
// cancelled press reports a null hit.
void EventSystem::Release(int id, Vec2 position, bool allowClick) {
    Pointer& p = pointers_[id];
    p.position = position;
    GameObject* hit = allowClick ? Raycast(position) : nullptr;
    PointerEventData d = Data(id, p, {0, 0}, hit);
    p.down = false;
    Deliver<IPointerUpHandler>(p.release.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    if (allowClick && p.clickEligible && p.click) {
        // Searched again after the up events, which may have disabled the receiver. Pressing one
        // button and letting go over another clicks neither, since both ends must find the same
        // object.
        GameObject* clickNow = FindReceiver<IPointerClickHandler>(hit);
        if (clickNow == p.click.Get())
            Deliver<IPointerClickHandler>(clickNow, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    }
    if (p.dragging) {
        Pointer& again = pointers_[id];
        again.dragging = false;
        Deliver<IEndDragHandler>(again.drag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    }
    Pointer& q = pointers_[id];
    q.press.Reset();
    q.release.Reset();
    q.click.Reset();
    q.drag.Reset();
    q.clickEligible = false;
    // Only the mouse stays over things after letting go; a finger leaves the screen.
    if (id != kMousePointer) {
        UpdateHover(id, q, nullptr);
        pointers_.erase(id);
    }
}

// Drags without a press: no raycast, threshold, down, up or hover events. The position starts at
// the target's centre and sums the deltas, so two calls with (15, 0) end 30 pixels to its right.
void EventSystem::InjectDrag(int id, GameObject& target, Vec2 delta) {
    Batch batch(*this);
    GameObject* receiver = FindReceiver<IDragHandler>(&target);
    Pointer& p = pointers_[id];
    // A changed receiver, for instance after the old one was disabled, ends the running drag; the
    // lookup below then makes a fresh entry.
    if (p.dragging && p.drag.Get() != receiver) EndInjectedDrag(id);
    Pointer& q = pointers_[id];
    if (!q.dragging) {
        auto* rt = target.GetComponent<RectTransform>();
        q.position = q.pressPosition = rt ? rt->screenCenter() : Vec2(0, 0);
        q.drag = Ref<GameObject>(receiver);
        q.dragging = true;
        PointerEventData d = Data(id, q, {0, 0}, &target);
        Deliver<IBeginDragHandler>(receiver, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    }
    Pointer& r = pointers_[id];
    r.position += delta;
    PointerEventData d = Data(id, r, delta, &target);
    Deliver<IDragHandler>(r.drag.Get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::EndInjectedDrag(int id) {
    Batch batch(*this);
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    // Copied and erased before the event, so inside OnEndDrag the drag is already gone and ending
    // it again does nothing.
    Pointer p = it->second;
    pointers_.erase(it);
    if (!p.dragging) return;
    PointerEventData d = Data(id, p, {0, 0}, nullptr);
    Deliver<IEndDragHandler>(p.drag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
}

bool EventSystem::IsPointerDown(int id) const {
    auto it = pointers_.find(id);
    return it != pointers_.end() && it->second.down;
}

bool EventSystem::IsDragging(int id) const {
    auto it = pointers_.find(id);
    return it != pointers_.end() && it->second.dragging;
}

GameObject* EventSystem::HoverTarget(int id) const {
    auto it = pointers_.find(id);
    return it == pointers_.end() ? nullptr : it->second.hover.Get();
}

// Small finger ids are the pointer ids; the platform's wide ones (some devices number
// fingers with 64-bit values) get ids of their own so they never meet the mouse's -1.
int EventSystem::TouchPointer(long fingerId, bool last) {
    if (fingerId >= 0 && fingerId < (1L << 30)) return static_cast<int>(fingerId);
    auto it = wideFingers_.find(fingerId);
    int id;
    if (it != wideFingers_.end()) {
        id = it->second;
    } else {
        id = nextWideFinger_;
        // Wrapping to 1 << 30 rather than overflowing keeps these ids above the small finger ids,
        // which pass through unchanged.
        nextWideFinger_ = nextWideFinger_ == std::numeric_limits<int>::max() ? (1 << 30) : nextWideFinger_ + 1;
        wideFingers_[fingerId] = id;
    }
    if (last) wideFingers_.erase(fingerId);
    return id;
}

void EventSystem::ProcessInput(const InputState& s) {
    Batch batch(*this);
    const auto left = static_cast<size_t>(MouseButton::Left);
    if (s.mouseCaptured) {
        // A captured mouse steers the camera; it is no UI pointer until released.
        if (pointers_.count(kMousePointer)) PointerCancel(kMousePointer);
    } else {
        auto it = pointers_.find(kMousePointer);
        if (it == pointers_.end() || it->second.position != s.mousePosition)
            PointerMove(kMousePointer, s.mousePosition);
        if (s.mouse[left] && !s.mousePrev[left])
            PointerDown(kMousePointer, s.mousePosition);
        else if (!s.mouse[left] && s.mousePrev[left])
            PointerUp(kMousePointer, s.mousePosition);
    }
    for (const Touch& t : s.touches) {
        // Needed before the id, since TouchPointer forgets a wide finger on its last event while
        // still returning its id.
        const bool last = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        const int id = TouchPointer(t.fingerId, last);
        switch (t.phase) {
            case TouchPhase::Began:
                PointerDown(id, t.position);
                break;
            case TouchPhase::Moved:
                PointerMove(id, t.position);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
                PointerUp(id, t.position);
                break;
            case TouchPhase::Canceled:
                PointerCancel(id);
                break;
        }
    }
    // Runs inside the Batch, after all pointers, so listeners share this frame's layout. A change
    // to mouseCaptured made here reaches the mouse pointer in the next ProcessInput.
    afterInput.Invoke();
}

}  // namespace eng
