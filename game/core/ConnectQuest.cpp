/*
 * Sets up one or two holdables as steps 1 and 2, then rereads their states on each report and
 * completes the quest once every one present is done.
 */
#include "game/core/ConnectQuest.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/core/GameManager.h"
#include "game/interaction/HoldableObject.h"

void ConnectQuest::Describe(eng::TypeBuilder<ConnectQuest>& t) {
    t.Inherit<MiniGameQuest>()
        .Field("holdable1", &ConnectQuest::holdable1)
        .Field("holdable2", &ConnectQuest::holdable2);
}

void ConnectQuest::SetUp_DefaultState() {
    MiniGameQuest::SetUp_DefaultState();
    if (!holdable1) {
        eng::Log::Errorf("ConnectQuest '{}' has no holdable1 and can never complete", name());
        return;
    }
    holdable1->SetUp_DefaultState(this, 1, IsCleared());
    if (holdable2) holdable2->SetUp_DefaultState(this, 2, IsCleared());
}

// The step number is unused: the holdables' states decide, so a holdable must update its state
// before reporting.
void ConnectQuest::OnDoStep(int) {
    if (!holdable1 || !holdable1->GetState() || (holdable2 && !holdable2->GetState())) {
        // One plate lit, the other still to hold.
        if (GameManager* gm = GameManager::Instance.Get(); gm && gm->CurrentQuest() == indexQuest) gm->RefreshHint();
        return;
    }
    OnComplete();
}

int ConnectQuest::StepsDone() const {
    // With both present and only holdable2 done this gives 0 + 1 = 1 of StepCount's 2.
    return (holdable1 && holdable1->GetState() ? 1 : 0) + (holdable2 && holdable2->GetState() ? 1 : 0);
}

ENG_REGISTER_COMPONENT(ConnectQuest)
