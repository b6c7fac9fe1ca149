#pragma once
// A headless world with a fresh in-memory store and, on demand, the data manager that loads
// the saved records from it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "TestWorld.h"
#include "engine/store/Prefs.h"
#include "game/core/GameDataManager.h"

namespace gametest {

// The world and store of one test; SavedDataFixture is the same as a gtest fixture.
struct SavedDataScope {
    test::TestWorld w;
    GameDataManager* manager = nullptr;

    SavedDataScope() { eng::Prefs::Close(); }
    ~SavedDataScope() { eng::Prefs::Close(); }
    SavedDataScope(const SavedDataScope&) = delete;
    SavedDataScope& operator=(const SavedDataScope&) = delete;

    // Creates the manager, which loads both records when it becomes enabled.
    GameDataManager* StartManager(std::vector<ChapterInforSO> chapters = {}) {
        w.engine.BeginBatch();
        manager = w.Create("GameDataManager")->AddComponent<GameDataManager>();
        manager->chapterInfor = std::move(chapters);
        w.engine.EndBatch();
        return manager;
    }
    PlayerData& player() { return *manager->playerData; }
    SettingData& settings() { return *manager->settingData; }
    static std::string Stored(const std::string& key) { return eng::Prefs::GetString(key); }
};

struct SavedDataFixture : ::testing::Test, SavedDataScope {
    using Scope = SavedDataScope;
};

inline const char* kFreshPlayerRecord =
    R"({"currentChapter":0,"currentQuest":0,"isRatedGame":false,"playTimes":0,"stageData":[)"
    R"({"stage":0,"isUnlock":true,"isCleared":false},{"stage":1,"isUnlock":false,"isCleared":false},)"
    R"({"stage":2,"isUnlock":false,"isCleared":false},{"stage":3,"isUnlock":false,"isCleared":false}],)"
    R"("itemCollected":[]})";

// The members after the five switches, as a fresh record holds them.
#define TANSY_FRESH_SETTING_TAIL                                                                              \
    R"("isInvertY":false,"isControlsHelpShown":false,"touchLookSensitivity":1.0,"mouseLookSensitivity":1.0,)" \
    R"("musicVolume":1.0,"effectsVolume":1.0,"frameRate":60.0,"buttonSize":1.0})"

inline const char* kFreshSettingRecord =
    R"({"isBGMusicAllowed":true,"isSFXAllowed":true,"isVibrateAllowed":true,"isReview":false,"isCaptionAllowed":true,)" TANSY_FRESH_SETTING_TAIL;

}  // namespace gametest
