#pragma once
// Chapter 4's script: the furry monster walks somewhere near (its footsteps, in the chapter
// file), comes out on the stage at quest 8 and is gone at quest 10. The file holds the hands
// (blue, and a green right hand), the sounds and the vibration; this script shows, hides and
// places the monster, which the file cannot describe, and fixes the interstitial quests.
#include <vector>

#include "engine/core/Object.h"
#include "engine/data/Json.h"
#include "game/core/ChapterController.h"

namespace eng {
class Transform;
}
class Fuzzle;

class Chap4Controller : public ChapterController {
public:
    Chap4Controller() : ChapterController("Chap4Controller", {4, 7, 11, 14}) {}
    static constexpr int kMonsterQuest = 8;  // it comes out as this quest begins
    static constexpr int kGoneQuest = 10;    // and is gone from this one on

    eng::Ref<Fuzzle> fuzzle;                  // the monster's chaser
    eng::Ref<eng::Transform> fuzzlePosition;  // where it comes out

    static void Describe(eng::TypeBuilder<Chap4Controller>& t);

    void OnInitQuest(int indexQuest) override;
    void OnQuestInteract(int indexQuest) override;

private:
    void ShowMonster(bool shown);
};
