#pragma once
// The player's input collector. Each frame it gathers the joystick, the camera's rotation and
// the four buttons into one PlayerCharacterInputs for the controller and then uses the presses
// up; after every other update it turns the camera rig by the look area's drag.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/data/Json.h"
#include "engine/motor/CharacterCamera.h"
#include "engine/ui/Joystick.h"
#include "game/interaction/MyCharacterController.h"

class MyPlayer : public eng::Behaviour {
public:
    // Screen pixels of drag to degrees of camera turn (before the rig's rotation speed).
    static constexpr float kLookFactor = 0.13f;
    // A constant pull-in keeps the rig at its minimum distance: the first-person view.
    static constexpr float kZoomInput = -2.f;

    eng::Ref<eng::CharacterCamera> OrbitCamera;
    eng::Ref<eng::Transform> CameraFollowPoint;  // the eye point
    eng::Ref<MyCharacterController> Character;
    // The on-screen stick. Left empty, the scene's stick is taken when the player starts, so
    // a chapter can drop in the player and the controls as two separate pieces.
    eng::Ref<eng::Joystick> joystick;
    eng::Vec3 lookInputVector{0, 0, 0};  // the last rotation input given to the rig

    static void Describe(eng::TypeBuilder<MyPlayer>& t);

    void HandleCharacterInput();
    void HandleCameraInput();

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    // The rig's world rotation as the last camera step left it. The rig may sit under the
    // body, which the motor turns between that step and the next input step.
    eng::Quat cameraRotation_{1, 0, 0, 0};
    long cameraFrame_ = -1;
    bool started_ = false;
};
