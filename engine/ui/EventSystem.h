#pragma once
// Routes pointers to UI behaviours: down, up, enter, exit, click and drag, for any number of
// pointers at once, each tracked by id. The UI system feeds it from eng::Input each frame
// (mouse = pointer -1 while the mouse is not captured, touches by fingerId); tests, the
// walkthrough bot and the desktop mapping call the pointer functions directly.
//
// Hits go to the topmost raycast-target graphic: canvases by sort order, then hierarchy
// order (later siblings on top). Each event goes to the first object from the hit up its
// parents that has an enabled behaviour with that event's interface.
#include <map>

#include "engine/core/Event.h"
#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

class GameObject;

class EventSystem {
public:
    static constexpr int kMousePointer = -1;

    static EventSystem& Get();

    // Pixels a pressed pointer must travel before a drag begins (and its click is lost).
    float dragThreshold = 10;

    void PointerDown(int pointerId, Vec2 position);
    void PointerMove(int pointerId, Vec2 position);
    void PointerUp(int pointerId, Vec2 position);
    // Lets go without a click: a cancelled touch, or the mouse being captured.
    void PointerCancel(int pointerId);

    // Drags handed straight to `target` (and up its parents) with no hit test: mapped look
    // input. The first call begins the drag; EndInjectedDrag ends it.
    void InjectDrag(int pointerId, GameObject& target, Vec2 delta);
    void EndInjectedDrag(int pointerId);

    // The topmost raycast-target element under a screen point, or null.
    GameObject* Raycast(Vec2 position);
    bool IsPointerDown(int pointerId) const;
    bool IsDragging(int pointerId) const;
    // The object receiving enter/exit for this pointer, or null.
    GameObject* HoverTarget(int pointerId) const;

    // One frame of raw input: mouse, then touches, then the afterInput handlers.
    void ProcessInput(const InputState& state);
    Event<> afterInput;

    // Forgets every pointer without sending anything.
    void Reset() { pointers_.clear(); }

private:
    struct Pointer {
        Vec2 position{};
        Vec2 pressPosition{};
        bool down = false;
        bool dragging = false;
        bool clickEligible = false;
        bool noThreshold = false;
        Ref<GameObject> hover, press, release, click, drag;
    };
    class Batch;
    void UpdateHover(int id, Pointer& p, GameObject* hit);
    void Release(int id, Vec2 position, bool allowClick);
    PointerEventData Data(int id, const Pointer& p, Vec2 delta, GameObject* hit) const;
    int TouchPointer(long fingerId, bool last);

    std::map<int, Pointer> pointers_;
    std::map<long, int> wideFingers_;  // finger ids outside int's positive range
    int nextWideFinger_ = 1 << 30;
    int depth_ = 0;
};

}  // namespace eng
