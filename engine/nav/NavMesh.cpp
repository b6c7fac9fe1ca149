/*
 * Gathers triangles from the scene's solid colliders, has the back end build a walkable mesh from
 * them and steps the agents over it. Each agent holds an id into the back end, which is set to -1
 * wherever the back end's agents are dropped. A fixed step compares the obstacle boxes with the
 * last cut, hands over agent parameters, runs the simulation and lets the agents read the result.
 * Path and agent calls go through backend(), which first makes any cut still owed.
 */
#include "engine/nav/NavMesh.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShapes.h"

namespace eng {
namespace {

// Obstacles are cut out again no more often than this once they stand still, and no more
// often than the second while they keep moving: a door's swing costs two cuts, not one a step.
constexpr float kCarveInterval = 0.2f;
constexpr float kMovingCarveInterval = 0.5f;

// The dot of two unit quaternions is the cosine of half the angle between them, so this bound lets
// about 0.16 degrees pass as unmoved. Its absolute value is taken because q and -q are the same
// rotation.
bool SameBox(const NavObstacleBox& a, const NavObstacleBox& b) {
    constexpr float kMoved = 1e-3f;
    return glm::all(glm::lessThan(glm::abs(a.center - b.center), Vec3(kMoved))) &&
           glm::all(glm::lessThan(glm::abs(a.halfExtents - b.halfExtents), Vec3(kMoved))) &&
           std::abs(glm::dot(a.rotation, b.rotation)) > 1.f - 1e-6f;
}

}  // namespace

NavMesh::NavMesh() : backend_(MakeRecastNavBackend()) {}
NavMesh::~NavMesh() {
    for (NavMeshAgent* a : agents_) a->id_ = -1;
}

NavMesh& NavMesh::Get() {
    Engine& e = Engine::Get();
    if (auto* n = e.GetSubsystem<NavMesh>()) return *n;
    return *e.AddSubsystem<NavMesh>();
}

NavMesh* NavMesh::TryGet() {
    Engine* e = Engine::TryGet();
    return e ? e->GetSubsystem<NavMesh>() : nullptr;
}

bool NavMesh::IsBuilt() const { return backend_->HasMesh(); }

void NavMesh::Clear() {
    for (NavMeshAgent* a : agents_) a->id_ = -1;
    backend_->Clear();
    cutPending_ = false;
}

// The old back end is cleared while it is still held, since the agents' ids belong to it; the next
// EnsureBuilt may then build with the new one.
void NavMesh::SetBackend(std::unique_ptr<INavBackend> backend) {
    Clear();
    backend_ = std::move(backend);
    triedBuild_ = false;
}

bool NavMesh::Build() {
    triedBuild_ = true;
    Engine& e = Engine::Get();
    NavBuildSettings s = settings;
    int ignored = ignoredLayers;
    // A surface in the scene overrides the fields copied here; minRegionSize and maxAgents still
    // come from `settings`.
    if (const NavMeshSurface* surface = e.FindObjectOfType<NavMeshSurface>()) {
        s.agentRadius = surface->agentRadius;
        s.agentHeight = surface->agentHeight;
        s.agentMaxClimb = surface->agentMaxClimb;
        s.agentMaxSlope = surface->agentMaxSlope;
        s.cellSize = surface->cellSize;
        s.cellHeight = surface->cellHeight;
        ignored = surface->ignoredLayers;
    }
    NavGeometry g;
    std::vector<Vec3> tris;
    for (Collider* c : e.FindObjectsOfType<Collider>()) {
        if (!c->enabled() || c->isTrigger || c->attachedRigidbody()) continue;
        if (c->GetComponent<NavMeshObstacle>()) continue;  // it moves; its obstacle blocks for it
        if ((1u << unsigned(c->gameObject().layer())) & unsigned(ignored)) continue;
        tris.clear();
        if (!AppendWorldTriangles(*c, tris)) continue;  // round shapes are props, not floors
        for (const Vec3& v : tris) {
            // Corners aren't shared: the index is the vertex count before the push, so two
            // triangles give indices 0 to 5.
            g.triangles.push_back(int(g.vertices.size()));
            g.vertices.push_back(v);
        }
    }
    for (const NavMeshObstacle* o : obstacles_)
        if (o->isActiveAndEnabled()) g.obstacles.push_back(o->WorldBox());
    for (NavMeshAgent* a : agents_) a->id_ = -1;  // the back end drops its agents on a build
    std::string error;
    if (!backend_->Build(g, s, error)) {
        const std::string& scene = e.activeScene().name();
        Log::Errorf("Navigation mesh for scene '{}' couldn't be built: {}", scene.empty() ? "(unnamed)" : scene, error);
        return false;
    }
    // The build has already cut these boxes, so they become the cut to compare with. The pending
    // flag is dropped before the joins, which reach the back end through backend() and would cut
    // again.
    carved_ = std::move(g.obstacles);
    cutPending_ = false;
    uncutFor_ = 0;
    if (!carved_.empty()) sinceCarve_ = 0;
    for (NavMeshAgent* a : agents_) a->Join();
    return true;
}

void NavMesh::UpdateObstacles(float dt) {
    sinceCarve_ += dt;
    std::vector<NavObstacleBox>& boxes = boxes_;  // kept: asked every fixed step
    boxes.clear();
    for (const NavMeshObstacle* o : obstacles_)
        if (o->isActiveAndEnabled()) boxes.push_back(o->WorldBox());
    auto same = [](const std::vector<NavObstacleBox>& a, const std::vector<NavObstacleBox>& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameBox);
    };
    const bool still = same(boxes, lastBoxes_);
    lastBoxes_ = boxes;
    // A box that returns to its cut place before a cut falls due costs nothing and restarts the
    // moving wait.
    if (same(boxes, carved_)) {
        uncutFor_ = 0;
        return;
    }
    uncutFor_ += dt;
    // With steps of 0.02 s, a door in motion is cut after about 25 steps of differing from the
    // last cut. One that jumps once is not still on the first step, matches lastBoxes_ on the
    // second and is cut then, if 0.2 s have passed since the last cut.
    if (still ? sinceCarve_ < kCarveInterval : uncutFor_ < kMovingCarveInterval) return;
    carved_ = boxes;
    cutPending_ = true;
    sinceCarve_ = 0;
    uncutFor_ = 0;
}

void NavMesh::CutPending() const {
    if (!cutPending_) return;
    cutPending_ = false;
    backend_->SetObstacles(carved_);
}

bool NavMesh::EnsureBuilt() {
    if (IsBuilt()) return true;
    if (triedBuild_) return false;
    return Build();
}

bool NavMesh::SamplePosition(const Vec3& source, NavMeshHit& hit, float maxDistance) {
    NavMesh& n = Get();
    hit = NavMeshHit{};
    if (!n.EnsureBuilt()) return false;
    Vec3 on;
    if (!n.backend().SamplePosition(source, maxDistance, on)) return false;
    hit.position = on;
    hit.distance = glm::distance(source, on);
    hit.hit = true;
    return true;
}

bool NavMesh::CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path) {
    NavMesh& n = Get();
    path = NavMeshPath{};
    if (!n.EnsureBuilt()) return false;
    bool complete = false;
    if (!n.backend().CalculatePath(from, to, path.corners, complete)) return false;
    path.status = complete ? NavMeshPathStatus::Complete : NavMeshPathStatus::Partial;
    return true;
}

void NavMesh::DrawPolygons(IDebugLineSink& sink) const {
    CutPending();
    backend_->DrawPolygons(sink);
}

void NavMesh::Register(NavMeshAgent* agent) {
    if (std::find(agents_.begin(), agents_.end(), agent) == agents_.end()) agents_.push_back(agent);
}

void NavMesh::Unregister(NavMeshAgent* agent) { std::erase(agents_, agent); }

void NavMesh::Register(NavMeshObstacle* obstacle) {
    if (std::find(obstacles_.begin(), obstacles_.end(), obstacle) == obstacles_.end()) obstacles_.push_back(obstacle);
}

void NavMesh::Unregister(NavMeshObstacle* obstacle) { std::erase(obstacles_, obstacle); }

void NavMesh::FixedStep(float dt) {
    if (!IsBuilt()) return;
    UpdateObstacles(dt);
    if (agents_.empty()) return;
    // A copy, because enabling or disabling an agent during these loops changes agents_ and would
    // invalidate the iteration.
    const std::vector<NavMeshAgent*> agents = agents_;
    // Parameters go in before the simulation so that a changed speed or a warp counts in this
    // step; Tick comes after it to read the new positions.
    for (NavMeshAgent* a : agents) a->PushParams();
    backend().Update(dt);
    for (NavMeshAgent* a : agents) a->Tick(dt);
}

void NavMesh::SceneLoaded(Scene&) {
    // A failed try in an earlier scene must not stop EnsureBuilt in this one.
    triedBuild_ = false;
    Engine& e = Engine::Get();
    if (e.FindObjectOfType<NavMeshSurface>() || e.FindObjectOfType<NavMeshAgent>()) Build();
}

void NavMesh::SceneUnloading(Scene&) {
    Clear();
    triedBuild_ = false;
}

}  // namespace eng
