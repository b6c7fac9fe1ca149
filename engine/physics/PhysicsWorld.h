#pragma once
// Inside of the physics subsystem: the Bullet world and what it holds for each collider and
// body. Only engine/physics and the character motor include this.
#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/ObjectPool.h"
#include "engine/physics/ColliderShapes.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"

namespace eng {

class Collider;
class Rigidbody;
class GameObject;
struct RigidbodyState;

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 ToVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

// What a collision object's user index says it is.
enum ObjectKind : int { kObjectCollider = 1, kObjectBody = 2, kObjectQuery = 3 };

// What every sync compares comes first, so a collider that did not change costs one read.
// Pooled like the components, so a pass over the colliders reads them in a row.
struct ColliderState {
    static void* operator new(std::size_t size) { return PoolAllocate(size); }
    static void operator delete(void* p, std::size_t size) { PoolFree(p, size); }
    Collider* collider = nullptr;
    Transform* transform = nullptr;  // the collider's, kept at hand for the per-step checks
    // Its transform or a parent's changed since the last sync (told by the transform).
    bool dirty = false;
    bool isTrigger = false;
    // A collider with a body, or a character capsule. Two colliders that are neither (both
    // sit still unless code moves them) never make trigger events together.
    bool mobile = false;
    bool character = false;
    int layer = 0;
    ShapeKey key;
    std::unique_ptr<btCollisionShape> shape;
    Vec3 shapeOffset{0, 0, 0};
    // Standalone: its own collision object (static, moved by code, or any trigger).
    std::unique_ptr<btCollisionObject> object;
    // Compound member: the body whose compound holds this shape.
    RigidbodyState* body = nullptr;
    Rigidbody* attachedTo = nullptr;  // the body the collider belonged to when last placed
    uint64_t seenChange = ~0ull;      // standalone: transform change count when last synced
    uint64_t seenRelative = ~0ull;    // member: change count relative to the body's transform
    btTransform previous;             // world pose at the end of the last step (sweeps)
    bool hasPrevious = false;
    std::vector<ColliderState*> touching;  // the other sides of its contact pairs
    int stirredSlot = -1;                  // in PhysicsWorld::stirred
    uint64_t listedAt = 0;                 // the last Unsettled() that listed it
};

struct RigidbodyState {
    static void* operator new(std::size_t size) { return PoolAllocate(size); }
    static void operator delete(void* p, std::size_t size) { PoolFree(p, size); }
    Rigidbody* rb = nullptr;
    Transform* transform = nullptr;  // the body's
    bool dirty = false;              // as ColliderState::dirty
    bool rebuildDue = false;         // a member moved or was reshaped: made again at this sync
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;  // stands in while the body has no collider
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderState*> members;
    Vec3 comOffset{0, 0, 0};  // centre of mass in the body's local frame
    uint64_t seenChange = ~0ull;
    // The settings the Bullet body was built with; a change rebuilds it.
    float mass = 0, drag = 0, angularDrag = 0;
    bool kinematic = false, gravity = true;
    int constraints = 0;
    bool hasMoveTarget = false, hasRotationTarget = false;
    Vec3 movePosition{0, 0, 0};
    Quat moveRotation{1, 0, 0, 0};
    btVector3 preStepVelocity{0, 0, 0};
    bool Dynamic() const { return !kinematic && mass > 0; }
};

struct PhysicsEvent {
    enum Kind { TriggerEnter, TriggerExit, CollisionEnter } kind;
    Ref<GameObject> target;
    Ref<Collider> self;  // the receiving side's collider (enters are checked against live pairs)
    Ref<Collider> other;
    Collision collision;  // CollisionEnter only
};

// Lets the broadphase keep pairs of a trigger and what may enter it (their masks alone would
// not), so trigger overlaps come from its pair cache instead of a search per trigger.
struct TriggerPairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Bullet's world, except that bodies asleep are not predicted every step (they stand still,
// and a body is predicted again from the step it wakes in), and that a step with no dynamic
// body awake, once the broadphase has its pairs, tests no pair if none has an awake side (a
// character or a kinematic body near a sleeper): with nothing tested, every island would stay
// asleep and no body would be integrated, so only the sleepers' activation is left to do.
struct DynamicsWorld : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    // Kinematic bodies; Bullet would look for them among every collision object each step.
    std::vector<btRigidBody*> kinematic;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
    void internalSingleStepSimulation(btScalar timeStep) override;
    void performDiscreteCollisionDetection() override;
    void saveKinematicState(btScalar timeStep) override;
    // Our bodies carry no motion state (the step's results are written back by us).
    void synchronizeMotionStates() override {}

private:
    bool BodiesAsleep() const;
    bool PairsToTest() const;
    bool pairsFound_ = false;  // this step's pairs are already made: only their tests are left
};

struct PhysicsWorld {
    PhysicsWorld();
    ~PhysicsWorld();

    TriggerPairFilter pairFilter;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<ColliderState>> colliders;
    std::vector<std::unique_ptr<RigidbodyState>> bodies;
    using PairKey = std::pair<Collider*, Collider*>;  // lower address first
    std::set<PairKey> triggerPairs;
    std::set<PairKey> contactPairs;
    std::vector<PhysicsEvent> pending;
    int delivering = 0;
    // Colliders whose transform changed, in the order they were told; cleared by Sync.
    std::vector<ColliderState*> dirtyColliders;
    // What sits on each watched transform, so a change notice finds it without looking
    // through the object's components.
    struct OnTransform {
        std::vector<ColliderState*> colliders;
        std::vector<RigidbodyState*> bodies;
    };
    std::unordered_map<const Transform*, OnTransform> onTransform;
    uint64_t seenLayerChanges = 0;
    uint64_t seenHierarchyChanges = 0;
    // Counts steps. A collision object's second user index holds the step in which we last
    // placed, moved or reshaped it (standalone), or in which it began awake (body).
    uint64_t stepCount = 1;
    void Stir(btCollisionObject& o) const { o.setUserIndex2(int(stepCount)); }
    void Stir(ColliderState& s);  // its own object, remembered for this step's passes
    // What may not sleep through this step, so the passes after it look at nothing else:
    // standalone colliders stirred for it (null where one left), characters (always awake),
    // bodies awake when it began or ended.
    std::vector<ColliderState*> stirred;
    std::vector<ColliderState*> characters;
    std::vector<RigidbodyState*> awake;
    uint64_t listings = 0;
    std::vector<ColliderState*> Unsettled();
    void AddContactPair(ColliderState& a, ColliderState& b);
    void EraseContactPair(ColliderState& a, ColliderState& b);
    void DropObject(ColliderState& s);  // out of the world and forgotten by the lists above

    // Membership.
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    void Place(ColliderState& s);    // into a body's compound or on its own
    void Unplace(ColliderState& s);  // out of the world, state kept
    void RebuildBody(RigidbodyState& b);
    void RefreshBody(RigidbodyState& b);  // rebuilds if the component's settings changed
    void RebuildShape(ColliderState& s);

    // Change notices: marks what sits on transforms that changed since the last call.
    void TakeNotices();
    template <typename State>
    void Unlist(const Transform* t, State* state);  // off onTransform
    void MarkDirty(ColliderState& s);

    // Step.
    void Sync();
    void Step(float dt);
    void WriteBackBodies();
    void FollowBodies();
    void FindTriggerPairs(const std::vector<ColliderState*>& unsettled);
    void FindContacts(const std::vector<ColliderState*>& unsettled);
    void Deliver();
    void EndPairsOf(Collider* c);  // exits now, for a collider leaving the world

    // Lookup.
    static ColliderState* LeafOf(const btCollisionObject* o, int childIndex);
    static ColliderState* StandaloneOf(const btCollisionObject* o);
    static RigidbodyState* BodyOf(const btCollisionObject* o);
    static const btCollisionObject* ObjectOf(const ColliderState& s);
    // Asleep or static and not moved by us since the last step, so its overlaps are what they
    // were. `sinceStepBegan` also asks that it was asleep when the step's contacts were made.
    bool Still(const btCollisionObject* o, bool sinceStepBegan = false) const;
    // Still, or a character that did not move since the last step: its trigger overlaps stand.
    bool Unmoved(const btCollisionObject& o) const;
    btTransform LeafPose(const ColliderState& s) const;
    void WakeBodiesNear(const btVector3& min, const btVector3& max);
    // Those near either box (a shape's boxes before and after a move), in one pass.
    void WakeBodiesNear(const btVector3& min0, const btVector3& max0, const btVector3& min1, const btVector3& max1);
    static PairKey Key(Collider* a, Collider* b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }
    bool PairAllowed(const ColliderState& a, const ColliderState& b) const;
    void QueueTrigger(PhysicsEvent::Kind kind, Collider* a, Collider* b);
    void DeliverNow(const PhysicsEvent& e);
};

}  // namespace eng
