/*
 * Pushes the values of a setting record into the live objects of the scene. Record fetches the
 * record from the data manager, and Apply hands its numbers to the desktop mapping, the look area,
 * the application's frame rate and the sound manager.
 */
#include "game/ui/GameSettings.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/DesktopControls.h"
#include "game/core/GameDataManager.h"
#include "game/core/SettingData.h"
#include "game/interaction/CameraDragger.h"
#include "game/ui/SoundManager.h"

namespace GameSettings {

SettingData* Record() {
    GameDataManager* data = GameDataManager::Instance.Get();
    return data ? data->settingData : nullptr;
}

void Apply(const SettingData& s) {
    eng::Engine& engine = eng::Engine::Get();
    const float size = s.Get_Value(SettingValue::ButtonSize);
    for (auto* desktop : engine.FindObjectsOfType<eng::DesktopControls>(true)) {
        desktop->lookSensitivity = s.Get_Value(SettingValue::MouseLook);
        // Every on-screen control sits directly under the controls' root; the look area is
        // the screen itself and keeps its size.
        for (eng::Transform* child : desktop->transform().children()) {
            // The look area is known by its CameraDragger, so a new full-screen area without one
            // would be scaled like a button.
            if (child->gameObject().GetComponent<Vex::Scripts::UI::CameraDragger>()) continue;
            // The scale is set outright, not multiplied, so applying the same settings twice does
            // not make the buttons grow.
            child->SetLocalScale({size, size, 1});
        }
    }
    for (auto* dragger : engine.FindObjectsOfType<Vex::Scripts::UI::CameraDragger>(true)) {
        dragger->touchSensitivity = s.Get_Value(SettingValue::TouchLook);
        dragger->invertY = s.Get_SettingData(SettingType::InvertY);
    }
    // The cast drops any fraction: 59.9 would ask for 59.
    eng::Application::SetTargetFrameRate(static_cast<int>(s.Get_Value(SettingValue::FrameRate)));
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->InitRestrictSetting();
}

}  // namespace GameSettings
