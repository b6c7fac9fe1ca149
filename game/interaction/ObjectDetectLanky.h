#pragma once
// The trap that stops a chasing monster running into it: the monster's agent goes off for good,
// its body turns into a trigger (harmless) and falls free, and the trap reports its quest step.
// The player's body and the hands pass through it. A trap of a quest the chapter has not
// reached (or has left) lets the monster run on: stopping it there would leave the trap's own
// quest with no monster to catch.
#include "engine/data/Json.h"
#include "game/interaction/CollectableObject.h"

class ObjectDetectLanky : public CollectableObject {
public:
    static void Describe(eng::TypeBuilder<ObjectDetectLanky>& t);

    void OnTriggerEnter(eng::Collider& other) override;

private:
    // Unbound (a decorative trap) or bound to the quest the chapter is on now.
    bool ArmedNow() const;
};
