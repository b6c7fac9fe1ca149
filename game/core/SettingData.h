#pragma once
// The setting record: the music, sound-effect, vibration and caption switches and the review
// flag. A record saved before a switch existed loads with that switch at its default.
#include "engine/data/Json.h"
#include "game/core/BaseData.h"

enum class SettingType { BGMusic = 0, SFXSound = 1, Vibrate = 2, Review = 3, Captions = 4 };

class SettingData : public BaseData {
public:
    static void Describe(eng::TypeBuilder<SettingData>& t);

    void Init() override;
    void ResetData() override;

    // Any value outside the five types reads as allowed.
    bool Get_SettingData(SettingType type) const;
    // Values outside the five types change nothing; the record is saved either way.
    void Set_SettingData(SettingType type, bool isAllowed);

private:
    bool isBGMusicAllowed = true;
    bool isSFXAllowed = true;
    bool isVibrateAllowed = true;
    bool isReview = false;
    // On from the start: the captions name where a creature is, which a player with the sound
    // low or off has no other way to know, and a player who hears well loses nothing by them.
    bool isCaptionAllowed = true;
};
