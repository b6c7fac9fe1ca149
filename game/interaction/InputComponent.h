#pragma once
// One on-screen button. A press sets IsClick, which stays set until the frame's inputs have
// been read (InputSystem::ProcessDone), so a tap shorter than a frame still counts once and
// a finger kept down never counts twice. IsHold follows the finger.
#include "engine/core/Component.h"
#include "engine/data/Json.h"
#include "engine/ui/PointerEvents.h"
#include "game/interaction/InputType.h"

namespace Vex::InputManager {

class InputComponent : public eng::Behaviour,
                       public eng::IPointerDownHandler,
                       public eng::IPointerUpHandler,
                       public eng::IPointerEnterHandler,
                       public eng::IPointerExitHandler {
public:
    InputType type = InputType::Jump;
    bool holdable = false;  // a finger sliding onto the button holds it

    static void Describe(eng::TypeBuilder<InputComponent>& t);

    bool IsClick() const { return isClick_; }
    bool IsHold() const { return isHold_; }
    bool IsUse() const { return isClick_ || isHold_; }
    // The frame's inputs have been read: the press is used up.
    void ProcessDone() { isClick_ = false; }

    void OnPointerDown(eng::PointerEventData& e) override;
    void OnPointerUp(eng::PointerEventData& e) override;
    void OnPointerEnter(eng::PointerEventData& e) override;
    void OnPointerExit(eng::PointerEventData& e) override;

private:
    bool isClick_ = false;
    bool isHold_ = false;
};

}  // namespace Vex::InputManager
