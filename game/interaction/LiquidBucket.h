#pragma once
// A bucket of raw liquid hanging over the hand machine. Released by its button, it falls; on
// entering the hand machine it loads the machine, reports its quest step and goes back, hidden,
// to where it hung, ready to be released again. Entering anything else it only logs.
#include "engine/core/Math.h"
#include "engine/data/Json.h"
#include "game/interaction/CollectableObject.h"

class LiquidBucket : public CollectableObject {
public:
    eng::Vec3 originalPos{0, 0, 0};  // where it hangs; taken when first active

    static void Describe(eng::TypeBuilder<LiquidBucket>& t);

    void Start() override;
    void OnTriggerEnter(eng::Collider& other) override;
};
