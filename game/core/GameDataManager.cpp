/*
 * Creates the player and setting records as child objects when enabled, then passes resets and
 * test seeding on to them. OnEnable must have run before those methods are called, since they use
 * both pointers without a null check.
 */
#include "game/core/GameDataManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/store/Prefs.h"
#include "game/core/Constant.h"

void GameDataManager::Describe(eng::TypeBuilder<GameDataManager>& t) {
    t.Field("chapterInfor", &GameDataManager::chapterInfor).Field("adsItemInfor", &GameDataManager::adsItemInfor);
}

void GameDataManager::OnEnable() {
    eng::Engine& e = eng::Engine::Get();
    eng::GameObject* playerGo = e.CreateObject(Constant::DataKey_PlayerData, &transform());
    playerData = playerGo->AddComponent<PlayerData>();
    playerData->Init();
    eng::GameObject* settingGo = e.CreateObject(Constant::DataKey_PlayerSetting, &transform());
    settingData = settingGo->AddComponent<SettingData>();
    settingData->Init();
    // Runs on each enable in test mode, replacing the player's progress with chapter 2 at quest 0.
    if (Constant::IS_TEST_MODE) SetDataAll(2, 0);
}

// The refresh rate with a floor of 60: a 144 Hz screen gives 144, a 30 Hz one 60.
void GameDataManager::Start() { eng::Application::SetTargetFrameRate(std::max(60, eng::Screen::refreshRate())); }

bool GameDataManager::CheckFirstTimePlay() const { return !eng::Prefs::HasKey(Constant::DataKey_FirstLogin); }

void GameDataManager::SetFirstTimePlay() { eng::Prefs::SetInt(Constant::DataKey_FirstLogin, 1); }

void GameDataManager::ResetData() {
    settingData->ResetData();
    playerData->ResetData();
}

void GameDataManager::SetDataAll(int chapToSave, int questIndex) {
    playerData->ResetData();
    playerData->Set_CurrentPlayerData(chapToSave, questIndex);
    SetStageClear(chapToSave);
    playerData->CollectItem(0, 99);
}

void GameDataManager::SetStageClear(int chapToSave) {
    // chapToSave itself stays uncleared: 2 marks chapters 0 and 1, and 0 marks none.
    for (int i = 0; i < chapToSave; ++i) playerData->Set_ChapterCleared(i);
}

ENG_REGISTER_COMPONENT(GameDataManager)
ENG_REGISTER_RECORD(ChapterInforSO)
ENG_REGISTER_RECORD(AdsItemInforSO)
