#include "game/core/SettingData.h"

#include "engine/data/TypeRegistry.h"
#include "game/core/Constant.h"

void SettingData::Describe(eng::TypeBuilder<SettingData>& t) {
    t.Field("isBGMusicAllowed", &SettingData::isBGMusicAllowed)
        .Field("isSFXAllowed", &SettingData::isSFXAllowed)
        .Field("isVibrateAllowed", &SettingData::isVibrateAllowed)
        .Field("isReview", &SettingData::isReview)
        .Field("isCaptionAllowed", &SettingData::isCaptionAllowed);
}

void SettingData::Init() {
    prefString = Constant::DataKey_PlayerSetting;
    BaseData::Init();
}

void SettingData::ResetData() {
    isBGMusicAllowed = true;
    isSFXAllowed = true;
    isVibrateAllowed = true;
    isReview = false;
    isCaptionAllowed = true;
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
    }
    Save();
}

ENG_REGISTER_COMPONENT(SettingData)
