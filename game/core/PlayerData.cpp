#include "game/core/PlayerData.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/core/Constant.h"
#include "game/core/GameDataManager.h"

void PlayerData::Describe(eng::TypeBuilder<PlayerData>& t) {
    t.Field("currentChapter", &PlayerData::currentChapter)
        .Field("currentQuest", &PlayerData::currentQuest)
        .Field("isRatedGame", &PlayerData::isRatedGame)
        .Field("playTimes", &PlayerData::playTimes)
        .Field("stageData", &PlayerData::stageData)
        .Field("itemCollected", &PlayerData::itemCollected);
}

void PlayerData::Init() {
    prefString = Constant::DataKey_PlayerData;
    BaseData::Init();
}

void PlayerData::ResetData() {
    currentChapter = 0;
    currentQuest = 0;
    isRatedGame = false;
    playTimes = 0;
    stageData.clear();
    for (int i = 0; i < Constant::MAX_MAIN_CHAPTER; ++i) stageData.push_back({i, false, false});
    stageData[0].isUnlock = true;
    itemCollected.clear();
    Save();
}

void PlayerData::CheckAppendData() {
    // A record from a build with fewer chapters: the new ones start locked.
    while (static_cast<int>(stageData.size()) < Constant::MAX_MAIN_CHAPTER)
        stageData.push_back({static_cast<int>(stageData.size()), false, false});
    // Progress never rests on a cleared chapter: clearing one moves it on. A record that does was
    // cut off between the cleared flag and the move, and would otherwise stay there for good, as a
    // cleared chapter is replayed without saving. Kept in memory; the next save stores it.
    const int stuck = currentChapter;
    while (currentChapter >= 0 && currentChapter < static_cast<int>(stageData.size()) &&
           stageData[static_cast<size_t>(currentChapter)].isCleared)
        ++currentChapter;
    if (currentChapter != stuck) {
        eng::Log::Warningf("PlayerData: chapter {} is cleared but progress was still on it; resuming at chapter {}",
                           stuck, currentChapter);
        currentQuest = 0;
    }
}

void PlayerData::InCreasePlayTimes() {
    if (playTimes < std::numeric_limits<int>::max()) ++playTimes;
    Save();
}

int PlayerData::GetAmount_Toy() const {
    // Counts come from the save, which may have been edited: summed wide and clamped, so a
    // huge count reads as many toys instead of wrapping to a negative total.
    long long total = 0;
    for (const ItemData& item : itemCollected) total += item.count;
    return static_cast<int>(
        std::clamp<long long>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void PlayerData::SubToy(int amount) {
    if (GetAmount_Toy() < amount) return;
    // Spend from the oldest entries: whole entries go, the last one touched keeps the change.
    long long sum = 0;
    while (sum < amount && !itemCollected.empty()) {
        sum += itemCollected.front().count;
        if (sum > amount) {
            itemCollected.front().count = static_cast<int>(sum - amount);
            break;
        }
        itemCollected.erase(itemCollected.begin());
    }
    Save();
}

void PlayerData::UnlockStage(int index) {
    SubToy(GameDataManager::Instance->chapterInfor[static_cast<size_t>(index)].requiredToyAmount);
    stageData[static_cast<size_t>(index)].isUnlock = true;
    Save();
}

bool PlayerData::CheckCanUnlock(int stage) const {
    return GetAmount_Toy() >= GameDataManager::Instance->chapterInfor[static_cast<size_t>(stage)].requiredToyAmount;
}

int PlayerData::GetLastStageActive() const {
    for (int i = static_cast<int>(stageData.size()) - 1; i >= 0; --i)
        if (stageData[static_cast<size_t>(i)].isCleared) return i;
    return 0;
}

int PlayerData::GetStageCleared() const {
    int n = 0;
    for (const StageData& s : stageData) n += s.isCleared ? 1 : 0;
    return n;
}

void PlayerData::CollectItem(int itemId, int quantity) {
    bool found = false;
    for (ItemData& item : itemCollected) {
        if (item.id != itemId) continue;
        found = true;
        // Only raised while below the limit, so one claim may pass it (99 + 3 is 102).
        if (item.count < Constant::MAX_ITEM_COUNT) item.count += quantity;
        break;
    }
    if (!found) itemCollected.push_back({itemId, quantity});
    Save();
}

std::optional<ItemData> PlayerData::GetItemByID(int id) const {
    for (const ItemData& item : itemCollected)
        if (item.id == id) return item;
    return std::nullopt;
}

void PlayerData::Set_CurrentPlayerData(int chapterToSave, int questToSave) {
    currentChapter = chapterToSave;
    currentQuest = questToSave;
    Save();
}

void PlayerData::Set_ChapterCleared(int clearedChapterIndex) {
    StageData& s = stageData[static_cast<size_t>(clearedChapterIndex)];
    if (s.isCleared) return;
    s.isCleared = true;
    Save();
}

void PlayerData::CompleteChapter(int clearedChapterIndex) {
    StageData& s = stageData[static_cast<size_t>(clearedChapterIndex)];
    const bool advance = clearedChapterIndex == currentChapter;
    if (s.isCleared && !advance) return;
    s.isCleared = true;
    if (advance) {
        currentChapter = clearedChapterIndex + 1;
        currentQuest = 0;
    }
    Save();
}

ENG_REGISTER_COMPONENT(PlayerData)
ENG_REGISTER_RECORD(StageData)
ENG_REGISTER_RECORD(ItemData)
