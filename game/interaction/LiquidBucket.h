#pragma once
// A bucket of raw liquid hanging over the hand machine. Released by its button, it falls; on
// entering the hand machine it loads the machine, reports its quest step and goes back, hidden,
// to where it hung, ready to be released again. Entering anything else it only logs.
#include "engine/data/Json.h"
#include "game/interaction/HangingBucket.h"

class LiquidBucket : public HangingBucket {
public:
    static void Describe(eng::TypeBuilder<LiquidBucket>& t);

    void OnTriggerEnter(eng::Collider& other) override;
};
