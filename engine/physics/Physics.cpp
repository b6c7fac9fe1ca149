/*
 * Turns ray, cast and overlap requests into Bullet queries, and passes stepping, gravity and
 * registration on to the PhysicsWorld it owns. A query packs its layer mask, trigger choice and
 * optional callback into a filter, then runs through a shared helper that hands Bullet a result
 * callback. That callback screens twice: whole collision objects before the exact test, then the
 * single collider that was hit, since one body can hold several. Queries do not sync first, so
 * colliders moved since the last step are found at their old place until SyncTransforms runs. The
 * static entry points reach the world through a cached engine and physics pair.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/DebugDraw.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace eng {
namespace {

// Rays and casts without a stated length stop here; no level is larger.
constexpr float kLongest = 10000.f;

// Decides what a query sees, at two levels: AcceptObject is the coarse test on a whole Bullet
// object, Accept the final word on one collider. The result callbacks must still call Accept on
// the leaf, because AcceptObject lets a body through without looking at its members.
struct QueryFilter {
    int layerMask = ~0;
    QueryTriggers triggers = QueryTriggers::Ignore;
    // Borrowed from the caller and must outlive the query. Null and an empty function both mean no
    // extra filtering.
    const ColliderFilter* filter = nullptr;

    bool Accept(const ColliderState& s) const {
        if (s.isTrigger && triggers == QueryTriggers::Ignore) return false;
        const int layer = s.collider->gameObject().layer();
        // Layer 3 tests bit 8 of the mask. The shift is unsigned so that layer 31 works too;
        // layers have to stay within 0 to 31.
        if (!((1u << unsigned(layer)) & unsigned(layerMask))) return false;
        // The empty check matters because the public default argument is an empty function, and
        // calling one throws.
        return !(filter && *filter && !(*filter)(*s.collider));
    }
    bool AcceptObject(const btCollisionObject* o) const {
        if (const ColliderState* s = PhysicsWorld::StandaloneOf(o)) return Accept(*s);
        // Members of a body may differ in layer and trigger flag, so a body is turned away here
        // only when it has none; the choice between members waits for the hit itself.
        if (const RigidbodyState* b = PhysicsWorld::BodyOf(o)) return !b->members.empty();
        return false;  // query shapes
    }
};

RaycastHit MakeHit(const ColliderState& s, const Vec3& point, const Vec3& normal, float distance) {
    RaycastHit h;
    h.point = point;
    // Normalizing a zero vector would give NaN, so a hit without a usable normal reports straight
    // up.
    h.normal = glm::length(normal) > 0 ? glm::normalize(normal) : Vec3(0, 1, 0);
    h.distance = distance;
    h.collider = s.collider;
    h.rigidbody = s.attachedTo;
    h.transform = &s.collider->transform();
    return h;
}

// Collects ray hits in one of two modes. Nearest mode keeps one hit and shortens the ray to it;
// `all` mode leaves the ray at full length so that hits further on are still reported. `from` and
// `to` must be the same points given to rayTest, as positions and distances are worked out from
// them.
struct RayQuery : btCollisionWorld::RayResultCallback {
    QueryFilter f;
    bool all = false;
    Vec3 from{0}, to{0};
    std::vector<RaycastHit> hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return f.AcceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound shape Bullet passes the child's index in m_triangleIndex; -1 stands for a
        // hit with no child information.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderState* leaf = PhysicsWorld::LeafOf(r.m_collisionObject, child);
        // Returning the unchanged fraction keeps a rejected collider from shortening the ray, so
        // whatever lies behind it can still be hit.
        if (!leaf || !f.Accept(*leaf)) return m_closestHitFraction;
        // A local normal needs the object's rotation only, not its position, hence the basis
        // alone.
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A fraction of the whole ray: 0.25 on a ray 40 long puts the hit 10 from the origin.
        const float t = r.m_hitFraction;
        RaycastHit h = MakeHit(*leaf, from + (to - from) * t, ToVec(n), t * glm::length(to - from));
        m_collisionObject = r.m_collisionObject;
        if (all) {
            hits.push_back(h);
            return m_closestHitFraction;
        }
        hits.assign(1, h);
        // Bullet drops anything beyond this fraction, which is why replacing the stored hit is
        // enough to end up with the nearest.
        m_closestHitFraction = t;
        return t;
    }
};

// Well above the exact tests' rounding (a cast counts a pass within a millimetre as a hit),
// well below the broadphase's margin.
constexpr btScalar kBoxSlack = 0.005f;

// Whether a collision object's own box meets [min, max]: the broadphase's boxes are grown by a
// margin, so it offers shapes that the exact test would find apart.
bool OwnBoxMeets(const btCollisionObject& o, const btVector3& min, const btVector3& max) {
    btVector3 mn, mx;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), mn, mx);
    return TestAabbAgainstAabb2(min, max, mn, mx);
}

// Keeps the nearest hit of a swept convex shape. The box must be filled in before the sweep
// starts, since needsCollision reads it and btVector3 does not initialise itself.
struct CastQuery : btCollisionWorld::ConvexResultCallback {
    QueryFilter f;
    float length = 0;
    const btCollisionObject* self = nullptr;
    btVector3 min, max;  // the box the cast shape sweeps through, widened by the slack
    bool found = false;
    RaycastHit hit;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != self && f.AcceptObject(o) && OwnBoxMeets(*o, min, max);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderState* leaf = PhysicsWorld::LeafOf(r.m_hitCollisionObject, child);
        if (!leaf || !f.Accept(*leaf)) return m_closestHitFraction;
        // Bullet reports a cast that starts inside a shape as a hit at 0; we leave such
        // shapes out, so a camera's check sphere starting in the player's head sees past it.
        if (r.m_hitFraction <= 0) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Despite its name, m_hitPointLocal holds a world-space point for convex sweeps. The
        // distance is how far the shape travels, not how far away the point is: a sphere of radius
        // 0.5 cast 10 units at a wall 3 away stops at fraction 0.25, so 2.5.
        hit = MakeHit(*leaf, ToVec(r.m_hitPointLocal), ToVec(n), r.m_hitFraction * length);
        found = true;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

// Boils Bullet's contact points down to one Penetration per collider, the deepest one. The map is
// sorted by address, which can differ between runs, so `order` records the sequence in which
// colliders were first reported.
struct OverlapQuery : btCollisionWorld::ContactResultCallback {
    QueryFilter f;
    const btCollisionObject* self = nullptr;
    btVector3 min, max;  // the probe's own box, widened by the slack
    std::map<Collider*, Penetration> found;
    std::vector<Collider*> order;

    // Only a true overlap counts, which two shapes with their own boxes apart cannot have (such
    // as the floor under a character standing a skin above it).
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return f.AcceptObject(o) && OwnBoxMeets(*o, min, max);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Negative distance means overlap; shapes that merely touch, at exactly 0, are left out.
        if (cp.getDistance() >= 0) return 0;
        // Bullet may pass the probe as either object, and both the collider looked up and the sign
        // of the normal depend on which.
        const bool selfFirst = w0->getCollisionObject() == self;
        const btCollisionObjectWrapper* other = selfFirst ? w1 : w0;
        // The wrapper holds the child shape that was touched, so its user pointer leads straight
        // to the collider and no child index is needed.
        const auto* leaf = static_cast<const ColliderState*>(other->getCollisionShape()->getUserPointer());
        if (!leaf || !f.Accept(*leaf)) return 0;
        // Bullet's normal points from the second object to the first.
        const Vec3 out = ToVec(selfFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);
        const float depth = -cp.getDistance();
        auto [it, fresh] = found.try_emplace(leaf->collider);
        if (fresh) order.push_back(leaf->collider);
        // Contacts at -0.02, -0.05 and -0.01 with one collider leave a depth of 0.05. Direction
        // and depth are replaced together, so they describe the same contact, and the direction
        // moves the probe out.
        if (fresh || depth > it->second.distance) it->second = {leaf->collider, out, depth};
        return 0;
    }
};

// A capsule from its two end centres: Bullet's capsules run along Y.
btCapsuleShape MakeCapsule(const Vec3& p1, const Vec3& p2, float radius, btTransform& pose, const Quat* rotation) {
    const Vec3 axis = p2 - p1;
    const float len = glm::length(axis);
    // A rotation from the caller is used as given, so its Y axis must already run along p2 - p1.
    // Without one, the shortest turn from Y is used, and ends that coincide keep the identity
    // because there is no axis to follow.
    Quat q = rotation ? *rotation : Quat(1, 0, 0, 0);
    if (!rotation && len > 1e-6f) q = glm::rotation(Vec3(0, 1, 0), axis / len);
    pose = ToBt(0.5f * (p1 + p2), q);
    // Bullet's height is the distance between the end centres, without the caps: centres at y 0.5
    // and 1.5 with radius 0.5 give height 1 and a capsule 2 tall.
    return btCapsuleShape(std::max(radius, 1e-4f), len);
}

// Goes through Get, so a query made before physics exists adds the subsystem and runs against its
// new world.
PhysicsWorld& W() { return Physics::Get().world(); }

// Sweeps a shape in a straight line without turning it and reports the first accepted collider.
// `hit` is written only when the result is true.
bool Cast(const btConvexShape& shape, const btTransform& from, const Vec3& direction, float maxDistance,
          RaycastHit& hit, const QueryFilter& f) {
    const float len = glm::length(direction);
    // Written as a negated comparison so that a NaN distance is refused along with zero and
    // negative ones.
    if (len < 1e-9f || !(maxDistance > 0)) return false;
    const float dist = std::min(maxDistance, kLongest);
    // Only the heading counts: direction (0, 0, 5) with maxDistance 3 moves the shape 3 units, not
    // 15.
    const Vec3 d = direction / len;
    btTransform to = from;
    to.setOrigin(from.getOrigin() + ToBt(d * dist));
    CastQuery q;
    q.f = f;
    q.length = dist;
    // The shape only moves along a line, so it stays within its boxes at the two ends.
    btVector3 mn, mx;
    shape.getAabb(from, q.min, q.max);
    shape.getAabb(to, mn, mx);
    q.min.setMin(mn);
    q.max.setMax(mx);
    const btVector3 slack(kBoxSlack, kBoxSlack, kBoxSlack);
    q.min -= slack;
    q.max += slack;
    W().world.convexSweepTest(&shape, from, to, q);
    if (q.found) hit = q.hit;
    return q.found;
}

// Tests a shape in place with a temporary object that is not added to the world. The probe dies on
// return, so callers may use `found` and `order` from the result but not `self`.
OverlapQuery Overlap(btCollisionShape& shape, const btTransform& pose, const QueryFilter& f) {
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    probe.setUserIndex(kObjectQuery);
    OverlapQuery q;
    q.f = f;
    q.self = &probe;
    shape.getAabb(pose, q.min, q.max);
    q.min -= btVector3(kBoxSlack, kBoxSlack, kBoxSlack);
    q.max += btVector3(kBoxSlack, kBoxSlack, kBoxSlack);
    W().world.contactTest(&probe, q);
    return q;
}

}  // namespace

namespace {
// The last engine's physics, found once: every query and every motor step asks for it, and a
// look-up by type costs more than many a query's own work. Cleared when that physics goes.
Engine* g_lastEngine = nullptr;
// Set and cleared together with g_lastEngine; Get dereferences it without a check whenever the
// engine matches.
Physics* g_lastPhysics = nullptr;
}  // namespace

Physics::Physics() : world_(std::make_unique<PhysicsWorld>()) {}

// Drops the cache only if it refers to this instance, leaving another engine's entry alone.
// Without this, a later engine at the same address would match and be given a dangling pointer.
Physics::~Physics() {
    if (g_lastPhysics != this) return;
    g_lastEngine = nullptr;
    g_lastPhysics = nullptr;
}

Physics& Physics::Get() {
    Engine& e = Engine::Get();
    if (&e == g_lastEngine) return *g_lastPhysics;
    Physics* p = e.GetSubsystem<Physics>();
    if (!p) p = e.AddSubsystem<Physics>();
    g_lastEngine = &e;
    g_lastPhysics = p;
    return *p;
}

// Unlike Get, adds nothing and leaves the cache as it is; null when there is no engine or it has
// no physics yet.
Physics* Physics::TryGet() {
    Engine* e = Engine::TryGet();
    if (e && e == g_lastEngine) return g_lastPhysics;
    return e ? e->GetSubsystem<Physics>() : nullptr;
}

void Physics::FixedStep(float dt) { world_->Step(dt); }

Vec3 Physics::gravity() const { return ToVec(world_->world.getGravity()); }

void Physics::SetGravity(const Vec3& g) {
    world_->world.setGravity(ToBt(g));
    // Bullet's own world call skips sleeping bodies, so gravity is set again on each dynamic body
    // that uses it, and the body is woken. Otherwise a crate at rest would stay put after gravity
    // was reversed.
    for (auto& b : world_->bodies)
        if (b->gravity && b->Dynamic()) {
            b->body->setGravity(ToBt(g));
            b->body->activate(true);
        }
}

void Physics::SyncTransforms() { world_->Sync(); }

void Physics::AddCollider(Collider* c) { world_->AddCollider(c); }
void Physics::RemoveCollider(Collider* c) { world_->RemoveCollider(c); }
void Physics::AddBody(Rigidbody* rb) { world_->AddBody(rb); }
void Physics::RemoveBody(Rigidbody* rb) { world_->RemoveBody(rb); }

// ---------------------------------------------------------------- queries

namespace {
std::vector<RaycastHit> Ray(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                            QueryTriggers triggers, bool all) {
    const float len = glm::length(direction);
    if (len < 1e-9f || !(maxDistance > 0)) return {};
    RayQuery q;
    q.f.layerMask = layerMask;
    q.f.triggers = triggers;
    q.all = all;
    q.from = origin;
    // Infinity is cut to kLongest here; an infinite end point would spoil both the ray test and
    // the hit positions.
    q.to = origin + direction / len * std::min(maxDistance, kLongest);
    W().world.rayTest(ToBt(q.from), ToBt(q.to), q);
    // Bullet reports hits in no useful order, so `all` mode depends on this sort for nearest
    // first.
    std::sort(q.hits.begin(), q.hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return q.hits;
}
}  // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggers triggers) {
    auto hits = Ray(origin, direction, maxDistance, layerMask, triggers, false);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                      QueryTriggers triggers) {
    return !Ray(origin, direction, maxDistance, layerMask, triggers, false).empty();
}

// Hits are per collider, so a body made of several can appear more than once.
std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                                            QueryTriggers triggers) {
    return Ray(origin, direction, maxDistance, layerMask, triggers, true);
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggers triggers, const ColliderFilter& filter) {
    // A zero or negative radius becomes a tiny sphere instead of a degenerate shape.
    btSphereShape sphere(std::max(radius, 1e-4f));
    QueryFilter f{layerMask, triggers, &filter};
    return Cast(sphere, ToBt(origin, Quat(1, 0, 0, 0)), direction, maxDistance, hit, f);
}

bool Physics::CapsuleCast(const Vec3& point1, const Vec3& point2, float radius, const Vec3& direction, RaycastHit& hit,
                          float maxDistance, int layerMask, QueryTriggers triggers, const ColliderFilter& filter,
                          const Quat* rotation) {
    btTransform pose;
    btCapsuleShape capsule = MakeCapsule(point1, point2, radius, pose, rotation);
    QueryFilter f{layerMask, triggers, &filter};
    return Cast(capsule, pose, direction, maxDistance, hit, f);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, int layerMask, QueryTriggers triggers) {
    btSphereShape sphere(std::max(radius, 1e-4f));
    return Overlap(sphere, ToBt(center, Quat(1, 0, 0, 0)), QueryFilter{layerMask, triggers, nullptr}).order;
}

std::vector<Collider*> Physics::OverlapCapsule(const Vec3& point1, const Vec3& point2, float radius, int layerMask,
                                               QueryTriggers triggers) {
    btTransform pose;
    btCapsuleShape capsule = MakeCapsule(point1, point2, radius, pose, nullptr);
    return Overlap(capsule, pose, QueryFilter{layerMask, triggers, nullptr}).order;
}

std::vector<Penetration> Physics::CapsulePenetrations(const Vec3& point1, const Vec3& point2, float radius,
                                                      int layerMask, const ColliderFilter& filter) {
    btTransform pose;
    btCapsuleShape capsule = MakeCapsule(point1, point2, radius, pose, nullptr);
    OverlapQuery q = Overlap(capsule, pose, QueryFilter{layerMask, QueryTriggers::Ignore, &filter});
    std::vector<Penetration> out;
    // `order` and `found` gain their entries together, so this look-up does not insert a blank
    // one. Each way out stands alone: two floor tiles both reporting 0.03 up need one move of
    // 0.03, not 0.06.
    for (Collider* c : q.order) out.push_back(q.found[c]);
    return out;
}

void Physics::DrawColliders(IDebugLineSink& sink) const {
    for (const auto& s : world_->colliders) {
        Color color = debugcolors::kStatic;
        // Tested before the body, so a trigger on a dynamic body is drawn in the trigger colour.
        if (s->isTrigger)
            color = debugcolors::kTrigger;
        else if (s->body)
            color = s->body->Dynamic() ? debugcolors::kDynamic : debugcolors::kKinematic;
        DrawColliderOutline(*s->collider, sink, color);
    }
}

}  // namespace eng
