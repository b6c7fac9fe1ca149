#pragma once
// A bucket of paint hanging over the painter. Released by its button, it falls; on entering the
// painter it loads the paint, reports its quest step and goes back, hidden, to where it hung,
// ready to be released again.
#include "engine/core/Math.h"
#include "engine/data/Json.h"
#include "game/interaction/CollectableObject.h"

class PaintBucket : public CollectableObject {
public:
    eng::Vec3 originalPos{0, 0, 0};  // where it hangs; taken when first active

    static void Describe(eng::TypeBuilder<PaintBucket>& t);

    void Start() override;
    void OnTriggerEnter(eng::Collider& other) override;
};
