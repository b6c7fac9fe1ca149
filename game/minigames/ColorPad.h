#pragma once
// One pad of the colour machine: a hand hitting it presses it (a short push-in animation) and
// tells the machine which pad it was. Its shape, set in the prefab, tells the colours apart
// for players who cannot.
#include "engine/core/Object.h"
#include "engine/data/Json.h"
#include "game/interaction/IInteractableObject.h"

namespace eng {
class Collider;
}

class ColorGame;

class ColorPad : public eng::Behaviour {
public:
    eng::Ref<ColorGame> parent;
    int padID = 0;
    bool isPressed = false;  // while the press animation runs; further hits are ignored

    static void Describe(eng::TypeBuilder<ColorPad>& t);

    int PadID() const { return padID; }
    void SetParent(ColorGame* colorGame);

    void OnTriggerEnter(eng::Collider& other) override;

    static constexpr float kPushTime = 0.25f;
    static constexpr float kReturnTime = 0.15f;
};
