#pragma once
// A bucket of paint hanging over the painter. Released by its button, it falls; on entering the
// painter it loads the paint, reports its quest step and goes back, hidden, to where it hung,
// ready to be released again.
#include "engine/data/Json.h"
#include "game/interaction/HangingBucket.h"

class PaintBucket : public HangingBucket {
public:
    static void Describe(eng::TypeBuilder<PaintBucket>& t);

    void OnTriggerEnter(eng::Collider& other) override;
};
