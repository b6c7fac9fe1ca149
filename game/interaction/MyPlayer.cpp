#include "game/interaction/MyPlayer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/interaction/CameraDragger.h"
#include "game/interaction/InputSystem.h"

using Vex::InputManager::InputSystem;
using Vex::InputManager::InputType;
using Vex::Scripts::UI::CameraDragger;

void MyPlayer::Describe(eng::TypeBuilder<MyPlayer>& t) {
    t.Field("OrbitCamera", &MyPlayer::OrbitCamera)
        .Required()
        .Field("CameraFollowPoint", &MyPlayer::CameraFollowPoint)
        .Field("Character", &MyPlayer::Character)
        .Required()
        .Field("joystick", &MyPlayer::joystick);
}

void MyPlayer::OnEnable() {
    // Switched back on (a swing has landed): what the fingers did meanwhile is not for now.
    if (!started_) return;
    if (InputSystem* buttons = InputSystem::Instance()) buttons->DropPresses();
    if (CameraDragger* dragger = CameraDragger::Instance()) dragger->Reset();
}

void MyPlayer::Start() {
    started_ = true;
    if (!joystick) joystick = eng::Engine::Get().FindObjectOfType<eng::Joystick>(true);
    if (!joystick) eng::Log::Errorf("MyPlayer '{}': the scene has no joystick; the player cannot walk", name());
    if (!OrbitCamera) {
        eng::Log::Errorf("MyPlayer '{}' has no camera rig", name());
        return;
    }
    OrbitCamera->SetFollowTransform(CameraFollowPoint.Get());
    // The camera must never take the player's own body for scenery in the way.
    OrbitCamera->IgnoredColliders.clear();
    if (Character)
        for (eng::Collider* c : Character->gameObject().GetComponentsInChildren<eng::Collider>(true))
            OrbitCamera->IgnoredColliders.emplace_back(c);
}

void MyPlayer::Update() { HandleCharacterInput(); }

void MyPlayer::LateUpdate() { HandleCameraInput(); }

void MyPlayer::HandleCharacterInput() {
    PlayerCharacterInputs inputs;
    if (OrbitCamera) {
        // A rig riding on the body has been turned with it since the last camera step; the
        // view, the walking direction and the hands' aim follow the rig's own turn only.
        if (cameraFrame_ == eng::Time::frameCount() - 1) OrbitCamera->transform().SetRotation(cameraRotation_);
        inputs.CameraRotation = OrbitCamera->transform().rotation();
    }
    const eng::Vec2 stick = joystick ? joystick->Value() : eng::Vec2(0, 0);
    inputs.MoveAxisForward = stick.y;
    inputs.MoveAxisRight = stick.x;

    InputSystem* buttons = InputSystem::Instance();
    if (!buttons) return;
    // A scene without all four buttons gets no character input at all (each is reported once).
    for (InputType type : {InputType::Jump, InputType::Crouch, InputType::BlueHand, InputType::RedHand})
        if (!buttons->GetInputComponent(type)) return;
    inputs.JumpDown = buttons->GetInput(InputType::Jump);
    inputs.CrouchDown = buttons->GetInput(InputType::Crouch);
    inputs.CrouchUp = buttons->GetInput(InputType::Crouch);
    inputs.BlueHand = buttons->GetInput(InputType::BlueHand);
    inputs.RedHand = buttons->GetInput(InputType::RedHand);

    if (Character) Character->SetInputs(inputs);
    // A press is seen by exactly one frame, however long the finger stays down.
    buttons->ProcessDone();
}

void MyPlayer::HandleCameraInput() {
    CameraDragger* dragger = CameraDragger::Instance();
    if (!dragger) return;
    const float dx = dragger->DeltaX();
    const float dy = dragger->DeltaY();
    dragger->Reset();
    lookInputVector = eng::Vec3(dx * kLookFactor, dy * kLookFactor, lookInputVector.z);
    if (!OrbitCamera) return;
    OrbitCamera->UpdateWithInput(eng::Time::deltaTime(), kZoomInput, lookInputVector);
    cameraRotation_ = OrbitCamera->transform().rotation();
    cameraFrame_ = eng::Time::frameCount();
}
ENG_REGISTER_COMPONENT(MyPlayer)
