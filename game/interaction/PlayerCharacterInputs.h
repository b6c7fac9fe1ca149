#pragma once
// What the player asks of the character in one frame.
#include "engine/core/Math.h"

struct PlayerCharacterInputs {
    float MoveAxisForward = 0;  // joystick y, -1..1
    float MoveAxisRight = 0;    // joystick x, -1..1
    eng::Quat CameraRotation{1, 0, 0, 0};
    bool JumpDown = false;
    bool CrouchDown = false;
    bool CrouchUp = false;
    bool BlueHand = false;
    bool RedHand = false;
};
