/*
 * Drives a character motor from player input. SetInputs stores a world-space move vector, a
 * heading and a pending jump; the motor's callbacks later turn these into rotation and velocity.
 * UpdateVelocity and AfterCharacterUpdate share the jump flags and timers and depend on that
 * order: the first spends a jump, the second gives jumps back on the ground. The callbacks use
 * Motor unchecked, so they must run only once Awake has found one.
 */
#include "game/interaction/MyCharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"

namespace {

constexpr float kTiny = 1e-5f;

// Zero for a vector too short to have a direction (glm would give NaN).
eng::Vec3 SafeNormalize(const eng::Vec3& v) {
    const float len = glm::length(v);
    return len < kTiny ? eng::Vec3(0) : v / len;
}

eng::Vec3 ProjectOnPlane(const eng::Vec3& v, const eng::Vec3& normal) {
    // Dividing by the squared length lets the normal have any length, as when gravity is passed.
    // For v (3, 4, 0) and normal (0, -30, 0) the result is (3, 0, 0).
    const float n2 = glm::dot(normal, normal);
    if (n2 < kTiny * kTiny) return v;
    return v - normal * (glm::dot(v, normal) / n2);
}

eng::Vec3 Project(const eng::Vec3& v, const eng::Vec3& onto) {
    const float n2 = glm::dot(onto, onto);
    if (n2 < kTiny * kTiny) return eng::Vec3(0);
    return onto * (glm::dot(v, onto) / n2);
}

// Spherical interpolation of two directions (lengths blend linearly), as a turning body wants.
eng::Vec3 SlerpVector(const eng::Vec3& from, const eng::Vec3& to, float t) {
    const float la = glm::length(from), lb = glm::length(to);
    if (la < kTiny || lb < kTiny) return glm::mix(from, to, t);
    const eng::Vec3 a = from / la, b = to / lb;
    // Rounding can push the dot product slightly past 1, where acos gives NaN.
    const float cosAngle = std::clamp(glm::dot(a, b), -1.f, 1.f);
    const float length = la + (lb - la) * t;
    // Nearly parallel directions have a cross product too short to serve as an axis, so they are
    // blended directly.
    if (cosAngle > 1.f - 1e-6f) return SafeNormalize(glm::mix(a, b, t)) * length;
    eng::Vec3 axis = glm::cross(a, b);
    if (glm::length(axis) < kTiny) {
        // Opposite directions: turn about any axis square to them.
        axis = glm::cross(a, eng::Vec3(0, 1, 0));
        // The direction is itself vertical, so its cross product with y vanishes and x is used.
        if (glm::length(axis) < kTiny) axis = glm::cross(a, eng::Vec3(1, 0, 0));
    }
    const float angle = std::acos(cosAngle) * t;
    return glm::angleAxis(angle, glm::normalize(axis)) * a * length;
}

// The rotation whose forward (+Z) is `forward` and whose up leans toward `up`.
eng::Quat LookRotation(const eng::Vec3& forward, const eng::Vec3& up) { return glm::quatLookAtLH(forward, up); }

}  // namespace

void MyCharacterController::Describe(eng::TypeBuilder<MyCharacterController>& t) {
    t.Field("Motor", &MyCharacterController::Motor)
        .Required()
        .Field("MaxStableMoveSpeed", &MyCharacterController::MaxStableMoveSpeed)
        .Field("StableMovementSharpness", &MyCharacterController::StableMovementSharpness)
        .Field("OrientationSharpness", &MyCharacterController::OrientationSharpness)
        .Field("MaxAirMoveSpeed", &MyCharacterController::MaxAirMoveSpeed)
        .Field("AirAccelerationSpeed", &MyCharacterController::AirAccelerationSpeed)
        .Field("Drag", &MyCharacterController::Drag)
        .Field("AllowJumpingWhenSliding", &MyCharacterController::AllowJumpingWhenSliding)
        .Field("AllowDoubleJump", &MyCharacterController::AllowDoubleJump)
        .Field("AllowWallJump", &MyCharacterController::AllowWallJump)
        .Field("JumpSpeed", &MyCharacterController::JumpSpeed)
        .Field("JumpPreGroundingGraceTime", &MyCharacterController::JumpPreGroundingGraceTime)
        .Field("JumpPostGroundingGraceTime", &MyCharacterController::JumpPostGroundingGraceTime)
        .Field("Gravity", &MyCharacterController::Gravity)
        .Field("MeshRoot", &MyCharacterController::MeshRoot)
        .Field("stretchHand", &MyCharacterController::stretchHand);
}

void MyCharacterController::Awake() {
    if (!Motor) Motor = GetComponent<eng::KinematicCharacterMotor>();
    if (Motor)
        Motor->CharacterController = this;
    else
        eng::Log::Errorf("MyCharacterController '{}' has no character motor", name());
}

void MyCharacterController::SetInputs(PlayerCharacterInputs& inputs) {
    eng::Vec3 move(inputs.MoveAxisRight, 0, inputs.MoveAxisForward);
    // Caps diagonals: (1, 0, 1) has length 1.41 and becomes about (0.71, 0, 0.71). Shorter input
    // keeps its length, so a half-pushed stick moves slower.
    if (glm::length(move) > 1.f) move = glm::normalize(move);

    const eng::Vec3 up = Motor ? Motor->CharacterUp() : eng::Vec3(0, 1, 0);
    eng::Vec3 planar = SafeNormalize(ProjectOnPlane(inputs.CameraRotation * eng::math::kForward, up));
    // Looking straight up or down: the camera's up gives the heading instead.
    if (planar == eng::Vec3(0)) planar = SafeNormalize(ProjectOnPlane(inputs.CameraRotation * eng::math::kUp, up));
    // With no heading at all, movement follows the world axes, and the zero look vector makes
    // UpdateRotation leave the rotation alone.
    const eng::Quat cameraPlanarRotation = planar == eng::Vec3(0) ? eng::math::kIdentity : LookRotation(planar, up);

    _moveInputVector = cameraPlanarRotation * move;
    _lookInputVector = planar;

    if (inputs.JumpDown) {
        // Restarts the clock that AfterCharacterUpdate uses to drop a jump that could not be made
        // in time.
        _timeSinceJumpRequested = 0.f;
        _jumpRequested = true;
    }
    // Both hands may fire in one frame, blue first.
    if (inputs.BlueHand && stretchHand) stretchHand->Shot(Hand::Blue);
    if (inputs.RedHand && stretchHand) stretchHand->Shot(Hand::Red);
    // Crouching is not part of this game: CrouchDown and CrouchUp are read and left alone.
}

// Decides both when a jump may start and when spent jumps are given back, so the sliding option
// affects the two alike.
bool MyCharacterController::GroundedForJump() const {
    return AllowJumpingWhenSliding ? Motor->GroundingStatus.FoundAnyGround : Motor->GroundingStatus.IsStableOnGround;
}

void MyCharacterController::BeforeCharacterUpdate(float) {}

void MyCharacterController::PostGroundingUpdate(float) {}

void MyCharacterController::UpdateRotation(eng::Quat& currentRotation, float dt) {
    if (_lookInputVector == eng::Vec3(0) || OrientationSharpness <= 0.f) return;
    // The exponential makes the turn independent of step length. Sharpness 10 and dt 0.02 give 1 -
    // e^-0.2, so about 18% of the remaining angle is turned in this step.
    const eng::Vec3 smoothed = SafeNormalize(
        SlerpVector(Motor->CharacterForward(), _lookInputVector, 1.f - std::exp(-OrientationSharpness * dt)));
    if (smoothed == eng::Vec3(0)) return;
    currentRotation = LookRotation(smoothed, Motor->CharacterUp());
}

void MyCharacterController::UpdateVelocity(eng::Vec3& currentVelocity, float dt) {
    const eng::CharacterGroundingReport& ground = Motor->GroundingStatus;
    const eng::Vec3 up = Motor->CharacterUp();

    if (ground.IsStableOnGround) {
        const float speed = glm::length(currentVelocity);
        const eng::Vec3 groundNormal = ground.GroundNormal;
        // Keep the speed, lay the velocity along the slope.
        currentVelocity = Motor->GetDirectionTangentToSurface(currentVelocity, groundNormal) * speed;
        // The two cross products lay the input along the slope without changing its heading seen
        // from above. Its length is then put back, so walking uphill is not slower.
        const eng::Vec3 inputRight = glm::cross(_moveInputVector, up);
        const eng::Vec3 reorientedInput =
            SafeNormalize(glm::cross(groundNormal, inputRight)) * glm::length(_moveInputVector);
        const eng::Vec3 target = reorientedInput * MaxStableMoveSpeed;
        currentVelocity = glm::mix(currentVelocity, target, 1.f - std::exp(-StableMovementSharpness * dt));
    } else {
        if (glm::dot(_moveInputVector, _moveInputVector) > 0.f) {
            eng::Vec3 target = _moveInputVector * MaxAirMoveSpeed;
            // Touching a slope too steep to stand on: no climbing it by steering.
            if (ground.FoundAnyGround) {
                // Leaves the horizontal part of the slope's normal. For normal (0.8, 0.6, 0) that
                // is the x axis, so a target of (5, 0, 2) becomes (0, 0, 2).
                const eng::Vec3 obstruction = SafeNormalize(glm::cross(glm::cross(up, ground.GroundNormal), up));
                target = ProjectOnPlane(target, obstruction);
            }
            // Taking out the part along gravity keeps steering from braking or speeding up a fall.
            const eng::Vec3 diff = ProjectOnPlane(target - currentVelocity, Gravity);
            currentVelocity += diff * AirAccelerationSpeed * dt;
        }
        currentVelocity += Gravity * dt;
        // For drag of zero or more this factor stays between 0 and 1 however long the step, so
        // drag cannot reverse the motion.
        currentVelocity *= 1.f / (1.f + Drag * dt);
    }

    _jumpedThisFrame = false;
    _timeSinceJumpRequested += dt;
    if (_jumpRequested) {
        if (AllowDoubleJump && _jumpConsumed && !_doubleJumpConsumed && !GroundedForJump()) {
            Motor->ForceUnground(0.1f);
            // Removing the old vertical speed makes the jump equally strong while falling: with
            // JumpSpeed 10, (2, -6, 0) becomes (2, 10, 0).
            currentVelocity += up * JumpSpeed - Project(currentVelocity, up);
            _jumpRequested = false;
            _doubleJumpConsumed = true;
            _jumpedThisFrame = true;
        }
        // A first jump still works shortly after walking off an edge. _jumpConsumed keeps that
        // grace time from allowing another one after a jump.
        if (_canWallJump ||
            (!_jumpConsumed && (GroundedForJump() || _timeSinceLastAbleToJump <= JumpPostGroundingGraceTime))) {
            eng::Vec3 direction = up;
            if (_canWallJump)
                direction = _wallJumpNormal;
            else if (ground.FoundAnyGround && !ground.IsStableOnGround)
                direction = ground.GroundNormal;
            // Releases the character from the ground so that grounding does not hold back the
            // jump.
            Motor->ForceUnground(0.1f);
            currentVelocity += direction * JumpSpeed - Project(currentVelocity, up);
            _jumpRequested = false;
            _jumpConsumed = true;
            _jumpedThisFrame = true;
        }
    }
    // Cleared whether used or not, so a wall contact lasts for one velocity update.
    _canWallJump = false;
}

void MyCharacterController::AfterCharacterUpdate(float dt) {
    // Lets a press just before landing count. With a grace time of 0.1 s, a press 0.06 s before
    // touchdown still jumps, and one 0.2 s before is dropped.
    if (_jumpRequested && _timeSinceJumpRequested > JumpPreGroundingGraceTime) _jumpRequested = false;
    if (GroundedForJump()) {
        // The ground report can still say grounded in the step that jumped; without this test the
        // jump just spent would be given back at once.
        if (!_jumpedThisFrame) {
            _doubleJumpConsumed = false;
            _jumpConsumed = false;
        }
        _timeSinceLastAbleToJump = 0.f;
    } else {
        _timeSinceLastAbleToJump += dt;
    }
}

bool MyCharacterController::IsColliderValidForCollisions(eng::Collider*) { return true; }

void MyCharacterController::OnGroundHit(eng::Collider*, const eng::Vec3&, const eng::Vec3&, eng::HitStabilityReport&) {}

void MyCharacterController::OnMovementHit(eng::Collider*, const eng::Vec3& normal, const eng::Vec3&,
                                          eng::HitStabilityReport& report) {
    // A wall touched in the air can be jumped off until the next velocity update.
    if (AllowWallJump && !Motor->GroundingStatus.IsStableOnGround && !report.IsStable) {
        _canWallJump = true;
        _wallJumpNormal = normal;
    }
}

void MyCharacterController::OnDiscreteCollisionDetected(eng::Collider*) {}

ENG_REGISTER_COMPONENT(MyCharacterController)
