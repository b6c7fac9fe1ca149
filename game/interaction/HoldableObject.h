#pragma once
// An object that acts after staying in contact for holdingTime seconds. The first contact
// starts the hold timer; more contacts (the body and a hand at once) keep it going, and the
// last one leaving cancels it and resets the object, so an interrupted hold leaves no partial
// credit. Completion is final.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/data/Json.h"
#include "engine/physics/Collider.h"
#include "game/interaction/QuestBoundObject.h"

namespace eng {
class Collider;
}

class HoldableObject : public QuestBoundObject {
public:
    float holdingTime = 3;  // seconds of contact needed

    static void Describe(eng::TypeBuilder<HoldableObject>& t);

    // Starts the hold timer, or cancels a running one.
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
    // A collider that counts came or went: the first to come starts the hold, the last to go
    // ends it.
    void ContactBegan(eng::Collider& other);
    void ContactEnded(eng::Collider& other);

    // The hold timer of the current contact; kept after the routine ends (0: none), so the
    // next contact change resets the object before a new hold can start.
    eng::RoutineId holdingIE = 0;

private:
    // The colliders touching it now; one switched off or gone without leaving drops out.
    std::vector<eng::Ref<eng::Collider>> contacts_;
};
