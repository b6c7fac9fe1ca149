#pragma once
// Chapter 1's script: everything it does on starting and entering quests is in the chapter
// file, except the ending's grab, which needs the scene's long arm; the quests whose entry
// shows an interstitial are fixed here, and the file must agree.
#include <vector>

#include "engine/core/Object.h"
#include "engine/data/Json.h"
#include "game/core/ChapterController.h"

class LankyHand;

class Chap1Controller : public ChapterController {
public:
    Chap1Controller() : ChapterController("Chap1Controller", {4, 6, 8, 10}) {}
    static constexpr int kGrabQuest = 13;  // the long arm takes Tansy as this quest begins
    eng::Ref<LankyHand> animLankyHand;

    static void Describe(eng::TypeBuilder<Chap1Controller>& t);

    void OnInitQuest(int indexQuest) override;
    void OnQuestInteract(int indexQuest) override;

private:
    void PlayGrab();
};
