#pragma once
// Power or contact: the player keeps one or two holdable contacts held until each completes;
// the quest is won once all of them are done, whichever finishes last.
#include "engine/core/Object.h"
#include "engine/data/Json.h"
#include "game/core/MiniGameQuest.h"

class HoldableObject;

class ConnectQuest : public MiniGameQuest {
public:
    eng::Ref<HoldableObject> holdable1;  // number 1; required
    eng::Ref<HoldableObject> holdable2;  // number 2; may be empty

    static void Describe(eng::TypeBuilder<ConnectQuest>& t);

    void SetUp_DefaultState() override;
    void OnDoStep(int indexInQuest) override;
    int StepsDone() const override;
    int StepCount() const override { return (holdable1 ? 1 : 0) + (holdable2 ? 1 : 0); }
};
