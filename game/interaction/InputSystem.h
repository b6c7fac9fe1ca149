#pragma once
// The chapter's button layer: one on-screen button per InputType, found in the scene when the
// system is created. Reads clicks and holds, shows and hides buttons, and clears the frame's
// clicks once the player has read them.
#include <map>
#include <set>

#include "engine/core/Object.h"
#include "engine/data/Json.h"
#include "game/core/Singleton.h"
#include "game/interaction/Hand.h"
#include "game/interaction/InputComponent.h"
#include "game/interaction/InputType.h"

namespace Vex::InputManager {

class InputSystem : public Vex::Essentials::Scripts::Tools::HumbleSingleton<InputSystem> {
public:
    static void Describe(eng::TypeBuilder<InputSystem>& t);

    // Null (with an error line, once per type) when the scene has no button of that type.
    InputComponent* GetInputComponent(InputType type);
    bool GetInput(InputType type);      // that button's IsClick
    bool GetInputHold(InputType type);  // that button's IsHold
    // Shows or hides that button.
    void Active(InputType type, bool active);
    // Blue: the blue-hand button; Red and NoneRight: the right-hand button; Mace, Green: nothing.
    void ToggleUIHand(Hand hand, bool isActive);
    // Clears the clicks of Jump, Crouch, BlueHand and RedHand, in that order.
    void ProcessDone();
    // Forgets every press not read yet (the player's control was off while they were made).
    void DropPresses();
    float GetAxis01() const { return 0.f; }

protected:
    void Awake() override;

private:
    // Fills _inputConponents from the scene (inactive buttons too). Runs once, when the system
    // is created or when another object asks for a button before that (a pickup restored
    // during the chapter's set-up shows its hand's button).
    void RegisterButtons();

    std::map<InputType, eng::Ref<InputComponent>> _inputConponents;
    bool registered_ = false;
    std::set<InputType> reportedMissing_;
};

}  // namespace Vex::InputManager
