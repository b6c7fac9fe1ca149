#pragma once
// Moves the player's capsule through the character motor: walking on stable ground, steering
// and falling in the air, jumps with grace times, optional double and wall jumps. Also passes
// the hand-button presses on to the launchers. Crouching has no effect.
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/data/Json.h"
#include "engine/motor/KinematicCharacterMotor.h"
#include "game/interaction/PlayerCharacterInputs.h"
#include "game/interaction/StretchHand.h"

class MyCharacterController : public eng::Behaviour, public eng::ICharacterController {
public:
    eng::Ref<eng::KinematicCharacterMotor> Motor;

    float MaxStableMoveSpeed = 10.f;
    float StableMovementSharpness = 15.f;
    float OrientationSharpness = 10.f;

    float MaxAirMoveSpeed = 10.f;
    float AirAccelerationSpeed = 5.f;
    float Drag = 0.1f;

    bool AllowJumpingWhenSliding = false;
    bool AllowDoubleJump = false;
    bool AllowWallJump = false;
    float JumpSpeed = 10.f;
    float JumpPreGroundingGraceTime = 0.f;
    float JumpPostGroundingGraceTime = 0.f;

    eng::Vec3 Gravity{0, -30.f, 0};
    eng::Ref<eng::Transform> MeshRoot;
    eng::Ref<StretchHand> stretchHand;

    static void Describe(eng::TypeBuilder<MyCharacterController>& t);

    // The frame's inputs, once per frame.
    void SetInputs(PlayerCharacterInputs& inputs);

    // Read-outs of the jump state, for tests and debugging overlays.
    const eng::Vec3& MoveInputVector() const { return _moveInputVector; }
    const eng::Vec3& LookInputVector() const { return _lookInputVector; }
    bool JumpRequested() const { return _jumpRequested; }
    bool JumpConsumed() const { return _jumpConsumed; }
    bool DoubleJumpConsumed() const { return _doubleJumpConsumed; }
    bool JumpedThisFrame() const { return _jumpedThisFrame; }
    bool CanWallJump() const { return _canWallJump; }
    float TimeSinceJumpRequested() const { return _timeSinceJumpRequested; }
    float TimeSinceLastAbleToJump() const { return _timeSinceLastAbleToJump; }

    void Awake() override;

    // ICharacterController
    void BeforeCharacterUpdate(float dt) override;
    void PostGroundingUpdate(float dt) override;
    void UpdateRotation(eng::Quat& currentRotation, float dt) override;
    void UpdateVelocity(eng::Vec3& currentVelocity, float dt) override;
    void AfterCharacterUpdate(float dt) override;
    bool IsColliderValidForCollisions(eng::Collider* collider) override;
    void OnGroundHit(eng::Collider* collider, const eng::Vec3& normal, const eng::Vec3& point,
                     eng::HitStabilityReport& report) override;
    void OnMovementHit(eng::Collider* collider, const eng::Vec3& normal, const eng::Vec3& point,
                       eng::HitStabilityReport& report) override;
    void OnDiscreteCollisionDetected(eng::Collider* collider) override;

private:
    // Grounded for jumping: any ground when jumping off slides is allowed, stable ground otherwise.
    bool GroundedForJump() const;

    eng::Vec3 _moveInputVector{0, 0, 0};
    eng::Vec3 _lookInputVector{0, 0, 0};
    bool _jumpRequested = false;
    bool _jumpConsumed = false;
    bool _jumpedThisFrame = false;
    bool _doubleJumpConsumed = false;
    bool _canWallJump = false;
    float _timeSinceJumpRequested = std::numeric_limits<float>::infinity();
    float _timeSinceLastAbleToJump = 0.f;
    eng::Vec3 _wallJumpNormal{0, 0, 0};
};
