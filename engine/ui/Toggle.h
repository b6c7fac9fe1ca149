#pragma once
// An on/off control: a click (or UiNavigation's press) flips it; `checkmark` is shown while on.
// onValueChanged is raised only when the state really changes.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/data/Json.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

class GameObject;

class Toggle : public Behaviour, public IPointerClickHandler {
public:
    Ref<GameObject> checkmark;
    Event<bool> onValueChanged;

    static void Describe(TypeBuilder<Toggle>& t);

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void Flip() { SetIsOn(!isOn_); }

    void Start() override;
    void OnPointerClick(PointerEventData& e) override;

private:
    void Show();
    bool isOn_ = false;
};

}  // namespace eng
