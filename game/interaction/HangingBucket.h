#pragma once
// A bucket that hangs over a machine: released by its button it falls, and once it has loaded
// its machine it goes back, still and hidden, to where it hung, ready to be released again.
#include "engine/core/Math.h"
#include "game/interaction/CollectableObject.h"

class HangingBucket : public CollectableObject {
public:
    eng::Vec3 originalPos{0, 0, 0};  // where it hangs; taken when first active

    void Start() override;

protected:
    // Reports the step and puts the bucket back on its hook.
    void Delivered();
};
