/*
 * Holds the player's switches and numbers and saves the record whenever a setter or a reset runs.
 * The switches are reached through a SettingType, the numbers through a SettingValue that Number
 * turns into a pointer to the member. RangeOf gives each number its limits and default, and
 * Allowed applies them both on setting and on reading, so a stored value outside its range does
 * not reach callers of Get_Value.
 */
#include "game/core/SettingData.h"

#include <algorithm>
#include <cmath>

#include "engine/data/TypeRegistry.h"
#include "game/core/Constant.h"

void SettingData::Describe(eng::TypeBuilder<SettingData>& t) {
    t.Field("isBGMusicAllowed", &SettingData::isBGMusicAllowed)
        .Field("isSFXAllowed", &SettingData::isSFXAllowed)
        .Field("isVibrateAllowed", &SettingData::isVibrateAllowed)
        .Field("isReview", &SettingData::isReview)
        .Field("isCaptionAllowed", &SettingData::isCaptionAllowed)
        .Field("isInvertY", &SettingData::isInvertY)
        .Field("isControlsHelpShown", &SettingData::isControlsHelpShown)
        .Field("touchLookSensitivity", &SettingData::touchLookSensitivity)
        .Field("mouseLookSensitivity", &SettingData::mouseLookSensitivity)
        .Field("musicVolume", &SettingData::musicVolume)
        .Field("effectsVolume", &SettingData::effectsVolume)
        .Field("frameRate", &SettingData::frameRate)
        .Field("buttonSize", &SettingData::buttonSize);
}

void SettingData::Init() {
    // Set before the base Init runs, so the record's key is in place by then.
    prefString = Constant::DataKey_PlayerSetting;
    BaseData::Init();
}

void SettingData::ResetData() {
    isBGMusicAllowed = true;
    isSFXAllowed = true;
    isVibrateAllowed = true;
    isReview = false;
    isCaptionAllowed = true;
    isInvertY = false;
    isControlsHelpShown = false;
    // Number has a member for each value listed here, so the pointer is not null. A new
    // SettingValue needs a place in this list as well as in RangeOf and Number, or a reset would
    // leave it as it was.
    for (SettingValue v : {SettingValue::TouchLook, SettingValue::MouseLook, SettingValue::MusicVolume,
                           SettingValue::EffectsVolume, SettingValue::FrameRate, SettingValue::ButtonSize})
        *Number(v) = RangeOf(v).byDefault;
    Save();
}

bool SettingData::Get_SettingData(SettingType type) const {
    switch (type) {
        case SettingType::BGMusic:
            return isBGMusicAllowed;
        case SettingType::SFXSound:
            return isSFXAllowed;
        case SettingType::Vibrate:
            return isVibrateAllowed;
        case SettingType::Review:
            return isReview;
        case SettingType::Captions:
            return isCaptionAllowed;
        case SettingType::InvertY:
            return isInvertY;
        case SettingType::ControlsHelpShown:
            return isControlsHelpShown;
    }
    return true;
}

void SettingData::Set_SettingData(SettingType type, bool isAllowed) {
    switch (type) {
        case SettingType::BGMusic:
            isBGMusicAllowed = isAllowed;
            break;
        case SettingType::SFXSound:
            isSFXAllowed = isAllowed;
            break;
        case SettingType::Vibrate:
            isVibrateAllowed = isAllowed;
            break;
        case SettingType::Review:
            isReview = isAllowed;
            break;
        case SettingType::Captions:
            isCaptionAllowed = isAllowed;
            break;
        case SettingType::InvertY:
            isInvertY = isAllowed;
            break;
        case SettingType::ControlsHelpShown:
            isControlsHelpShown = isAllowed;
            break;
    }
    Save();
}

SettingRange SettingData::RangeOf(SettingValue value) {
    switch (value) {
        case SettingValue::TouchLook:
        case SettingValue::MouseLook:
            return {0.25f, 3, 1};
        case SettingValue::MusicVolume:
        case SettingValue::EffectsVolume:
            return {0, 1, 1};
        case SettingValue::FrameRate:
            return {30, 60, 60};
        case SettingValue::ButtonSize:
            return {0.75f, 1.5f, 1};
    }
    // A value outside the enum gets the defaults of SettingRange: 0 to 1, with 1 as the default.
    return {};
}

// The one mapping from value to member, null for a value outside the enum. The non-const overload
// in the header calls this one and casts the const away, so a new member is added here only.
const float* SettingData::Number(SettingValue value) const {
    switch (value) {
        case SettingValue::TouchLook:
            return &touchLookSensitivity;
        case SettingValue::MouseLook:
            return &mouseLookSensitivity;
        case SettingValue::MusicVolume:
            return &musicVolume;
        case SettingValue::EffectsVolume:
            return &effectsVolume;
        case SettingValue::FrameRate:
            return &frameRate;
        case SettingValue::ButtonSize:
            return &buttonSize;
    }
    return nullptr;
}

namespace {

float Allowed(SettingValue value, float number) {
    const SettingRange r = SettingData::RangeOf(value);
    // Tested before the clamp, since NaN compares false with both limits and std::clamp would hand
    // it back. An infinity also takes the default rather than the nearer limit.
    if (!std::isfinite(number)) return r.byDefault;
    // There are only two rates: 44 becomes 30, while 45, halfway between, becomes 60.
    if (value == SettingValue::FrameRate) return number < 45 ? 30.f : 60.f;
    // A look speed of 5 becomes 3, and one of 0.1 becomes 0.25.
    return std::clamp(number, r.min, r.max);
}

}  // namespace

float SettingData::Get_Value(SettingValue value) const {
    const float* n = Number(value);
    // Corrects only the returned number; the member itself is left as it is.
    return n ? Allowed(value, *n) : RangeOf(value).byDefault;
}

void SettingData::Set_Value(SettingValue value, float number) {
    if (float* n = Number(value)) *n = Allowed(value, number);
    Save();
}

ENG_REGISTER_COMPONENT(SettingData)
