#include "game/core/FightExit.h"

#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/core/FightQuest.h"
#include "game/core/GameManager.h"
#include "game/interaction/Tags.h"

void FightExit::Describe(eng::TypeBuilder<FightExit>& t) { t.Field("quest", &FightExit::quest).Required(); }

void FightExit::OnTriggerEnter(eng::Collider& other) {
    // The hands are not the player: a hand shot through the doorway does not end the fight.
    if (!other.CompareTag(Tags::Player) || !quest) return;
    GameManager* gm = GameManager::Instance.Get();
    if (!gm || gm->CurrentQuest() != quest->indexQuest) return;
    gm->NextQuestSetUp();
}

ENG_REGISTER_COMPONENT(FightExit)
