#pragma once
// Carries the player across a gap when a hand grabs a high anchor: the body flies to the
// anchor, then drops onto the landing point, with walking, looking and the buttons off until
// it lands.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"
#include "engine/motor/KinematicCharacterMotor.h"

class MyCharacterController;
class MyPlayer;

class CharacterSwing : public eng::Behaviour {
public:
    static constexpr float kLandDuration = 0.6f;

    float velocity = 3;      // units per second toward the anchor
    float highDistance = 2;  // the anchor must be at least this far above the player's feet
    eng::Ref<MyCharacterController> _myCharacterController;
    eng::Ref<eng::KinematicCharacterMotor> _motor;
    eng::Ref<MyPlayer> _player;

    static void Describe(eng::TypeBuilder<CharacterSwing>& t);

    // A grab at `position`; a low anchor is ignored (the hand just stays on it).
    void Move(const eng::Vec3& position, const eng::Vec3& endPos, bool isRotate);
    void EnableCharacterControll(bool isActive);
    bool IsSwing() const { return isSwing; }

private:
    bool isSwing = false;
};
