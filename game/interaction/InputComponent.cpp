#include "game/interaction/InputComponent.h"

#include "engine/data/TypeRegistry.h"

namespace Vex::InputManager {

void InputComponent::Describe(eng::TypeBuilder<InputComponent>& t) {
    // "type" names the component itself in scene files.
    t.Field("inputType", &InputComponent::type).Field("holdable", &InputComponent::holdable);
}

void InputComponent::OnPointerDown(eng::PointerEventData&) {
    isClick_ = true;
    isHold_ = true;
}

// The click stays until the frame's inputs are read, so a press released before the next
// frame is still seen once.
void InputComponent::OnPointerUp(eng::PointerEventData&) { isHold_ = false; }

void InputComponent::OnPointerEnter(eng::PointerEventData&) {
    if (holdable) isHold_ = true;
}

void InputComponent::OnPointerExit(eng::PointerEventData&) { isHold_ = false; }

}  // namespace Vex::InputManager

ENG_REGISTER_COMPONENT(Vex::InputManager::InputComponent)
ENG_ENUM_NAMES(Vex::InputManager::InputType, {"Jump", Vex::InputManager::InputType::Jump},
               {"Crouch", Vex::InputManager::InputType::Crouch}, {"BlueHand", Vex::InputManager::InputType::BlueHand},
               {"RedHand", Vex::InputManager::InputType::RedHand})
