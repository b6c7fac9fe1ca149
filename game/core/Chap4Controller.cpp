#include "game/core/Chap4Controller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/data/TypeRegistry.h"
#include "game/interaction/Fuzzle.h"

void Chap4Controller::Describe(eng::TypeBuilder<Chap4Controller>& t) {
    t.Field("fuzzle", &Chap4Controller::fuzzle)
        .Required()
        .Field("fuzzlePosition", &Chap4Controller::fuzzlePosition)
        .Required();
}

void Chap4Controller::ShowMonster(bool shown) {
    if (fuzzle)
        fuzzle->gameObject().SetActive(shown);
    else
        eng::Log::Error("Chap4Controller: no monster to show or hide");
}

void Chap4Controller::OnInitQuest(int indexQuest) {
    ChapterController::OnInitQuest(indexQuest);
    if (indexQuest != kMonsterQuest) {
        ShowMonster(false);
        return;
    }
    // Resumed on the stage: the monster is already out, facing the way its mark faces.
    ShowMonster(true);
    if (fuzzle && fuzzlePosition) fuzzle->TransportTo(fuzzlePosition->position(), fuzzlePosition->rotation());
}

void Chap4Controller::OnQuestInteract(int indexQuest) {
    if (indexQuest == kMonsterQuest) {
        // Entering, or reviving on, the stage: it comes out again at its mark. The alert, the
        // growls and the pulse are the chapter file's.
        ShowMonster(true);
        if (fuzzle && fuzzlePosition) fuzzle->TransportTo(fuzzlePosition->position(), eng::math::kIdentity);
    } else if (indexQuest == kGoneQuest) {
        ShowMonster(false);
    }
    ChapterController::OnQuestInteract(indexQuest);
}

ENG_REGISTER_COMPONENT(Chap4Controller)
