#pragma once
// What a behaviour is told about a new solid contact (OnCollisionEnter). Everything names the
// other side: the receiver already knows itself.
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};  // points from the other collider towards the receiver
    float separation = 0;  // negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // its rigid body, or null for a static collider
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    std::vector<ContactPoint> contacts;
    // Velocity of the other object relative to the receiver, taken before the step that made
    // the contact (after it the solver has already stopped them).
    Vec3 relativeVelocity{0, 0, 0};
};

}  // namespace eng
