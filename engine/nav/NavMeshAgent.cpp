/*
 * Mirrors one object into the crowd held by the nav mesh back end and copies the simulated result
 * back onto its transform. In a fixed step NavMesh calls PushParams before the simulation and Tick
 * after it. id_ is the agent's handle there and is -1 while it has none; the destination is
 * remembered here, so a re-join after a build or a warp can ask for it again. The transform's
 * change count, noted after the agent's own writes, tells outside moves from its own.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/nav/NavMesh.h"

namespace eng {
namespace {

// Closer than this to the end of its path an agent with no stopping distance has arrived.
constexpr float kArrived = 0.05f;

}  // namespace

void NavMeshAgent::OnEnable() {
    NavMesh& n = NavMesh::Get();
    n.Register(this);
    Join();
}

// OnDestroy runs this too, so a second run must do nothing: Leave skips an id of -1 and Unregister
// erases nothing when the agent is gone from the list.
void NavMeshAgent::OnDisable() {
    Leave();
    if (NavMesh* n = NavMesh::TryGet()) n->Unregister(this);
    hasDestination_ = false;
    arrived_ = false;
}

void NavMeshAgent::OnDestroy() { OnDisable(); }

void NavMeshAgent::Join() {
    NavMesh* n = NavMesh::TryGet();
    if (!n || !n->IsBuilt() || !isActiveAndEnabled()) return;
    // A re-join drops the old crowd entry first, or the object would be simulated twice.
    if (id_ >= 0) n->backend().RemoveAgent(id_);
    NavAgentParams p{radius, height, isStopped ? 0.f : speed, acceleration};
    id_ = n->backend().AddAgent(transform().position() - Vec3(0, baseOffset, 0), p);
    // The speed as sent, 0 while stopped, so that clearing isStopped shows up as a difference in
    // PushParams.
    pushedSpeed_ = p.speed;
    pushedAcceleration_ = acceleration;
    pushedRadius_ = radius;
    pushedHeight_ = height;
    writtenChange_ = transform().changeCount();
    Vec3 onMesh;
    if (id_ >= 0 && hasDestination_ && !arrived_) n->backend().SetAgentTarget(id_, destination_, onMesh);
}

void NavMeshAgent::Leave() {
    NavMesh* n = NavMesh::TryGet();
    if (n && id_ >= 0) n->backend().RemoveAgent(id_);
    id_ = -1;
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
    if (!isActiveAndEnabled()) return false;
    NavMesh& n = NavMesh::Get();
    if (!n.EnsureBuilt()) return false;
    // A build just made joins registered agents itself, so Join is needed only if the id is still
    // missing.
    if (id_ < 0) Join();
    Vec3 onMesh;
    if (id_ < 0 || !n.backend().SetAgentTarget(id_, target, onMesh)) return false;
    destination_ = onMesh;
    hasDestination_ = true;
    arrived_ = false;
    return true;
}

bool NavMeshAgent::Warp(const Vec3& position) {
    transform().SetPosition(position);
    NavMesh* n = NavMesh::TryGet();
    if (!n || !n->IsBuilt() || !isActiveAndEnabled()) return false;
    Join();  // re-joins at the new place and asks again for the destination it had
    if (id_ < 0) return false;
    const NavAgentState s = n->backend().AgentState(id_);
    if (updatePosition) {
        transform().SetPosition(s.position + Vec3(0, baseOffset, 0));
        // Without this the next PushParams would take the snap onto the mesh for an outside move
        // and warp again.
        writtenChange_ = transform().changeCount();
    }
    return true;
}

void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    arrived_ = false;
    if (NavMesh* n = NavMesh::TryGet(); n && id_ >= 0) n->backend().ResetAgentTarget(id_);
}

namespace {
NavAgentState StateOf(int id) {
    NavMesh* n = NavMesh::TryGet();
    return n && id >= 0 ? n->backend().AgentState(id) : NavAgentState{};
}
}  // namespace

// Tick drops the back end's target on arrival, so arrived_ has to answer for the path from then
// on.
bool NavMeshAgent::hasPath() const { return hasDestination_ && (arrived_ || StateOf(id_).hasPath); }

bool NavMeshAgent::pathPending() const { return hasDestination_ && StateOf(id_).pathPending; }

float NavMeshAgent::remainingDistance() const {
    if (!hasDestination_ || id_ < 0) return 0;
    const NavAgentState s = StateOf(id_);
    // There is no path to measure along, so the straight line to the destination stands in.
    if (arrived_ || !s.hasPath) return glm::distance(s.position, destination_);
    return s.remainingDistance;
}

Vec3 NavMeshAgent::velocity() const { return StateOf(id_).velocity; }

Vec3 NavMeshAgent::nextPosition() const {
    const NavAgentState s = StateOf(id_);
    return s.valid ? s.position + Vec3(0, baseOffset, 0) : transform().position();
}

void NavMeshAgent::PushParams() {
    if (id_ < 0) return;
    // Moved by code since we last placed it: that is a warp.
    if (updatePosition && transform().changeCount() != writtenChange_) Warp(transform().position());
    const float wantSpeed = isStopped ? 0.f : speed;
    // Exact comparison works, as these are copies of the same fields; after a warp, Join has just
    // refreshed them and nothing is sent.
    if (wantSpeed == pushedSpeed_ && acceleration == pushedAcceleration_ && radius == pushedRadius_ &&
        height == pushedHeight_)
        return;
    NavMesh::Get().backend().SetAgentParams(id_, {radius, height, wantSpeed, acceleration});
    pushedSpeed_ = wantSpeed;
    pushedAcceleration_ = acceleration;
    pushedRadius_ = radius;
    pushedHeight_ = height;
}

void NavMeshAgent::Tick(float dt) {
    if (id_ < 0) return;
    NavMesh& n = NavMesh::Get();
    const NavAgentState s = n.backend().AgentState(id_);
    if (!s.valid) return;
    // The end of a partial path is not the destination: the agent waits there, still heading for
    // it, and walks on when a way opens.
    if (hasDestination_ && !arrived_ && !s.pathPending && s.hasPath && !s.partial &&
        s.remainingDistance <= std::max(stoppingDistance, kArrived)) {
        arrived_ = true;
        n.backend().ResetAgentTarget(id_);  // brakes from here at its acceleration
    }
    Transform& t = transform();
    if (updatePosition) t.SetPosition(s.position + Vec3(0, baseOffset, 0));
    if (updateRotation) {
        const Vec3 v(s.velocity.x, 0, s.velocity.z);
        if (glm::length(v) > 0.1f) {
            // Yaw 0 faces +Z, so a velocity along +X gives 90. At 120 degrees per second and a
            // 0.02 s step the turn is held to 2.4 degrees, so a quarter turn takes 38 steps.
            const float want = glm::degrees(std::atan2(v.x, v.z));
            const float have = t.eulerAngles().y;
            const float step = angularSpeed * dt;
            const float turn = std::clamp(math::DeltaAngle(have, want), -step, step);
            t.SetRotation(math::FromEulerDegrees(Vec3(0, have + turn, 0)));
        }
    }
    // Taken after both writes, so the agent's own move and turn don't read as a warp.
    writtenChange_ = t.changeCount();
}

void NavMeshAgent::Describe(TypeBuilder<NavMeshAgent>& t) {
    t.Field("speed", &NavMeshAgent::speed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("baseOffset", &NavMeshAgent::baseOffset)
        .Field("updatePosition", &NavMeshAgent::updatePosition)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Field("isStopped", &NavMeshAgent::isStopped);
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::NavMeshAgent)
