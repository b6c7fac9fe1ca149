#pragma once
// The setting record: the music, sound-effect, vibration, caption and invert-look switches, the
// review flag, whether the controls help was shown, and the player's numbers (look speeds,
// volumes, frame rate, on-screen button size). A record saved before a member existed loads
// with that member at its default.
#include <utility>

#include "engine/data/Json.h"
#include "game/core/BaseData.h"

enum class SettingType {
    BGMusic = 0,
    SFXSound = 1,
    Vibrate = 2,
    Review = 3,
    Captions = 4,
    InvertY = 5,
    ControlsHelpShown = 6
};

// The numbers the settings panel sets. Look speeds multiply the base look speed of touch drags
// and of the mouse; volumes run 0..1; the frame rate is 30 or 60; the button size scales the
// on-screen controls.
enum class SettingValue {
    TouchLook = 0,
    MouseLook = 1,
    MusicVolume = 2,
    EffectsVolume = 3,
    FrameRate = 4,
    ButtonSize = 5
};

struct SettingRange {
    float min = 0, max = 1, byDefault = 1;
};

class SettingData : public BaseData {
public:
    static void Describe(eng::TypeBuilder<SettingData>& t);

    void Init() override;
    void ResetData() override;

    // Any value outside the listed types reads as allowed.
    bool Get_SettingData(SettingType type) const;
    // Values outside the listed types change nothing; the record is saved either way.
    void Set_SettingData(SettingType type, bool isAllowed);

    static SettingRange RangeOf(SettingValue value);
    // A saved number outside its range (an edited record) reads as the nearest allowed value;
    // the frame rate reads as 30 or 60, whichever is nearer.
    float Get_Value(SettingValue value) const;
    // Kept as Get_Value would read it; the record is saved.
    void Set_Value(SettingValue value, float number);

private:
    bool isBGMusicAllowed = true;
    bool isSFXAllowed = true;
    bool isVibrateAllowed = true;
    bool isReview = false;
    // On from the start: the captions name where a creature is, which a player with the sound
    // low or off has no other way to know, and a player who hears well loses nothing by them.
    bool isCaptionAllowed = true;
    bool isInvertY = false;
    bool isControlsHelpShown = false;
    float touchLookSensitivity = 1;
    float mouseLookSensitivity = 1;
    float musicVolume = 1;
    float effectsVolume = 1;
    float frameRate = 60;
    float buttonSize = 1;

    const float* Number(SettingValue value) const;
    float* Number(SettingValue value) { return const_cast<float*>(std::as_const(*this).Number(value)); }
};
