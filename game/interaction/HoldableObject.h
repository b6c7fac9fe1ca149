#pragma once
// An object that acts after staying in contact for holdingTime seconds. The first contact
// starts the hold timer; the next enter or exit (whatever collider) cancels it and resets the
// object, so an interrupted hold leaves no partial credit. Completion is final.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/data/Json.h"
#include "game/interaction/QuestBoundObject.h"

namespace eng {
class Collider;
}

class HoldableObject : public QuestBoundObject {
public:
    float holdingTime = 3;  // seconds of contact needed

    static void Describe(eng::TypeBuilder<HoldableObject>& t);

    void OnInteract() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
    virtual void ToResetState();
    virtual void ToCompletedState();
    // The hold timer, run as a routine from the first contact.
    virtual eng::Routine OnHolding();

protected:
    // Shows it completed (restored done) or reset.
    void OnRestored(bool done) override;

    // The hold timer of the current contact; kept after the routine ends (0: none), so the
    // next contact change resets the object before a new hold can start.
    eng::RoutineId holdingIE = 0;
};
