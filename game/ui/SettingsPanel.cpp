/*
 * Connects sliders and toggles to the saved settings, in both directions. Awake wires each control
 * so that a change is stored and applied at once, with no separate confirm step; Open runs the
 * other way and fills the controls from the record before they are shown. Open, Close and
 * OnDisable share holding_, which keeps the panel's hold on the free cursor to one at a time.
 * Close also tells listeners such as the pause menu that it is done.
 */
#include "game/ui/SettingsPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/data/TypeRegistry.h"
#include "game/ui/GameSettings.h"

void SettingsPanel::Describe(eng::TypeBuilder<SettingsPanel>& t) {
    t.Field("panel", &SettingsPanel::panel)
        .Field("touchLook", &SettingsPanel::touchLook)
        .Field("mouseLook", &SettingsPanel::mouseLook)
        .Field("invertY", &SettingsPanel::invertY)
        .Field("musicVolume", &SettingsPanel::musicVolume)
        .Field("effectsVolume", &SettingsPanel::effectsVolume)
        .Field("vibration", &SettingsPanel::vibration)
        .Field("captions", &SettingsPanel::captions)
        .Field("highFrameRate", &SettingsPanel::highFrameRate)
        .Field("buttonSize", &SettingsPanel::buttonSize)
        .Method("Open", &SettingsPanel::Open)
        .Method("Close", &SettingsPanel::Close);
}

// The visible part may be a separate object or, with none assigned, the object this component sits
// on. In the second case closing the panel switches this component off as well.
eng::GameObject& SettingsPanel::Root() { return panel ? *panel : gameObject(); }

bool SettingsPanel::isOpen() const {
    const eng::GameObject* root = panel ? panel.Get() : &gameObject();
    return root->activeInHierarchy();
}

void SettingsPanel::Wire(eng::Slider* slider, SettingValue value) {
    if (!slider) return;
    // The slider's ends come from the setting's own range, so the control offers the same limits
    // the data defines.
    const SettingRange r = SettingData::RangeOf(value);
    slider->minValue = r.min;
    slider->maxValue = r.max;
    slider->onValueChanged.Add(
        [value](float v) {
            // The handler captures just the setting's name and asks for the record at each change,
            // so it keeps no pointer to one, and a missing record makes the change a no-op.
            if (SettingData* s = GameSettings::Record()) {
                s->Set_Value(value, v);
                GameSettings::Apply(*s);
            }
        },
        this);
}

void SettingsPanel::Wire(eng::Toggle* toggle, SettingType type) {
    if (!toggle) return;
    toggle->onValueChanged.Add(
        [type](bool on) {
            if (SettingData* s = GameSettings::Record()) {
                s->Set_SettingData(type, on);
                GameSettings::Apply(*s);
            }
        },
        this);
}

void SettingsPanel::Awake() {
    Wire(touchLook.Get(), SettingValue::TouchLook);
    Wire(mouseLook.Get(), SettingValue::MouseLook);
    Wire(musicVolume.Get(), SettingValue::MusicVolume);
    Wire(effectsVolume.Get(), SettingValue::EffectsVolume);
    Wire(buttonSize.Get(), SettingValue::ButtonSize);
    Wire(invertY.Get(), SettingType::InvertY);
    Wire(vibration.Get(), SettingType::Vibrate);
    Wire(captions.Get(), SettingType::Captions);
    // The frame rate is stored as a number but shown as a toggle, so it cannot use the shared
    // Wire: on writes 60, off writes 30.
    if (eng::Toggle* fps = highFrameRate.Get())
        fps->onValueChanged.Add(
            [](bool on) {
                if (SettingData* s = GameSettings::Record()) {
                    s->Set_Value(SettingValue::FrameRate, on ? 60.f : 30.f);
                    GameSettings::Apply(*s);
                }
            },
            this);
}

void SettingsPanel::Start() {
    // A scene with the panel (the menu) runs at the player's frame rate and volumes from the
    // start, not only after a change.
    if (SettingData* s = GameSettings::Record()) GameSettings::Apply(*s);
}

void SettingsPanel::Show(SettingData& s) {
    const auto slider = [&s](eng::Slider* sl, SettingValue v) {
        // Filling in a control must not fire its handler; otherwise opening the panel would write
        // every value back and apply the settings once per control.
        if (sl) sl->SetValueWithoutNotify(s.Get_Value(v));
    };
    const auto toggle = [](eng::Toggle* t, bool on) {
        if (t) t->SetIsOnWithoutNotify(on);
    };
    slider(touchLook.Get(), SettingValue::TouchLook);
    slider(mouseLook.Get(), SettingValue::MouseLook);
    slider(musicVolume.Get(), SettingValue::MusicVolume);
    slider(effectsVolume.Get(), SettingValue::EffectsVolume);
    slider(buttonSize.Get(), SettingValue::ButtonSize);
    toggle(invertY.Get(), s.Get_SettingData(SettingType::InvertY));
    toggle(vibration.Get(), s.Get_SettingData(SettingType::Vibrate));
    toggle(captions.Get(), s.Get_SettingData(SettingType::Captions));
    // 45 lies midway between the two rates the toggle writes, so 60 reads as on and 30 as off
    // without comparing floats for equality.
    toggle(highFrameRate.Get(), s.Get_Value(SettingValue::FrameRate) > 45);
}

void SettingsPanel::Open() {
    if (SettingData* s = GameSettings::Record()) Show(*s);
    Root().SetActive(true);
    // A second Open while already open must not take a second hold.
    if (!holding_) eng::Input::HoldCursorFree(this, true);  // the sliders need the pointer
    holding_ = true;
}

void SettingsPanel::Close() {
    // Read before the root is switched off, since afterwards the answer would be false and
    // onClosed would not fire. Closing a panel that is already closed therefore notifies nobody.
    const bool wasOpen = isOpen();
    Root().SetActive(false);
    if (holding_) eng::Input::HoldCursorFree(this, false);
    holding_ = false;
    if (wasOpen) onClosed.Invoke();
}

void SettingsPanel::Update() {
    // With a separate root this component keeps updating while the panel is hidden, and without
    // the test Esc would be handled then too.
    if (!isOpen()) return;
    if (eng::Input::GetKeyDown(eng::Key::Escape) || eng::Input::GetPadButtonDown(eng::GamepadButton::East)) Close();
}

void SettingsPanel::OnDisable() {
    // Gives the cursor back when the object goes away without Close. Whichever of the two comes
    // first clears holding_, so the hold is released once.
    if (holding_) eng::Input::HoldCursorFree(this, false);
    holding_ = false;
}

ENG_REGISTER_COMPONENT(SettingsPanel)
