#pragma once
// A box on its object that agents cannot cross while it is enabled: the nav mesh is cut around
// it (grown by the agents' radius) and follows it when it moves, a short moment behind. Agents
// re-plan around it; one with no way left stops as near as it can get. Colliders on the same
// object are left out of the mesh build, since the obstacle blocks for them.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavBackend.h"

namespace eng {

template <typename T>
class TypeBuilder;

class NavMeshObstacle final : public Behaviour {
public:
    Vec3 center{0, 0, 0};  // in the object's local space
    Vec3 size{1, 1, 1};

    // The box as it stands in the world.
    NavObstacleBox WorldBox() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<NavMeshObstacle>& t);

private:
    // The nav mesh asks every fixed step and most obstacles stand still: the box is worked out
    // again only when the transform (or a parent) or the fields changed.
    mutable NavObstacleBox box_{};
    mutable uint64_t boxChange_ = 0;
    mutable Vec3 boxCenter_{0, 0, 0}, boxSize_{0, 0, 0};
    mutable bool boxKnown_ = false;
};

}  // namespace eng
