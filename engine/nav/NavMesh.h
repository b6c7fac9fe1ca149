#pragma once
// The scene's navigation mesh and its agents, as an engine subsystem (NavMesh::Get()). The
// mesh is built from the static, solid colliders of the scene (boxes and mesh primitives
// without a rigid body, on layers not in ignoredLayers) when a scene that asks for navigation
// loads (it holds a NavMeshSurface or a NavMeshAgent), on the first SetDestination, or when
// Build() is called. A level whose mesh cannot be built says so in one error line. Enabled
// NavMeshObstacles are cut out of the built mesh and cut again as they move.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/nav/NavBackend.h"

namespace eng {

class NavMeshAgent;
class NavMeshObstacle;
class IDebugLineSink;

struct NavMeshHit {
    Vec3 position{0, 0, 0};
    float distance = 0;
    bool hit = false;
};

enum class NavMeshPathStatus { Complete, Partial, Invalid };

struct NavMeshPath {
    std::vector<Vec3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
};

class NavMesh final : public Subsystem {
public:
    NavMesh();
    ~NavMesh() override;
    static NavMesh& Get();
    static NavMesh* TryGet();

    NavBuildSettings settings;
    int ignoredLayers = 0;  // bit per layer whose colliders are not walked on

    // Builds from the active scene's colliders. False (with the error logged) when nothing
    // walkable comes out.
    bool Build();
    bool IsBuilt() const;
    void Clear();
    // Another path-finding library behind the same calls; drops the current mesh.
    void SetBackend(std::unique_ptr<INavBackend> backend);
    // Cuts still owed to moved obstacles are made first.
    INavBackend& backend() {
        CutPending();
        return *backend_;
    }

    static bool SamplePosition(const Vec3& source, NavMeshHit& hit, float maxDistance);
    static bool CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path);

    // Polygon outlines of the mesh, for the developer overlay.
    void DrawPolygons(IDebugLineSink& sink) const;

    void FixedStep(float dt) override;
    void SceneLoaded(Scene& scene) override;
    void SceneUnloading(Scene& scene) override;
    int Order() const override { return 10; }  // after physics

    // For agents.
    void Register(NavMeshAgent* agent);
    void Unregister(NavMeshAgent* agent);
    void Register(NavMeshObstacle* obstacle);
    void Unregister(NavMeshObstacle* obstacle);
    // A lazy build for the first SetDestination; tried once per scene.
    bool EnsureBuilt();

private:
    // Notes the obstacles to cut out again when one moved, came or went (at most once per
    // interval). The cut is made when the mesh is next read: a level that nobody walks by
    // path (no agents, no queries) pays nothing for its doors, and a door swinging between
    // two reads is cut once, as it stood at its last due time.
    void UpdateObstacles(float dt);
    void CutPending() const;

    std::unique_ptr<INavBackend> backend_;
    std::vector<NavMeshAgent*> agents_;
    std::vector<NavMeshObstacle*> obstacles_;
    std::vector<NavObstacleBox> carved_;  // as last cut out, or to be cut at the next read
    mutable bool cutPending_ = false;
    std::vector<NavObstacleBox> boxes_;      // as they stand now
    std::vector<NavObstacleBox> lastBoxes_;  // as they stood at the step before
    float sinceCarve_ = 0;
    float uncutFor_ = 0;  // how long the boxes have differed from the cut
    bool triedBuild_ = false;
};

}  // namespace eng
