#pragma once
// Collider components. Each one joins the physics world while enabled: on its own as a static
// (or moved-by-code) shape, or as part of the compound body of the nearest enabled Rigidbody
// above it. Shape fields may be changed at run time; the world notices at the next fixed step.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

template <typename T>
class TypeBuilder;
class Rigidbody;
struct ColliderState;

enum class ColliderKind { Box, Sphere, Capsule, Mesh };

class Collider : public Behaviour {
public:
    bool isTrigger = false;
    Vec3 center{0, 0, 0};  // shape offset in the object's local space

    virtual ColliderKind kind() const = 0;
    // The enabled rigid body on this object or the nearest parent, or null.
    Rigidbody* attachedRigidbody() const;
    int layer() const;  // its object's
    // World bounds as the physics world sees them (zero box while not in the world).
    void GetWorldBounds(Vec3& min, Vec3& max) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<Collider>& t);

private:
    friend class Physics;
    friend struct PhysicsWorld;
    friend class KinematicCharacterMotor;
    ColliderState* state_ = nullptr;
    bool characterCapsule_ = false;  // set by the character motor: moves, fires triggers
};

class BoxCollider final : public Collider {
public:
    Vec3 size{1, 1, 1};
    ColliderKind kind() const override { return ColliderKind::Box; }
    static void Describe(TypeBuilder<BoxCollider>& t);
};

class SphereCollider final : public Collider {
public:
    float radius = 0.5f;
    ColliderKind kind() const override { return ColliderKind::Sphere; }
    static void Describe(TypeBuilder<SphereCollider>& t);
};

class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;
    float height = 2.f;  // end to end, caps included
    int direction = 1;   // 0 = X, 1 = Y, 2 = Z
    ColliderKind kind() const override { return ColliderKind::Capsule; }
    static void Describe(TypeBuilder<CapsuleCollider>& t);
};

// A collider shaped like one of the renderer's primitives, sized like a MeshRenderer's
// `size` (full extents, centred on the origin): "box"; "plane" in XZ facing +Y at y = 0;
// "cylinder" with X/Z diameter and Y height; "ramp" the wedge whose slope climbs from the
// bottom edge at -Z to the top edge at +Z. The object's scale multiplies the size.
class MeshCollider final : public Collider {
public:
    std::string primitive = "box";
    Vec3 size{1, 1, 1};
    ColliderKind kind() const override { return ColliderKind::Mesh; }
    static void Describe(TypeBuilder<MeshCollider>& t);
};

}  // namespace eng
