/*
 * Looks up on-screen buttons by type in a map filled from the scene, either by Awake or by the
 * first lookup if that comes earlier. Reads, visibility changes and ProcessDone go through
 * GetInputComponent, which gives null for a button that is not there, so its callers test the
 * pointer. DropPresses walks the map directly and does not trigger the fill.
 */
#include "game/interaction/InputSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"

namespace Vex::InputManager {
namespace {

const char* ButtonName(InputType type) {
    switch (type) {
        case InputType::Jump:
            return "Jump";
        case InputType::Crouch:
            return "Crouch";
        case InputType::BlueHand:
            return "BlueHand";
        case InputType::RedHand:
            return "RedHand";
    }
    return "?";
}

}  // namespace

void InputSystem::Describe(eng::TypeBuilder<InputSystem>&) {}

void InputSystem::Awake() {
    HumbleSingleton<InputSystem>::Awake();
    RegisterButtons();
}

void InputSystem::RegisterButtons() {
    if (registered_) return;
    // Stays set from here on, so a button created after this scan is not picked up.
    registered_ = true;
    for (InputComponent* c : eng::Engine::Get().FindObjectsOfType<InputComponent>(true)) {
        // try_emplace leaves an existing entry alone: of two Jump buttons, the first one the
        // search returns keeps the role.
        auto [it, added] = _inputConponents.try_emplace(c->type, c);
        if (!added)
            eng::Log::Errorf("InputSystem: a second {} button '{}' is ignored; '{}' already is that button",
                             ButtonName(c->type), c->name(), it->second ? it->second->name() : std::string("?"));
    }
}

InputComponent* InputSystem::GetInputComponent(InputType type) {
    RegisterButtons();
    auto it = _inputConponents.find(type);
    InputComponent* c = it == _inputConponents.end() ? nullptr : it->second.Get();
    // The insert succeeds only the first time for a type, so polling a missing button every frame
    // logs one error, not a stream of them.
    if (!c && reportedMissing_.insert(type).second)
        eng::Log::Errorf("InputSystem: the scene has no {} button", ButtonName(type));
    return c;
}

bool InputSystem::GetInput(InputType type) {
    InputComponent* c = GetInputComponent(type);
    return c && c->IsClick();
}

bool InputSystem::GetInputHold(InputType type) {
    InputComponent* c = GetInputComponent(type);
    return c && c->IsHold();
}

void InputSystem::Active(InputType type, bool active) {
    if (InputComponent* c = GetInputComponent(type)) c->gameObject().SetActive(active);
}

void InputSystem::ToggleUIHand(Hand hand, bool isActive) {
    switch (hand) {
        case Hand::Blue:
            Active(InputType::BlueHand, isActive);
            break;
        case Hand::Red:
        case Hand::NoneRight:
            Active(InputType::RedHand, isActive);
            break;
        case Hand::Mace:
        case Hand::Green:
            break;
    }
}

void InputSystem::ProcessDone() {
    // Holds are untouched, so a finger kept down still reads as held in the next frame.
    for (InputType type : {InputType::Jump, InputType::Crouch, InputType::BlueHand, InputType::RedHand})
        if (InputComponent* c = GetInputComponent(type)) c->ProcessDone();
}

void InputSystem::DropPresses() {
    for (auto& [type, button] : _inputConponents)
        if (button) button->ProcessDone();
}

}  // namespace Vex::InputManager

ENG_REGISTER_COMPONENT(Vex::InputManager::InputSystem)
