#pragma once
// Pointer events and the interfaces a behaviour implements to receive them. The event system
// hands each event to the first object, from the element under the pointer up through its
// parents, that has an enabled behaviour with the matching interface; every such behaviour
// on that object receives it.
#include "engine/core/Math.h"

namespace eng {

class GameObject;

struct PointerEventData {
    int pointerId = 0;          // -1 the mouse, fingerId for touches, other negatives synthetic
    Vec2 position{};            // screen pixels, origin top-left
    Vec2 delta{};               // since the previous event of this pointer
    Vec2 pressPosition{};       // where the pointer went down
    GameObject* hit = nullptr;  // the element under the pointer (may be a child of the receiver)
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};

// Down and up on the same receiver, with no drag begun in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
    // Controls that must follow the finger at once (sticks, look areas) return false: their
    // drag begins on the first motion instead of after the event system's threshold.
    virtual bool UseDragThreshold() const { return true; }
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace eng
