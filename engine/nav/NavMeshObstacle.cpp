#include "engine/nav/NavMeshObstacle.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/nav/NavMesh.h"

namespace eng {

NavObstacleBox NavMeshObstacle::WorldBox() const {
    const Transform& t = transform();
    NavObstacleBox b;
    b.center = t.TransformPoint(center);
    b.halfExtents = glm::abs(size * t.lossyScale()) * 0.5f;
    b.rotation = t.rotation();
    return b;
}

void NavMeshObstacle::OnEnable() { NavMesh::Get().Register(this); }

void NavMeshObstacle::OnDisable() {
    if (NavMesh* n = NavMesh::TryGet()) n->Unregister(this);
}

void NavMeshObstacle::OnDestroy() { OnDisable(); }

void NavMeshObstacle::Describe(TypeBuilder<NavMeshObstacle>& t) {
    t.Field("center", &NavMeshObstacle::center).Field("size", &NavMeshObstacle::size);
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::NavMeshObstacle)
