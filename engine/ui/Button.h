#pragma once
// A pressable control: tints its target graphic for the normal, highlighted, pressed and
// disabled states and raises onClick when a pointer goes down and up on it without dragging.
// onDown and onUp serve hold-to-act controls (the hand buttons).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/data/Json.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

struct ColorBlock {
    Color normal{1, 1, 1, 1};
    Color highlighted{0.96f, 0.96f, 0.96f, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    static void Describe(TypeBuilder<ColorBlock>& t);
};

class Button : public Behaviour,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler,
               public IPointerClickHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Ref<Graphic> targetGraphic;  // default: the graphic on the same object
    ColorBlock colors;
    Event<> onClick;
    Event<> onDown;
    Event<> onUp;

    static void Describe(TypeBuilder<Button>& t);

    State CurrentState() const;
    bool IsPressed() const { return !pressedBy_.empty(); }
    // Chosen by keyboard or gamepad navigation: drawn highlighted, as under a hovering pointer.
    void SetSelected(bool selected);
    bool IsSelected() const { return selected_; }

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;

private:
    void ApplyTint();
    std::vector<int> pressedBy_;
    std::vector<int> hoveredBy_;
    bool selected_ = false;
};

}  // namespace eng
