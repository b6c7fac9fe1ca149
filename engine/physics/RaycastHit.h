#pragma once
// The result of a ray or shape cast.
#include "engine/core/Math.h"

namespace eng {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;  // the collider's transform
};

// Whether a query sees trigger colliders.
enum class QueryTriggers { Ignore, Collide };

}  // namespace eng
