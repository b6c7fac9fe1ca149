#pragma once
// Owns the two saved records for the whole run and the designers' chapter descriptions.
#include <vector>

#include "engine/data/Json.h"
#include "game/core/AdsItemInforSO.h"
#include "game/core/ChapterInforSO.h"
#include "game/core/PersistentSingleton.h"
#include "game/core/PlayerData.h"
#include "game/core/SettingData.h"

class GameDataManager : public PersistentSingleton<GameDataManager> {
public:
    std::vector<ChapterInforSO> chapterInfor;  // one per main chapter, by chapter index; set per scene
    AdsItemInforSO adsItemInfor;               // the reward item pick-ups' meshes; set per scene
    PlayerData* playerData = nullptr;          // child object "PlayerData", made when enabled
    SettingData* settingData = nullptr;        // child object "PlayerSetting", made when enabled

    static void Describe(eng::TypeBuilder<GameDataManager>& t);

    bool CheckFirstTimePlay() const;
    void SetFirstTimePlay();
    void ResetData();
    // Developer seeding: chapter chapToSave at questIndex, earlier chapters cleared, 99 toys.
    void SetDataAll(int chapToSave, int questIndex);
    void SetStageClear(int chapToSave);

    void OnEnable() override;
    void Start() override;
};
