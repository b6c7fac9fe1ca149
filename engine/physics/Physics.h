#pragma once
// The physics world as an engine subsystem: steps Bullet in the fixed step, keeps transforms
// and bodies in step both ways, works out trigger and contact events and delivers them after
// the step (a handler may destroy or disable anything), and answers ray, shape and overlap
// queries. Added on first use: Physics::Get().
//
// Trigger events: a trigger and any other enabled collider start or stop overlapping. One of
// the two must be able to move: have a Rigidbody (kinematic counts) or be a character's
// capsule; two plain static colliders never trigger each other, even when code moves them.
// Both objects hear it, and so does the body's object when the collider is part of a body
// further up. Fast movers are swept, so a small trigger cannot skip a thin one in one step.
// A collider that leaves the world (disabled, deactivated, destroyed) while inside a trigger
// has its exits told at once, while it still exists; everything else is told after the step.
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace eng {

class Collider;
class Rigidbody;
class IDebugLineSink;
struct PhysicsWorld;

// Extra say over which colliders a query sees; return false to skip one.
using ColliderFilter = std::function<bool(const Collider&)>;

// How far and which way to move a query shape to get it out of one collider.
struct Penetration {
    Collider* collider = nullptr;
    Vec3 direction{0, 1, 0};
    float distance = 0;
};

class Physics final : public Subsystem {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    Physics();
    ~Physics() override;
    static Physics& Get();
    static Physics* TryGet();

    void FixedStep(float dt) override;
    void SceneUnloading(Scene&) override {}
    int Order() const override { return -10; }

    Vec3 gravity() const;
    void SetGravity(const Vec3& g);
    // Brings moved static colliders and kinematic bodies up to date for queries made before
    // the next step (the step does this itself).
    void SyncTransforms();

    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = ~0, QueryTriggers triggers = QueryTriggers::Ignore);
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity, int layerMask = ~0,
                        QueryTriggers triggers = QueryTriggers::Ignore);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                              int layerMask = ~0, QueryTriggers triggers = QueryTriggers::Ignore);
    // A cast that starts inside (or touching) a collider does not hit that collider.
    static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, int layerMask = ~0,
                           QueryTriggers triggers = QueryTriggers::Ignore, const ColliderFilter& filter = {});
    // A capsule given by the centres of its two end spheres.
    static bool CapsuleCast(const Vec3& point1, const Vec3& point2, float radius, const Vec3& direction,
                            RaycastHit& hit, float maxDistance = kInfinity, int layerMask = ~0,
                            QueryTriggers triggers = QueryTriggers::Ignore, const ColliderFilter& filter = {},
                            const Quat* rotation = nullptr);
    static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, int layerMask = ~0,
                                                QueryTriggers triggers = QueryTriggers::Ignore);
    static std::vector<Collider*> OverlapCapsule(const Vec3& point1, const Vec3& point2, float radius,
                                                 int layerMask = ~0, QueryTriggers triggers = QueryTriggers::Ignore);
    // Solid colliders that a capsule overlaps, each with the way out.
    static std::vector<Penetration> CapsulePenetrations(const Vec3& point1, const Vec3& point2, float radius,
                                                        int layerMask = ~0, const ColliderFilter& filter = {});

    // Outlines of every collider in the world, coloured by kind (static, trigger, dynamic, kinematic).
    void DrawColliders(IDebugLineSink& sink) const;

    // For colliders and bodies.
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    PhysicsWorld& world() { return *world_; }

private:
    std::unique_ptr<PhysicsWorld> world_;
};

}  // namespace eng
