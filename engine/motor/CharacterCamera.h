#pragma once
// An orbit camera rig for a character: follows a transform (or a fixed point), turns by a 2D
// rotation input within vertical limits, keeps a zoomable distance and pulls in when scenery
// comes between it and the followed point. With a distance of 0 it is the first-person view.
// It keeps its head clear of what is above: the point it orbits is held a check radius below
// any ceiling found by a sphere cast up from headroomProbeDepth below the followed point (from
// inside the body), so a jump under a low ceiling never lifts the view through it.
// It moves only its own transform; the renderer's Camera sits on the same object. The game
// calls UpdateWithInput once per frame, usually from LateUpdate after the character moved.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

template <typename T>
class TypeBuilder;
class Collider;
class Transform;

class CharacterCamera final : public Behaviour {
public:
    Ref<Transform> followTransform;
    Vec2 followPointFraming{0, 0};  // offset right/up from the followed point, in view space
    float followingSharpness = 10000.f;

    float defaultDistance = 6.f;
    float minDistance = 0.f;
    float maxDistance = 10.f;
    float distanceMovementSpeed = 5.f;  // per unit of zoom input
    float distanceMovementSharpness = 10.f;

    bool invertX = false;
    bool invertY = false;
    float defaultVerticalAngle = 20.f;  // degrees, positive looks down
    float minVerticalAngle = -89.f;
    float maxVerticalAngle = 89.f;
    float rotationSpeed = 1.f;          // degrees per unit of rotation input
    float rotationSharpness = 10000.f;  // higher follows the input more tightly

    float obstructionCheckRadius = 0.2f;
    int obstructionLayers = ~0;
    float obstructionSharpness = 10000.f;
    std::vector<Ref<Collider>> IgnoredColliders;
    float headroomProbeDepth = 0.5f;  // 0 turns the ceiling check off

    Vec3 PlanarDirection{0, 0, 1};
    float TargetDistance = 6.f;

    // Starts following; the view turns to the target's forward and jumps to it.
    void SetFollowTransform(Transform* t);
    void SetFollowPoint(const Vec3& worldPoint);
    Transform* FollowTransform() const { return followTransform.Get(); }
    // rotationInput: x turns (yaw, degrees times rotationSpeed), y looks up for positive values.
    void UpdateWithInput(float dt, float zoomInput, const Vec3& rotationInput);

    float CurrentDistance() const { return currentDistance_; }
    float TargetVerticalAngle() const { return verticalAngle_; }
    bool Obstructed() const { return obstructed_; }
    // The orbited point was held down under something above it this update.
    bool HeadBlocked() const { return headBlocked_; }

    void Awake() override;

    static void Describe(TypeBuilder<CharacterCamera>& t);

private:
    Vec3 FollowTarget() const;
    Vec3 Up() const;
    bool Ignores(const Collider& c) const;
    // The followed point, lowered to stay clear of a ceiling above it.
    Vec3 WithHeadroom(const Vec3& point, const Vec3& up);

    Vec3 followPoint_{0, 0, 0};
    Vec3 currentFollowPosition_{0, 0, 0};
    float verticalAngle_ = 20.f;
    float currentDistance_ = 6.f;
    bool obstructed_ = false;
    bool headBlocked_ = false;
    bool started_ = false;
    bool hasPoint_ = false;
};

}  // namespace eng
