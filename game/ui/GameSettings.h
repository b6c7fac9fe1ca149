#pragma once
// Puts the setting record's numbers and switches to work in the running scene at once: the
// look speeds and invert on the look area and the desktop mapping, the volumes and switches
// on the sound manager, the frame rate on the application, the button size on the touch
// controls.
class SettingData;

namespace GameSettings {

void Apply(const SettingData& settings);
// The scene's setting record (null before the data manager loaded it).
SettingData* Record();

}  // namespace GameSettings
