/*
 * Adds the long arm's grab at quest 13 to the base chapter's cues, both when the chapter starts
 * there and when that quest is entered or replayed after a revive.
 */
#include "game/core/Chap1Controller.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/core/QuestInfor.h"
#include "game/interaction/LankyHand.h"

void Chap1Controller::Describe(eng::TypeBuilder<Chap1Controller>& t) {
    t.Field("animLankyHand", &Chap1Controller::animLankyHand).Required();
}

void Chap1Controller::PlayGrab() {
    if (animLankyHand)
        animLankyHand->PlayAnim();
    else
        eng::Log::Error("Chap1Controller: no long arm to play the ending's grab");
}

void Chap1Controller::OnInitQuest(int indexQuest) {
    ChapterController::OnInitQuest(indexQuest);
    // Resuming at the ending replays the grab: the scene starts with Tansy still in the room.
    if (indexQuest == kGrabQuest) PlayGrab();
}

void Chap1Controller::OnQuestInteract(int indexQuest) {
    // Comes before the base call, so the grab starts ahead of the entry's sounds and any
    // interstitial.
    if (indexQuest == kGrabQuest) PlayGrab();
    ChapterController::OnQuestInteract(indexQuest);
}

ENG_REGISTER_COMPONENT(Chap1Controller)
