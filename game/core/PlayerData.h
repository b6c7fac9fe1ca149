#pragma once
// The player record: progress, unlocked and cleared chapters, collected items (toys).
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "engine/data/Json.h"
#include "game/core/BaseData.h"
#include "game/core/ItemData.h"
#include "game/core/StageData.h"

class PlayerData : public BaseData {
public:
    int currentChapter = 0;  // 4 once the last chapter is cleared
    int currentQuest = 0;
    bool isRatedGame = false;
    int playTimes = 0;
    std::vector<StageData> stageData;
    std::vector<ItemData> itemCollected;  // in order of first collection

    static void Describe(eng::TypeBuilder<PlayerData>& t);

    void Init() override;
    void ResetData() override;

    // Saved at once: a play is counted as the chapter starts, and a run ended before the
    // chapter's first save must still count it for the rating prompt. Stops at the largest int,
    // which an edited save may already hold.
    void InCreasePlayTimes();
    void MarkRatedGame() { isRatedGame = true; }
    int GetAmount_Toy() const;
    // Spends the chapter's toys when there are enough, and unlocks it either way; callers ask
    // CheckCanUnlock first.
    void UnlockStage(int index);
    bool CheckCanUnlock(int stage) const;
    int GetLastStageActive() const;
    int GetStageCleared() const;
    void CollectItem(int itemId, int quantity);
    std::optional<ItemData> GetItemByID(int id) const;
    std::pair<int, int> Get_CurrentPlayerData() const { return {currentChapter, currentQuest}; }
    void Set_CurrentPlayerData(int chapterToSave, int questToSave);
    void Set_ChapterCleared(int clearedChapterIndex);
    // The end of a chapter: marks it cleared and, when it is the saved chapter, moves progress to
    // the start of the next one, in one save, so no stored record holds the one without the other.
    void CompleteChapter(int clearedChapterIndex);

protected:
    // Appends missing chapter entries and moves progress off a chapter already cleared (left so by
    // a run stopped between the two writes of older builds).
    void CheckAppendData() override;

private:
    void SubToy(int amount);
};
