/*
 * Holds a quest's index and cleared flag and reaches the chapter through the GameManager instance;
 * the step and completion hooks do nothing until overridden.
 */
#include "game/core/BaseQuest.h"

#include "game/core/GameManager.h"

void BaseQuest::Describe(eng::TypeBuilder<BaseQuest>& t) { t.Field("startPos", &BaseQuest::startPos); }

void BaseQuest::Init(int questIndex, bool isCleared) {
    isCleared_ = isCleared;
    indexQuest = questIndex;
}

void BaseQuest::OnDoStep(int) {}

void BaseQuest::OnComplete() {}

bool BaseQuest::HasStarted() const {
    const GameManager* gm = GameManager::Instance.Get();
    return gm && gm->CurrentQuest() >= indexQuest;
}

void BaseQuest::AdvanceChapter() {
    // Without a game manager the call does nothing.
    if (GameManager* gm = GameManager::Instance.Get()) gm->NextQuestSetUp();
}
