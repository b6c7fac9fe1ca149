#pragma once
// The painter: takes in the hand machine's product ("Hand"-tagged objects entering its
// volume). With paint loaded and power on, a press sprays for 2 s, paints the hand green and
// sends it to endPos, where the player can pick it up. Each press starts its own spray.
// A product that is no green hand (a toy off the line) takes the painter's own paint,
// `paintMat`, over every part that wore its body's material.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/data/Json.h"
#include "engine/render/Material.h"
#include "game/interaction/Machine.h"

namespace eng {
class Collider;
}

class MachinePainter : public Machine {
public:
    eng::Ref<eng::Transform> endPos;       // where the painted hand is sent
    eng::Ref<eng::GameObject> smokePaint;  // the spray effect, shown while painting
    eng::Ref<eng::GameObject> hand;        // the hand inside; empty until one arrives
    eng::MaterialPtr paintMat;             // the coat for a product without a GreenHand

    static void Describe(eng::TypeBuilder<MachinePainter>& t);

    void Product() override;

    void Start() override;
    void OnTriggerEnter(eng::Collider& other) override;

private:
    eng::Routine PaintIE();
    void Paint(eng::GameObject& product);
};
