#pragma once
// Walks its object over the nav mesh to a destination, steering around other agents. The
// agent drives its transform unless told not to (updatePosition / updateRotation); moving the
// transform from outside warps the agent there. A disabled agent neither moves nor re-plans,
// and forgets its path. Short of a destination it cannot reach it waits as near as it gets and
// walks on when a way opens (an obstacle moved).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

template <typename T>
class TypeBuilder;

class NavMeshAgent final : public Behaviour {
public:
    float speed = 3.5f;
    float acceleration = 8.f;
    float angularSpeed = 120.f;  // degrees per second, for updateRotation
    float stoppingDistance = 0.f;
    float radius = 0.5f;
    float height = 2.f;
    float baseOffset = 0.f;  // the transform sits this far above the mesh
    bool updatePosition = true;
    bool updateRotation = true;
    bool isStopped = false;  // keeps the path but stands still

    // False when the destination is off the mesh or the agent is not on one.
    bool SetDestination(const Vec3& target);
    // Places the agent at once (on the mesh); a path it had is taken up again from there.
    bool Warp(const Vec3& position);
    void ResetPath();

    Vec3 destination() const { return destination_; }  // as placed on the mesh
    bool hasPath() const;
    bool pathPending() const;
    // Along the path; 0 without one.
    float remainingDistance() const;
    Vec3 velocity() const;
    // Where the simulation has the agent (differs from the transform with updatePosition off).
    Vec3 nextPosition() const;
    bool isOnNavMesh() const { return id_ >= 0; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<NavMeshAgent>& t);

private:
    friend class NavMesh;
    void Join();  // into the crowd at the transform's place (when the mesh exists)
    void Leave();
    void Tick(float dt);
    void PushParams();

    int id_ = -1;
    bool hasDestination_ = false;
    bool arrived_ = false;
    Vec3 destination_{0, 0, 0};
    uint64_t writtenChange_ = ~0ull;
    float pushedSpeed_ = -1, pushedAcceleration_ = -1, pushedRadius_ = -1, pushedHeight_ = -1;
};

}  // namespace eng
