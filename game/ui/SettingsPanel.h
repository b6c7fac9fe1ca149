#pragma once
// The player's settings: look speed for touch drags and for the mouse apart, invert look,
// music and effect volumes, vibration, captions, 60 or 30 frames a second and the size of the
// on-screen buttons. Open() (bindable to any button through ButtonCall) shows the saved values;
// every change is saved in the setting record and takes effect at once. Esc or the pad's east
// button closes it, as does its close button; onClosed tells whoever opened it.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/core/SettingData.h"

class SettingsPanel : public eng::Behaviour {
public:
    eng::Ref<eng::GameObject> panel;  // shown while open; the object itself when empty
    eng::Ref<eng::Slider> touchLook;
    eng::Ref<eng::Slider> mouseLook;
    eng::Ref<eng::Toggle> invertY;
    eng::Ref<eng::Slider> musicVolume;
    eng::Ref<eng::Slider> effectsVolume;
    eng::Ref<eng::Toggle> vibration;
    eng::Ref<eng::Toggle> captions;
    eng::Ref<eng::Toggle> highFrameRate;  // on: 60 frames a second, off: 30
    eng::Ref<eng::Slider> buttonSize;
    eng::Event<> onClosed;

    static void Describe(eng::TypeBuilder<SettingsPanel>& t);

    void Open();
    void Close();
    bool isOpen() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    eng::GameObject& Root();
    void Wire(eng::Slider* slider, SettingValue value);
    void Wire(eng::Toggle* toggle, SettingType type);
    void Show(SettingData& settings);
    bool holding_ = false;
};
