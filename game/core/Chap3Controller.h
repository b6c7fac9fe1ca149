#pragma once
// Chapter 3's script: the right hand is gone, a machine lends the green hand for quests 1 to 3,
// and the tall chaser sleeps until quest 10, when it wakes and hunts the player to the end.
// Hands and the interstitial flag come from the chapter file; the chaser, which the file cannot
// describe, and the chase start's cues, which must keep their order around the chaser's move,
// are done here.
#include <vector>

#include "engine/core/Object.h"
#include "engine/data/Json.h"
#include "game/core/ChapterController.h"

namespace eng {
class Transform;
}
class Fuzzle;

class Chap3Controller : public ChapterController {
public:
    Chap3Controller() : ChapterController("Chap3Controller", {4, 7, 8, 9}) {}
    static constexpr int kLendQuest = 1;    // the green hand is lent as this quest begins
    static constexpr int kReturnQuest = 4;  // and taken back as this one begins
    static constexpr int kChaseQuest = 10;  // the chaser wakes

    eng::Ref<Fuzzle> lanky;                  // the chaser
    eng::Ref<eng::Transform> lankyPosition;  // where its chase starts

    static void Describe(eng::TypeBuilder<Chap3Controller>& t);

    void OnInitQuest(int indexQuest) override;
    void OnQuestInteract(int indexQuest) override;

private:
    // The high track, the alert and the chase cry, a light pulse, then the chaser at its start.
    void ChaseStart();
    // Behaviour, animator and body off (asleep) or on (hunting); its object is left as it is.
    void SetAwake(bool awake);
    void SetShown(bool shown);
};
