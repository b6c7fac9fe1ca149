#pragma once
// The receiver of the green hand's charge. Only the right hand counts, and only while the right
// launcher carries charge: the pad then reports its quest step (quest gate and done state as
// for any collectable) and discharges with a crackle, whether or not the step counted. The
// hand keeps its charge.
#include "engine/data/Json.h"
#include "game/interaction/CollectableObject.h"

class HandShot;

class ElectricPad : public CollectableObject {
public:
    static void Describe(eng::TypeBuilder<ElectricPad>& t);

    void OnTriggerEnter(eng::Collider& other) override;

    // The player's right launcher, reached through the chapter's game manager; null (with an
    // error line) when the scene does not wire it up.
    static HandShot* RightLauncher();
};
