#pragma once
// The geometry behind each collider kind, shared by the physics world (Bullet shapes), the nav
// mesh builder (triangles) and debug drawing (outlines). Internal to the engine.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

class btCollisionShape;

namespace eng {

class IDebugLineSink;

// The numbers that decide a collider's Bullet shape; the shape is rebuilt when they change.
struct ShapeKey {
    int kind = -1;
    Vec3 a{0, 0, 0};
    float b = 0, c = 0;
    int d = 0;
    Vec3 scale{1, 1, 1};
    std::string primitive;  // last: the numbers above are what every step compares
    bool operator==(const ShapeKey&) const = default;
};

ShapeKey MakeShapeKey(const Collider& c);
// MakeShapeKey(c) == key, without building one; `scale` stands for the transform's, which
// only changes along with its change count.
bool SameShape(const Collider& c, const ShapeKey& key, const Vec3& scale);
// The fields alone, for a key made from this very collider (its kind never changes), at its scale.
// Inline: every step compares every collider's.
inline bool SameShapeFields(const Collider& c, const ShapeKey& k) {
    switch (static_cast<ColliderKind>(k.kind)) {
        case ColliderKind::Box:
            return k.a == static_cast<const BoxCollider&>(c).size;
        case ColliderKind::Sphere:
            return k.b == static_cast<const SphereCollider&>(c).radius;
        case ColliderKind::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            return k.b == cap.radius && k.c == cap.height && k.d == cap.direction;
        }
        case ColliderKind::Mesh: {
            const auto& m = static_cast<const MeshCollider&>(c);
            return k.primitive == m.primitive && k.a == m.size;
        }
    }
    return false;
}

// Where a collider's shape sits in the world: the transform's pose moved by the scaled centre.
struct ShapePose {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 Apply(const Vec3& local) const { return position + rotation * local; }
};
ShapePose ColliderPose(const Collider& c);

// Builds the Bullet shape with the object's scale baked in. `offset` is where the shape's own
// origin sits relative to the collider pose (non-zero only for shapes not centred on it).
std::unique_ptr<btCollisionShape> BuildBulletShape(const Collider& c, const Vec3& scale, Vec3& offset);

// Triangles of the collider's surface in world space (three points each), for shapes that
// have flat faces: boxes and the mesh primitives. False for spheres and capsules.
bool AppendWorldTriangles(const Collider& c, std::vector<Vec3>& triangles);

// Outline edges in world space.
void DrawColliderOutline(const Collider& c, IDebugLineSink& sink, const Color& color);

// Names MeshCollider knows; anything else is built as a box with an error line.
bool IsKnownPrimitive(const std::string& name);

}  // namespace eng
