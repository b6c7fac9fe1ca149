#pragma once
// An object that acts after staying in contact for holdingTime seconds. The first contact
// starts the hold timer; the next enter or exit (whatever collider) cancels it and resets the
// object, so an interrupted hold leaves no partial credit. Completion is final.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/data/Json.h"
#include "game/interaction/IInteractableObject.h"

namespace eng {
class Collider;
}

class HoldableObject : public IInteractableObject {
public:
    float holdingTime = 3;  // seconds of contact needed
    int indexInQuest = 0;   // the step number reported to the quest; set by the quest

    static void Describe(eng::TypeBuilder<HoldableObject>& t);

    void SetUp_DefaultState(int index, bool defaultState) override;
    void OnInteract() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
    virtual void ToResetState();
    virtual void ToCompletedState();
    // The hold timer, run as a routine from the first contact.
    virtual eng::Routine OnHolding();

    // Binds it to its quest, then shows it completed (defaultState true) or reset.
    void SetUp_DefaultState(BaseQuest* baseQuest, int index, bool defaultState) override;
    bool GetState() const { return _state; }  // completed

    BaseQuest* GetQuest() const { return _quest.Get(); }  // the quest that bound it

protected:
    eng::Ref<BaseQuest> _quest;
    bool _state = false;
    // The hold timer of the current contact; kept after the routine ends (0: none), so the
    // next contact change resets the object before a new hold can start.
    eng::RoutineId holdingIE = 0;
};
