/*
 * Fetches the nav mesh subsystem when the component is enabled and lists the build settings for
 * the type registry; it only holds those values, and nothing here starts a build.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/data/TypeRegistry.h"
#include "engine/nav/NavMesh.h"

namespace eng {

void NavMeshSurface::OnEnable() { NavMesh::Get(); }

void NavMeshSurface::Describe(TypeBuilder<NavMeshSurface>& t) {
    t.Field("agentRadius", &NavMeshSurface::agentRadius)
        .Field("agentHeight", &NavMeshSurface::agentHeight)
        .Field("agentMaxClimb", &NavMeshSurface::agentMaxClimb)
        .Field("agentMaxSlope", &NavMeshSurface::agentMaxSlope)
        .Field("cellSize", &NavMeshSurface::cellSize)
        .Field("cellHeight", &NavMeshSurface::cellHeight)
        .Field("ignoredLayers", &NavMeshSurface::ignoredLayers);
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::NavMeshSurface)
