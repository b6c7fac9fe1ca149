/*
 * Keeps an on/off state and mirrors it in the checkmark's visibility; a click goes through Flip
 * and SetIsOn, so listeners hear of a change after the checkmark has been updated.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"

namespace eng {

void Toggle::Describe(TypeBuilder<Toggle>& t) {
    t.Field("checkmark", &Toggle::checkmark).Field("isOn", &Toggle::isOn_);
}

// Brings the checkmark in line with the initial state, before any setter has run.
void Toggle::Start() { Show(); }

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    Show();
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(isOn_);
}

void Toggle::Show() {
    if (checkmark) checkmark->SetActive(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) { Flip(); }

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::Toggle)
