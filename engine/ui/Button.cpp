/*
 * Turns pointer events into one visual state and three events. The handlers keep the ids of the
 * pressing and hovering pointers, CurrentState ranks these with interactable and selected_, and
 * ApplyTint writes the matching colour to the graphic. OnPointerDown and OnPointerUp update ids
 * and tint before they invoke, so a listener sees the new state.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"

namespace eng {

void ColorBlock::Describe(TypeBuilder<ColorBlock>& t) {
    t.Field("normal", &ColorBlock::normal)
        .Field("highlighted", &ColorBlock::highlighted)
        .Field("pressed", &ColorBlock::pressed)
        .Field("disabled", &ColorBlock::disabled);
}

void Button::Describe(TypeBuilder<Button>& t) {
    t.Field("interactable", &Button::interactable)
        .Field("targetGraphic", &Button::targetGraphic)
        .Field("colors", &Button::colors);
}

// The order of the tests is the priority: a held button that stops being interactable shows
// Disabled, and a press outranks a hover.
Button::State Button::CurrentState() const {
    if (!interactable) return State::Disabled;
    if (!pressedBy_.empty()) return State::Pressed;
    if (!hoveredBy_.empty() || selected_) return State::Highlighted;
    return State::Normal;
}

void Button::ApplyTint() {
    if (!targetGraphic) return;
    Color c = colors.normal;
    switch (CurrentState()) {
        case State::Normal:
            c = colors.normal;
            break;
        case State::Highlighted:
            c = colors.highlighted;
            break;
        case State::Pressed:
            c = colors.pressed;
            break;
        case State::Disabled:
            c = colors.disabled;
            break;
    }
    targetGraphic->tint = c;
}

void Button::Awake() {
    if (!targetGraphic) targetGraphic = Ref<Graphic>(GetComponent<Graphic>());
    ApplyTint();
}

void Button::SetSelected(bool selected) {
    selected_ = selected;
    ApplyTint();
}

// Catches `interactable` set from code between events.
void Button::LateUpdate() { ApplyTint(); }

void Button::OnDisable() {
    pressedBy_.clear();
    hoveredBy_.clear();
    // Set directly, because selected_ is kept and CurrentState could still answer Highlighted.
    if (targetGraphic) targetGraphic->tint = colors.normal;
}

void Button::OnPointerDown(PointerEventData& e) {
    if (!interactable) return;
    // Ids are held once each, so two fingers keep the button pressed until both lift.
    if (std::find(pressedBy_.begin(), pressedBy_.end(), e.pointerId) == pressedBy_.end())
        pressedBy_.push_back(e.pointerId);
    ApplyTint();
    onDown.Invoke();
}

void Button::OnPointerUp(PointerEventData& e) {
    // interactable is not tested, so a press can end after the button was switched off. A pointer
    // whose down was refused, or cleared by OnDisable, is not found and raises no onUp.
    auto it = std::find(pressedBy_.begin(), pressedBy_.end(), e.pointerId);
    if (it == pressedBy_.end()) return;
    pressedBy_.erase(it);
    ApplyTint();
    onUp.Invoke();
}

// Recorded even while not interactable, so the highlight is right once the button can be used
// again.
void Button::OnPointerEnter(PointerEventData& e) {
    if (std::find(hoveredBy_.begin(), hoveredBy_.end(), e.pointerId) == hoveredBy_.end())
        hoveredBy_.push_back(e.pointerId);
    ApplyTint();
}

void Button::OnPointerExit(PointerEventData& e) {
    std::erase(hoveredBy_, e.pointerId);
    ApplyTint();
}

void Button::OnPointerClick(PointerEventData&) {
    if (!interactable) return;
    onClick.Invoke();
}

}  // namespace eng

ENG_REGISTER_RECORD(eng::ColorBlock)
ENG_REGISTER_COMPONENT(eng::Button)
