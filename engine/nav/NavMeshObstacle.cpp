/*
 * Registers its object as an obstacle with the nav mesh while enabled and answers with its world
 * box, cached against the transform's change count and the two fields.
 */
#include "engine/nav/NavMeshObstacle.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/nav/NavMesh.h"

namespace eng {

NavObstacleBox NavMeshObstacle::WorldBox() const {
    const Transform& t = transform();
    const uint64_t change = t.changeCount();
    if (boxKnown_ && change == boxChange_ && center == boxCenter_ && size == boxSize_) return box_;
    box_.center = t.TransformPoint(center);
    // The sign is dropped so that a mirrored scale cannot give negative half extents: size 2 at
    // scale -3 gives 3.
    box_.halfExtents = glm::abs(size * t.lossyScale()) * 0.5f;
    box_.rotation = t.rotation();
    boxChange_ = change;
    boxCenter_ = center;
    boxSize_ = size;
    boxKnown_ = true;
    return box_;
}

void NavMeshObstacle::OnEnable() { NavMesh::Get().Register(this); }

void NavMeshObstacle::OnDisable() {
    // TryGet may find no nav mesh, and then there is nothing to leave.
    if (NavMesh* n = NavMesh::TryGet()) n->Unregister(this);
}

void NavMeshObstacle::OnDestroy() { OnDisable(); }

void NavMeshObstacle::Describe(TypeBuilder<NavMeshObstacle>& t) {
    t.Field("center", &NavMeshObstacle::center).Field("size", &NavMeshObstacle::size);
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::NavMeshObstacle)
