#pragma once
// The chapter manager of a chapter scene: picks the quest the player resumes at, places the
// player there, binds every quest (earlier ones as already done) and walks the quest list,
// saving progress after each quest and opening the win panel after the last.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/data/Json.h"
#include "game/core/BaseQuest.h"
#include "game/core/ChapterController.h"
#include "game/core/ChapterInforSO.h"
#include "game/core/DestroyableSingleton.h"

namespace eng {
class KinematicCharacterMotor;
class Transform;
}  // namespace eng

class PlayerData;

class GameManager : public DestroyableSingleton<GameManager> {
public:
    eng::Ref<eng::KinematicCharacterMotor> character;  // the player; moved to quest start points
    int chapterIndex = 0;                              // 0-based; scene "Chapter {chapterIndex + 1}"
    // Name of this chapter's description under assets/chapters/ ("Chapter 1" reads
    // assets/chapters/Chapter 1.json); loaded into _chapterInfor when the manager is created.
    std::string chapterInfor;
    ChapterInforSO _chapterInfor;
    eng::Ref<ChapterController> chapterController;
    std::vector<eng::Ref<BaseQuest>> questList;  // play order; a quest's index is its position
    bool isCleared = false;                      // cleared before this run started, or since

    static void Describe(eng::TypeBuilder<GameManager>& t);

    int CurrentChapter() const { return currentChapter_; }
    // The quest in progress; the number of quests once the chapter is done.
    int CurrentQuest() const { return currentQuest_; }
    // The level number of ad requests: quest + chapter * 100.
    int GetCurrentLevel() const { return currentQuest_ + currentChapter_ * 100; }

    // Called by every quest kind when it completes.
    void NextQuestSetUp();
    // Shows the current quest's hint, with its count of steps done ("2/3") where it has more
    // than one.
    void RefreshHint();
    // After a paid revive: the chapter script re-enters the current quest and the player goes
    // back to its start. What the player already did inside the quest stays done.
    void ResetCurrentQuest();

protected:
    void Awake() override;

private:
    int QuestCount() const { return static_cast<int>(questList.size()); }
    void ChooseStartingQuest(PlayerData* player);
    void UpdateGameQuest(bool isOnGameUpdate);
    // The chapter file's start point of the quest, else the quest's own start object.
    bool StartPointOf(int questIndex, eng::Vec3& position, eng::Quat& rotation) const;
    void PlacePlayerAt(int questIndex);

    int currentChapter_ = 0;
    int currentQuest_ = 0;
};
