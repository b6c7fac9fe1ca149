#pragma once
// The setting record: the music, sound-effect and vibration switches and the review flag.
#include "engine/data/Json.h"
#include "game/core/BaseData.h"

enum class SettingType { BGMusic = 0, SFXSound = 1, Vibrate = 2, Review = 3 };

class SettingData : public BaseData {
public:
    static void Describe(eng::TypeBuilder<SettingData>& t);

    void Init() override;
    void ResetData() override;

    // Any value outside the four types reads as allowed.
    bool Get_SettingData(SettingType type) const;
    // Values outside the four types change nothing; the record is saved either way.
    void Set_SettingData(SettingType type, bool isAllowed);

private:
    bool isBGMusicAllowed = true;
    bool isSFXAllowed = true;
    bool isVibrateAllowed = true;
    bool isReview = false;
};
