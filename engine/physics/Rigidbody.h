#pragma once
// A body the physics world moves (or, kinematic, one that follows its transform and pushes
// others). Every solid collider on its object and on children without a body of their own
// forms one compound shape. Velocities are world space; angular velocity in radians/second.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

template <typename T>
class TypeBuilder;
struct RigidbodyState;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Bit flags for Rigidbody::constraints.
enum RigidbodyConstraints : int {
    kConstraintsNone = 0,
    kFreezePositionX = 1 << 1,
    kFreezePositionY = 1 << 2,
    kFreezePositionZ = 1 << 3,
    kFreezeRotationX = 1 << 4,
    kFreezeRotationY = 1 << 5,
    kFreezeRotationZ = 1 << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

class Rigidbody final : public Behaviour {
public:
    float mass = 1.f;
    float drag = 0.f;
    float angularDrag = 0.05f;
    bool isKinematic = false;
    bool useGravity = true;
    int constraints = kConstraintsNone;

    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& w);

    // Force and Acceleration act over the next fixed step; Impulse and VelocityChange at once.
    void AddForce(const Vec3& v, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& v, ForceMode mode = ForceMode::Force);
    // A kinematic body travels there during the next step, pushing what is in the way; a
    // dynamic one is placed there at the next step and keeps its velocity.
    void MovePosition(const Vec3& p);
    void MoveRotation(const Quat& q);

    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<Rigidbody>& t);

private:
    friend class Physics;
    friend class Collider;
    friend struct PhysicsWorld;
    RigidbodyState* state_ = nullptr;
    // Kept until the body exists (set before its first step).
    Vec3 pendingVelocity_{0, 0, 0};
    Vec3 pendingAngularVelocity_{0, 0, 0};
    Vec3 pendingForce_{0, 0, 0};
    Vec3 pendingTorque_{0, 0, 0};
};

}  // namespace eng
