#include "game/core/GameManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/data/Localization.h"
#include "engine/data/TypeRegistry.h"
#include "engine/motor/KinematicCharacterMotor.h"
#include "engine/render/Camera.h"
#include "game/core/DataAsset.h"
#include "game/core/GameDataManager.h"
#include "game/core/InfoPanel.h"
#include "game/core/IngamePanelManager.h"
#include "game/core/PlayerData.h"

void GameManager::Describe(eng::TypeBuilder<GameManager>& t) {
    t.Field("character", &GameManager::character)
        .Field("chapterIndex", &GameManager::chapterIndex)
        .Field("chapterInfor", &GameManager::chapterInfor)
        .Field("_chapterInfor", &GameManager::_chapterInfor)
        .Field("chapterController", &GameManager::chapterController)
        .Field("questList", &GameManager::questList);
}

void GameManager::Awake() {
    DestroyableSingleton<GameManager>::Awake();
    // A named asset replaces any description written into the scene itself.
    if (!chapterInfor.empty()) DataAsset::Load("chapters/" + chapterInfor, _chapterInfor);

    PlayerData* player = GameDataManager::Instance ? GameDataManager::Instance->playerData : nullptr;
    if (!player) eng::Log::Error("GameManager: no saved data; the chapter starts at its first quest and saves nothing");
    ChooseStartingQuest(player);
    if (questList.empty()) {
        eng::Log::Errorf("GameManager: chapter {} has no quests", chapterIndex);
        return;
    }
    PlacePlayerAt(currentQuest_);
    // The chapter script sees the starting quest before any quest has set up its objects.
    UpdateGameQuest(false);
    for (int i = 0; i < QuestCount(); ++i)
        if (BaseQuest* q = questList[static_cast<size_t>(i)].Get()) q->Init(i, i < currentQuest_);
}

void GameManager::ChooseStartingQuest(PlayerData* player) {
    isCleared = false;
    if (player) {
        if (chapterIndex >= 0 && chapterIndex < static_cast<int>(player->stageData.size()))
            isCleared = player->stageData[static_cast<size_t>(chapterIndex)].isCleared;
        else
            eng::Log::Errorf("GameManager: chapter index {} has no entry in the saved stages", chapterIndex);
    }
    currentChapter_ = chapterIndex;
    currentQuest_ = 0;
    // A cleared chapter is replayed from its first quest, and so is an older chapter.
    if (isCleared || !player) return;
    const auto [savedChapter, savedQuest] = player->Get_CurrentPlayerData();
    if (chapterIndex < savedChapter) return;
    currentChapter_ = savedChapter;
    currentQuest_ = savedQuest;
    // A saved quest outside this scene's list (a scene opened past the saved chapter, or a save
    // from an older build that stored the quest count before clearing) resumes at the nearest quest.
    const int last = std::max(QuestCount() - 1, 0);
    if (currentQuest_ < 0 || currentQuest_ > last) {
        eng::Log::Errorf("GameManager: saved quest {} is outside chapter {} (quests 0..{}); starting at quest {}",
                         currentQuest_, chapterIndex, last, std::clamp(currentQuest_, 0, last));
        currentQuest_ = std::clamp(currentQuest_, 0, last);
    }
}

void GameManager::UpdateGameQuest(bool isOnGameUpdate) {
    const auto& entries = _chapterInfor.allQuest;
    const QuestInfor* entry =
        currentQuest_ < static_cast<int>(entries.size()) ? &entries[static_cast<size_t>(currentQuest_)] : nullptr;
    if (chapterController) {
        if (isOnGameUpdate)
            chapterController->OnQuestInteract(currentQuest_);
        else
            chapterController->OnInitQuest(currentQuest_);
    }
    if (!entry) {
        eng::Log::Errorf("GameManager: the description of chapter {} has no entry for quest {}", chapterIndex,
                         currentQuest_);
        return;
    }
    RefreshHint();
}

void GameManager::RefreshHint() {
    const auto& entries = _chapterInfor.allQuest;
    if (currentQuest_ < 0 || currentQuest_ >= static_cast<int>(entries.size())) return;
    const QuestInfor& entry = entries[static_cast<size_t>(currentQuest_)];
    IngamePanelManager* panels = IngamePanelManager::Instance();
    if (!panels || !panels->infoPanel) return;
    std::string hint = eng::Localization::Get(entry.questHint);
    const BaseQuest* quest =
        currentQuest_ < QuestCount() ? questList[static_cast<size_t>(currentQuest_)].Get() : nullptr;
    if (quest && quest->StepCount() > 1) hint += fmt::format(" ({}/{})", quest->StepsDone(), quest->StepCount());
    panels->infoPanel->UpdateUI(hint, entry.questIcon);
}

bool GameManager::StartPointOf(int questIndex, eng::Vec3& position, eng::Quat& rotation) const {
    const auto& entries = _chapterInfor.allQuest;
    if (questIndex < static_cast<int>(entries.size())) {
        const std::vector<float>& p = entries[static_cast<size_t>(questIndex)].startPoint;
        if (p.size() == 4) {
            position = {p[0], p[1], p[2]};
            rotation = eng::math::FromEulerDegrees({0, p[3], 0});
            return true;
        }
        if (!p.empty())
            eng::Log::Errorf("GameManager: the start point of quest {} needs x, y, z and a heading", questIndex);
    }
    const BaseQuest* quest = questList[static_cast<size_t>(questIndex)].Get();
    if (!quest || !quest->startPos) return false;
    position = quest->startPos->position();
    rotation = quest->startPos->rotation();
    return true;
}

void GameManager::PlacePlayerAt(int questIndex) {
    eng::Vec3 position{};
    eng::Quat rotation{};
    if (!StartPointOf(questIndex, position, rotation)) {
        eng::Log::Errorf("GameManager: quest {} has no start point", questIndex);
        return;
    }
    if (character) {
        character->SetPositionAndRotation(position, rotation, true);
        // A player revived after a fall must not land at the start with the fall's speed.
        character->BaseVelocity = {0, 0, 0};
    }
    if (eng::Camera* camera = eng::Camera::main()) camera->transform().SetRotation(rotation);
}

void GameManager::NextQuestSetUp() {
    const bool wasCleared = isCleared;
    ++currentQuest_;
    PlayerData* player = GameDataManager::Instance ? GameDataManager::Instance->playerData : nullptr;
    if (currentQuest_ < QuestCount()) {
        // Progress is saved only while playing the saved chapter for the first time.
        if (player && !wasCleared && chapterIndex == player->currentChapter)
            player->Set_CurrentPlayerData(currentChapter_, currentQuest_);
        UpdateGameQuest(true);
        return;
    }
    currentQuest_ = QuestCount();
    if (!wasCleared) {
        // One write for the cleared flag and the next chapter: a run stopped between separate
        // writes left progress on a cleared chapter, which is replayed without saving.
        if (player) player->CompleteChapter(chapterIndex);
        isCleared = true;
    }
    if (IngamePanelManager* panels = IngamePanelManager::Instance()) panels->ActiveWinPanel(true);
}

void GameManager::ResetCurrentQuest() {
    if (currentQuest_ >= QuestCount()) {
        // The chapter is over: there is no quest to go back to.
        eng::Log::Errorf("GameManager: no current quest to reset in chapter {}", chapterIndex);
        return;
    }
    UpdateGameQuest(true);
    PlacePlayerAt(currentQuest_);
}

ENG_REGISTER_COMPONENT(GameManager)
