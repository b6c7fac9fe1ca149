#pragma once
// What navigation needs from a path-finding library, so that the nav mesh subsystem and the
// agents do not depend on one (Recast/Detour today; another could serve the same calls).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class IDebugLineSink;

struct NavBuildSettings {
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.4f;  // highest step an agent walks up
    float agentMaxSlope = 45.f;  // degrees
    float cellSize = 0.2f;       // horizontal voxel size; smaller is finer and slower
    float cellHeight = 0.1f;
    float minRegionSize = 2.f;  // islands smaller than this (metres across) are dropped
    int maxAgents = 64;
};

// World-space triangles to walk on (three vertex indices each).
// A box cut out of the mesh (world space): agents keep their radius away from its footprint.
struct NavObstacleBox {
    Vec3 center{0, 0, 0};
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};
    Quat rotation{1, 0, 0, 0};
};

struct NavGeometry {
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
    // Cut out from the start, so a level's closed doors cost no second making of their tiles.
    std::vector<NavObstacleBox> obstacles;
};

struct NavAgentParams {
    float radius = 0.5f;
    float height = 2.f;
    float speed = 3.5f;
    float acceleration = 8.f;
};

struct NavAgentState {
    bool valid = false;
    Vec3 position{0, 0, 0};
    Vec3 velocity{0, 0, 0};
    bool pathPending = false;
    bool hasPath = false;
    bool partial = false;         // the path ends short of the destination
    float remainingDistance = 0;  // along the path to its end
};

class INavBackend {
public:
    virtual ~INavBackend() = default;
    // Replaces any earlier mesh and drops every agent. On failure, error says why.
    virtual bool Build(const NavGeometry& geometry, const NavBuildSettings& settings, std::string& error) = 0;
    virtual bool HasMesh() const = 0;
    virtual void Clear() = 0;
    virtual bool SamplePosition(const Vec3& point, float maxDistance, Vec3& onMesh) const = 0;
    // Corners from start to end; `complete` is false when the end cannot be reached and the
    // path stops at the nearest reachable point.
    virtual bool CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners, bool& complete) const = 0;
    // Replaces the boxes cut out of the mesh (none after a Build). Agents re-plan over what is left.
    virtual void SetObstacles(const std::vector<NavObstacleBox>& boxes) = 0;

    // Agents; ids are never negative, -1 means none.
    virtual int AddAgent(const Vec3& position, const NavAgentParams& params) = 0;
    virtual void RemoveAgent(int id) = 0;
    virtual void SetAgentParams(int id, const NavAgentParams& params) = 0;
    // `onMesh` gets the target as placed on the mesh.
    virtual bool SetAgentTarget(int id, const Vec3& target, Vec3& onMesh) = 0;
    virtual void ResetAgentTarget(int id) = 0;
    virtual NavAgentState AgentState(int id) const = 0;
    virtual void Update(float dt) = 0;

    virtual void DrawPolygons(IDebugLineSink& sink) const = 0;
};

std::unique_ptr<INavBackend> MakeRecastNavBackend();

}  // namespace eng
