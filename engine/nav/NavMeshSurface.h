#pragma once
// Marks a scene as one with navigation and carries its build settings. The nav mesh is built
// from the whole scene's static colliders when the scene loads; one surface per scene.
#include "engine/core/Component.h"

namespace eng {

template <typename T>
class TypeBuilder;

class NavMeshSurface final : public Behaviour {
public:
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.f;
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    int ignoredLayers = 0;

    void OnEnable() override;  // makes sure the nav mesh subsystem is there to hear the scene load

    static void Describe(TypeBuilder<NavMeshSurface>& t);
};

}  // namespace eng
