/*
 * Keeps a Bullet world in line with the engine's colliders and rigid bodies, and turns what Bullet
 * finds into trigger and collision events. A collider becomes either a child shape in its body's
 * compound or a standalone collision object, and Place makes that choice. Step runs in a fixed
 * order: Sync pulls transforms and fields in, Bullet simulates, poses are written back, pairs are
 * compared with the last step's, and queued events are delivered last. To skip what rests, objects
 * carry the number of the step they were last stirred in, and the awake, stirred and characters
 * lists feed the pair searches.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/HierarchyChanges.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace eng {
namespace {

constexpr int kGroupDynamic = btBroadphaseProxy::DefaultFilter;
constexpr int kGroupStatic = btBroadphaseProxy::StaticFilter;
constexpr int kGroupKinematic = btBroadphaseProxy::KinematicFilter;
// IsTrigger compares the whole group for equality, so a trigger has to be added with exactly this
// bit and nothing else beside it.
constexpr int kGroupTrigger = btBroadphaseProxy::SensorTrigger;
constexpr int kGroupCharacter = btBroadphaseProxy::CharacterFilter;

// `cc` is the collider's transform change count. A collider on its body's own object never
// moves relative to it, which spares walking the parents twice for most bodies.
uint64_t RelativeChange(const ColliderState& s, uint64_t cc) {
    const Transform* bodyTransform = s.body->transform;
    // When the body's transform moves, both counts rise alike and the difference holds: 7 - 4 is
    // 3, and after one move of the body 8 - 5 is still 3. If the collider alone moves, 9 - 5 gives
    // 4. Callers compare the result for equality, so unsigned wrap-around does no harm.
    return s.transform == bodyTransform ? 0 : cc - bodyTransform->changeCount();
}

// Bullet scales velocity by (1 - damping) to the power of the time step, so this form makes
// velocity decay as exp(-drag * t) whatever the step length. Drag 0 gives 0, drag 1 gives about
// 0.632, and a negative drag counts as 0.
float Damping(float drag) { return 1.f - std::exp(-std::max(drag, 0.f)); }

// Triggers, and only they, are in the trigger group; reading it spares a look at the object.
bool IsTrigger(const btBroadphaseProxy* p) { return p->m_collisionFilterGroup == kGroupTrigger; }

// Trigger pairs are tested by FindTriggerPairs, never handed to the solver. Two sides asleep
// (or static) are not tested either, which Bullet's own callback would find out only after a
// call through the dispatcher.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    if (IsTrigger(pair.m_pProxy0) || IsTrigger(pair.m_pProxy1)) return;
    // Static shapes count as asleep here because Place forces them into ISLAND_SLEEPING.
    // Characters are held at DISABLE_DEACTIVATION, so their pairs do go through.
    if (!static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject)->isActive() &&
        !static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject)->isActive())
        return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// A level holds few bodies and many static shapes: looking at each body's box in the tree
// wakes the same bodies as searching the tree, for less, up to this many bodies.
constexpr size_t kFewBodies = 64;

// The comparison is exact, with no tolerance: the smallest drift counts as a move, and only a
// rewrite of the same pose is filtered out.
bool SamePose(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getBasis() == b.getBasis();
}

// Any rigid body whose broadphase box meets the query box.
struct WakeCallback : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        // The user index tells what the object is, so standalone colliders in the box are passed
        // over. Returning true keeps the tree search going.
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == kObjectBody) o->activate(true);
        return true;
    }
};

}  // namespace

// The usual two-way mask test lets solver pairs in. A trigger has mask 0 and fails it, so trigger
// pairs are let in by the rules below, for FindTriggerPairs to read from the pair cache later.
bool TriggerPairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) &&
        (p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return true;
    // After the swap p1 is a trigger if either side was one, while p0 may still be a trigger too.
    // A trigger pairs with a standalone collider if one of the two is mobile, and with a body only
    // if the body has real shapes, so the placeholder sphere of an empty body sets nothing off.
    if (!IsTrigger(p1)) std::swap(p0, p1);
    if (!IsTrigger(p1)) return false;
    const auto* trigger = PhysicsWorld::StandaloneOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    const auto* o = static_cast<const btCollisionObject*>(p0->m_clientObject);
    if (const ColliderState* other = PhysicsWorld::StandaloneOf(o)) return trigger->mobile || other->mobile;
    if (const RigidbodyState* b = PhysicsWorld::BodyOf(o)) return !b->members.empty();
    return false;
}

// Differs from a plain walk over the bodies in leaving out the sleeping ones. The predicted pose
// is written straight into the body's interpolation transform, which is passed by reference.
void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
        body->applyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

// True only if a step would have no body to move. Constraints and actions may act on a body even
// when it sleeps, so having one rules out the short path, and so does a body that is merely
// waiting to be deactivated.
bool DynamicsWorld::BodiesAsleep() const {
    if (getNumConstraints() > 0 || m_actions.size() > 0) return false;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
        if (m_nonStaticRigidBodies[i]->getActivationState() != ISLAND_SLEEPING) return false;
    return true;
}

// Whether the dispatch would test any pair: the same choice as NearCallback's.
bool DynamicsWorld::PairsToTest() const {
    const btOverlappingPairCache* cache = m_broadphasePairCache->getOverlappingPairCache();
    const btBroadphasePair* pairs = cache->getOverlappingPairArrayPtr();
    for (int i = 0, n = cache->getNumOverlappingPairs(); i < n; ++i) {
        const btBroadphasePair& p = pairs[i];
        if (IsTrigger(p.m_pProxy0) || IsTrigger(p.m_pProxy1)) continue;
        if (static_cast<const btCollisionObject*>(p.m_pProxy0->m_clientObject)->isActive() ||
            static_cast<const btCollisionObject*>(p.m_pProxy1->m_clientObject)->isActive())
            return true;
    }
    return false;
}

// With some body awake this is Bullet's ordinary step. Otherwise boxes and pairs are still brought
// up to date, because FindTriggerPairs reads the pair cache: a character walking into a trigger
// must be noticed while every body sleeps.
void DynamicsWorld::internalSingleStepSimulation(btScalar timeStep) {
    if (!BodiesAsleep()) {
        btDiscreteDynamicsWorld::internalSingleStepSimulation(timeStep);
        return;
    }
    // Bullet's step as far as its pairs (prediction and predictive contacts have no awake body
    // to work on), then the rest of it only if some pair is to be tested.
    releasePredictiveContacts();
    updateAabbs();
    computeOverlappingPairs();
    if (!PairsToTest()) {
        updateActivationState(timeStep);
        return;
    }
    // Tells performDiscreteCollisionDetection, which the base step calls next, that the boxes and
    // pairs are done, so that it goes straight to the dispatch.
    pairsFound_ = true;
    btDiscreteDynamicsWorld::internalSingleStepSimulation(timeStep);
}

void DynamicsWorld::performDiscreteCollisionDetection() {
    if (!pairsFound_) {
        btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
        return;
    }
    // The flag covers one call. Left set, it would make a later ordinary step dispatch stale pairs
    // without updating boxes.
    pairsFound_ = false;
    getDispatcher()->dispatchAllCollisionPairs(m_broadphasePairCache->getOverlappingPairCache(), getDispatchInfo(),
                                               getDispatcher());
}

// Works from the list of kinematic bodies that RebuildBody and RemoveBody maintain, instead of
// looking through each collision object in the world. A body missing from that list would get no
// velocity from its moves and so would not push what it meets.
void DynamicsWorld::saveKinematicState(btScalar timeStep) {
    for (btRigidBody* body : kinematic)
        if (body->getActivationState() != ISLAND_SLEEPING) body->saveKinematicState(timeStep);
}

PhysicsWorld::PhysicsWorld() {
    // Both callbacks go in before any object does, since the filter is asked when a pair is about
    // to be created, not on each later step.
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
    dispatcher.setNearCallback(NearCallback);
    world.setGravity(btVector3(0, -9.81f, 0));
    // Static shapes and triggers keep their boxes until we move them ourselves.
    world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Objects leave the Bullet world before the owning pointers free them. The components may
    // outlive this world, so their state_ is cleared, and each Watch is matched by an Unwatch.
    for (auto& s : colliders) {
        if (s->object) world.removeCollisionObject(s->object.get());
        s->collider->state_ = nullptr;
        s->transform->Unwatch();
    }
    for (auto& b : bodies) {
        if (b->body) world.removeRigidBody(b->body.get());
        b->rb->state_ = nullptr;
        b->transform->Unwatch();
    }
}

// ---------------------------------------------------------------- lookup

ColliderState* PhysicsWorld::StandaloneOf(const btCollisionObject* o) {
    // The user index is checked before the cast because bodies and standalone colliders keep
    // different types behind the same void pointer. Null in, or an object of the other kind, gives
    // null.
    return o && o->getUserIndex() == kObjectCollider ? static_cast<ColliderState*>(o->getUserPointer()) : nullptr;
}

RigidbodyState* PhysicsWorld::BodyOf(const btCollisionObject* o) {
    return o && o->getUserIndex() == kObjectBody ? static_cast<RigidbodyState*>(o->getUserPointer()) : nullptr;
}

// Finds the collider behind a hit. Child indices match positions in members because RebuildBody
// adds the children in that order. With no usable index, such as -1, a body of one member is still
// unambiguous, while a body of three gives null.
ColliderState* PhysicsWorld::LeafOf(const btCollisionObject* o, int childIndex) {
    if (ColliderState* s = StandaloneOf(o)) return s;
    RigidbodyState* b = BodyOf(o);
    if (!b) return nullptr;
    if (childIndex >= 0 && childIndex < int(b->members.size())) return b->members[size_t(childIndex)];
    return b->members.size() == 1 ? b->members[0] : nullptr;
}

const btCollisionObject* PhysicsWorld::ObjectOf(const ColliderState& s) {
    if (s.object) return s.object.get();
    return s.body ? s.body->body.get() : nullptr;
}

// User index 2 is compared with stepCount to see whether the object was stirred for the current
// step. For a body, being asleep is normally enough. With sinceStepBegan the stamp counts as well,
// so a body that was awake at the start of step 12 and fell asleep during it is not still for step
// 12.
bool PhysicsWorld::Still(const btCollisionObject* o, bool sinceStepBegan) const {
    if (o->isActive()) return false;
    if (o->getUserIndex() == kObjectBody && !sinceStepBegan) return true;
    return o->getUserIndex2() != int(stepCount);
}

bool PhysicsWorld::Unmoved(const btCollisionObject& o) const {
    if (Still(&o)) return true;
    // A character never sleeps, but one that stood where it was since the last step was not
    // stirred for this one.
    const ColliderState* s = StandaloneOf(&o);
    return s && s->character && o.getUserIndex2() != int(stepCount);
}

// Where Bullet has the shape now, in contrast to TargetPose, which asks the transform. A member's
// pose is the body's pose times its child pose in the compound. A collider that is not placed
// anywhere gives the identity.
btTransform PhysicsWorld::LeafPose(const ColliderState& s) const {
    if (s.object) return s.object->getWorldTransform();
    if (s.body && s.body->body) {
        const auto& m = s.body->members;
        const auto it = std::find(m.begin(), m.end(), &s);
        if (it != m.end())
            return s.body->body->getWorldTransform() * s.body->compound->getChildTransform(int(it - m.begin()));
    }
    return btTransform::getIdentity();
}

namespace {
btTransform TargetPose(const ColliderState& s) {
    const ShapePose p = ColliderPose(*s.collider);
    // The offset is given in the collider's own frame, so it is turned by the rotation before
    // being added to the position.
    return ToBt(p.position + p.rotation * s.shapeOffset, p.rotation);
}
}  // namespace

// Bullet does not wake a sleeping body when a shape beside it appears, goes or moves, so a crate
// would hang in the air once its floor was removed. The small padding also catches bodies resting
// with a slight gap.
void PhysicsWorld::WakeBodiesNear(const btVector3& min, const btVector3& max) {
    const btVector3 lo = min - btVector3(0.05f, 0.05f, 0.05f), hi = max + btVector3(0.05f, 0.05f, 0.05f);
    if (bodies.size() > kFewBodies) {
        WakeCallback cb;
        broadphase.aabbTest(lo, hi, cb);
        return;
    }
    const btDbvtVolume bounds = btDbvtVolume::FromMM(lo, hi);
    for (const auto& b : bodies) {
        if (!b->body) continue;
        const auto* proxy = static_cast<const btDbvtProxy*>(b->body->getBroadphaseHandle());
        if (proxy && proxy->leaf && Intersect(proxy->leaf->volume, bounds)) b->body->activate(true);
    }
}

// Wakes around a shape's old and new boxes in one pass over the bodies. The boxes are kept apart
// and not merged: a shape jumping from x = 0 to x = 100 must not wake everything between.
void PhysicsWorld::WakeBodiesNear(const btVector3& min0, const btVector3& max0, const btVector3& min1,
                                  const btVector3& max1) {
    if (bodies.size() > kFewBodies) {
        WakeBodiesNear(min0, max0);
        WakeBodiesNear(min1, max1);
        return;
    }
    const btVector3 pad(0.05f, 0.05f, 0.05f);
    const btDbvtVolume a = btDbvtVolume::FromMM(min0 - pad, max0 + pad),
                       b = btDbvtVolume::FromMM(min1 - pad, max1 + pad);
    for (const auto& body : bodies) {
        if (!body->body) continue;
        const auto* proxy = static_cast<const btDbvtProxy*>(body->body->getBroadphaseHandle());
        if (proxy && proxy->leaf && (Intersect(proxy->leaf->volume, a) || Intersect(proxy->leaf->volume, b)))
            body->body->activate(true);
    }
}

bool PhysicsWorld::PairAllowed(const ColliderState& a, const ColliderState& b) const {
    if (&a == &b) return false;
    if (&a.collider->gameObject() == &b.collider->gameObject()) return false;
    // The null check matters: two colliders without a body both have a null attachedTo and would
    // otherwise count as parts of one body.
    if (a.attachedTo && a.attachedTo == b.attachedTo) return false;  // parts of one body
    // Two immobile colliders are no pair, even if they overlap.
    return a.mobile || b.mobile;
}

// ---------------------------------------------------------------- membership

void PhysicsWorld::AddCollider(Collider* c) {
    // A set state_ means the collider is already in this world, so adding twice does nothing.
    if (c->state_) return;
    auto s = std::make_unique<ColliderState>();
    s->collider = c;
    s->transform = &c->transform();
    s->transform->Watch();
    // The state lives on the heap and keeps its address while the owning vector grows. That is
    // needed, as the transform map, the component, and Bullet's user pointers hold plain pointers
    // to it.
    onTransform[s->transform].colliders.push_back(s.get());
    c->state_ = s.get();
    ColliderState& ref = *s;
    colliders.push_back(std::move(s));
    Place(ref);
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    ColliderState* s = c->state_;
    if (!s) return;
    // Comes first because queueing the exits reads the collider's state_ for the order of the two
    // sides and for the body to tell. The rest then clears the plain pointers to the state before
    // the last line frees it.
    EndPairsOf(c);
    while (!s->touching.empty()) EraseContactPair(*s, *s->touching.back());
    Unplace(*s);
    c->state_ = nullptr;
    if (s->dirty) std::erase(dirtyColliders, s);
    s->transform->Unwatch();
    Unlist(s->transform, s);
    std::erase_if(colliders, [s](const auto& p) { return p.get() == s; });
}

void PhysicsWorld::RebuildShape(ColliderState& s) {
    // The key records the values the shape was built from, and Sync compares against it to tell
    // whether the shape is out of date.
    s.key = MakeShapeKey(*s.collider);
    auto shape = BuildBulletShape(*s.collider, s.key.scale, s.shapeOffset);
    // Lets TriggerTest get from a compound's child shape back to its collider.
    shape->setUserPointer(&s);
    if (s.object) {
        s.object->setCollisionShape(shape.get());
        // Cached pairs hold collision algorithms picked for the old shape, so they are dropped and
        // will be made anew for the new one.
        if (btBroadphaseProxy* proxy = s.object->getBroadphaseHandle())
            broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
    }
    // The old shape is freed here, after the standalone object has been pointed at the new one.
    // For a member of a body the caller has to see that the compound is rebuilt.
    s.shape = std::move(shape);
}

// Expects a collider that is not placed: go through Unplace or DropObject first. A solid collider
// whose body is in the world joins the compound. Triggers stay standalone even on a body, as do
// colliders with no body.
void PhysicsWorld::Place(ColliderState& s) {
    Collider& c = *s.collider;
    Rigidbody* rb = c.attachedRigidbody();
    s.isTrigger = c.isTrigger;
    s.layer = c.gameObject().layer();
    s.attachedTo = rb;
    s.character = c.characterCapsule_;
    s.mobile = rb != nullptr || s.character;
    // The shape survives Unplace, so moving between a body and a standalone object builds nothing
    // new unless the shape's own values changed.
    if (!s.shape || !(MakeShapeKey(c) == s.key)) RebuildShape(s);
    if (!s.isTrigger && rb && rb->state_) {
        s.body = rb->state_;
        s.body->members.push_back(&s);
        RebuildBody(*s.body);
    } else {
        s.object = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *s.object;
        o.setCollisionShape(s.shape.get());
        o.setWorldTransform(TargetPose(s));
        o.setInterpolationWorldTransform(o.getWorldTransform());
        o.setUserIndex(kObjectCollider);
        // Index and pointer must be set before the object is added, because adding it can create
        // pairs at once and TriggerPairFilter reads both.
        o.setUserPointer(&s);
        int group = kGroupStatic, mask = kGroupDynamic;
        if (s.isTrigger) {
            o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            group = kGroupTrigger;
            mask = 0;  // trigger overlaps are found by our own tests, not by the solver's pairs
        } else if (c.characterCapsule_) {
            o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            group = kGroupCharacter;
        } else {
            o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        }
        world.addCollisionObject(&o, group, mask);
        if (!c.characterCapsule_)
            o.forceActivationState(ISLAND_SLEEPING);
        else
            o.forceActivationState(DISABLE_DEACTIVATION);
        world.updateSingleAabb(&o);
        s.seenChange = c.transform().changeCount();
        // Puts the newcomer among the stirred, so the next search tests it although it counts as
        // asleep.
        Stir(s);
        if (s.character) characters.push_back(&s);
        btVector3 mn, mx;
        o.getCollisionShape()->getAabb(o.getWorldTransform(), mn, mx);
        WakeBodiesNear(mn, mx);
    }
    // The sweep for fast movers starts from this pose, so a collider that has just been placed
    // does not sweep in from wherever it was before.
    s.previous = LeafPose(s);
    s.hasPrevious = true;
}

void PhysicsWorld::Unplace(ColliderState& s) {
    // The member is taken off the list before the rebuild, so the new compound no longer refers to
    // its shape.
    if (s.body) {
        RigidbodyState* b = s.body;
        std::erase(b->members, &s);
        s.body = nullptr;
        RebuildBody(*b);
    }
    if (s.object) {
        // The box is measured before DropObject destroys the object, and the waking comes after,
        // when the shape is gone.
        btVector3 mn, mx;
        s.object->getCollisionShape()->getAabb(s.object->getWorldTransform(), mn, mx);
        DropObject(s);
        WakeBodiesNear(mn, mx);
    }
    s.hasPrevious = false;
}

void PhysicsWorld::AddBody(Rigidbody* rb) {
    // The state is linked and the body built before any collider is moved, since Place joins a
    // body only if its component already has a state_.
    if (rb->state_) return;
    auto b = std::make_unique<RigidbodyState>();
    b->rb = rb;
    b->transform = &rb->transform();
    b->transform->Watch();
    onTransform[b->transform].bodies.push_back(b.get());
    rb->state_ = b.get();
    RigidbodyState& ref = *b;
    bodies.push_back(std::move(b));
    RebuildBody(ref);
    btRigidBody& body = *ref.body;
    // Values set on the component before the body existed are handed over here. A kinematic or
    // otherwise non-dynamic body does not take them, but they are cleared either way.
    if (ref.Dynamic()) {
        body.setLinearVelocity(ToBt(rb->pendingVelocity_));
        body.setAngularVelocity(ToBt(rb->pendingAngularVelocity_));
        body.applyCentralForce(ToBt(rb->pendingForce_));
        body.applyTorque(ToBt(rb->pendingTorque_));
    }
    rb->pendingVelocity_ = rb->pendingAngularVelocity_ = rb->pendingForce_ = rb->pendingTorque_ = Vec3(0);
    // Colliders already in the world that now belong to this body move into it.
    for (Collider* c : rb->GetComponentsInChildren<Collider>())
        if (ColliderState* s = c->state_; s && c->attachedRigidbody() != s->attachedTo) {
            Unplace(*s);
            Place(*s);
        }
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
    RigidbodyState* b = rb->state_;
    if (!b) return;
    // Cleared before the colliders are placed again, so that Place cannot put them back into the
    // body being removed.
    rb->state_ = nullptr;
    b->transform->Unwatch();
    Unlist(b->transform, b);
    if (b->body) {
        std::erase(world.kinematic, b->body.get());
        world.removeRigidBody(b->body.get());
    }
    // The list is gathered first because attachedTo and body are what tie these colliders to the
    // body. It includes triggers, which have their own object but still name the body as
    // attachedTo.
    std::vector<ColliderState*> moved;
    for (auto& s : colliders)
        if (s->attachedTo == rb || s->body == b) moved.push_back(s.get());
    for (ColliderState* s : moved) {
        // The link is cut directly instead of through Unplace, which would rebuild the dying body
        // once for each member.
        if (s->body == b) s->body = nullptr;
        DropObject(*s);
    }
    b->members.clear();
    std::erase_if(bodies, [b](const auto& p) { return p.get() == b; });
    for (ColliderState* s : moved) Place(*s);
}

void PhysicsWorld::RefreshBody(RigidbodyState& b) {
    const Rigidbody& rb = *b.rb;
    // The component's fields are plain values with no change signal, so they are compared with the
    // copies RebuildBody took. A difference leads to a whole new body, which is then woken to feel
    // the change.
    if (rb.mass != b.mass || rb.isKinematic != b.kinematic || rb.useGravity != b.gravity ||
        rb.constraints != b.constraints || rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
        RebuildBody(b);
        b.body->activate(true);
    }
}

// Replaces the Bullet body with a new one made from the component's fields and the current
// members. It runs on each change of membership, shape or setting, so pointers to the old
// btRigidBody must not be kept across a call.
void PhysicsWorld::RebuildBody(RigidbodyState& b) {
    Rigidbody& rb = *b.rb;
    btVector3 lin(0, 0, 0), ang(0, 0, 0);
    // Velocities are read before the old body is destroyed and given to the new one at the end, so
    // a falling object does not stop when a collider joins it.
    if (b.body) {
        lin = b.body->getLinearVelocity();
        ang = b.body->getAngularVelocity();
        std::erase(world.kinematic, b.body.get());
        world.removeRigidBody(b.body.get());
        b.body.reset();
    }
    b.mass = rb.mass;
    b.kinematic = rb.isKinematic;
    b.gravity = rb.useGravity;
    b.constraints = rb.constraints;
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;

    const Transform& t = rb.transform();
    const btTransform rbWorld = ToBt(t.position(), t.rotation());
    const btTransform toLocal = rbWorld.inverse();
    // Centre of mass: the members' centres weighted by their volume.
    std::vector<btTransform> locals;
    btVector3 com(0, 0, 0);
    btScalar weight = 0;
    for (ColliderState* m : b.members) {
        locals.push_back(toLocal * TargetPose(*m));
        btVector3 mn, mx;
        m->shape->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 e = mx - mn;
        // The weight is the volume of the shape's bounding box, not of the shape itself, with a
        // tiny minimum so flat shapes still count. Boxes of volume 1 at x = 0 and volume 3 at x =
        // 4 give (0 + 12) / 4, so the centre lies at x = 3.
        const btScalar w = std::max<btScalar>(e.x() * e.y() * e.z(), 1e-6f);
        com += w * locals.back().getOrigin();
        weight += w;
    }
    if (weight > 0) com /= weight;
    b.comOffset = ToVec(com);

    b.compound = std::make_unique<btCompoundShape>(true, int(b.members.size()));
    for (size_t i = 0; i < b.members.size(); ++i) {
        btTransform child = locals[i];
        // Bullet turns a body about its origin, so the origin is put at the centre of mass and the
        // children are shifted back by the same amount. Sync adds comOffset when it sets a pose
        // and WriteBackBodies takes it off again.
        child.setOrigin(child.getOrigin() - com);
        b.compound->addChildShape(child, b.members[i]->shape.get());
        // Noted now so that Sync does not take the pose just built in for a move of the member.
        b.members[i]->seenRelative = RelativeChange(*b.members[i], b.members[i]->collider->transform().changeCount());
    }
    // A dynamic body needs some shape to get an inertia from. The small sphere serves for that
    // alone: with mask 0 and no contact response it meets nothing.
    if (b.members.empty()) {
        if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.05f);
        b.compound->addChildShape(btTransform::getIdentity(), b.placeholder.get());
    }

    const btScalar mass = b.Dynamic() ? btScalar(b.mass) : btScalar(0);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) b.compound->calculateLocalInertia(mass, inertia);
    // There is no motion state, so Bullet does not report poses by itself; WriteBackBodies copies
    // them to the transforms.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.compound.get(), inertia);
    info.m_startWorldTransform = rbWorld * btTransform(btQuaternion::getIdentity(), com);
    info.m_linearDamping = Damping(b.drag);
    info.m_angularDamping = Damping(b.angularDrag);
    b.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *b.body;
    body.setUserIndex(kObjectBody);
    body.setUserPointer(&b);
    int flags = body.getCollisionFlags();
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.members.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags);
    const int c = b.constraints;
    body.setLinearFactor(
        btVector3((c & kFreezePositionX) ? 0 : 1, (c & kFreezePositionY) ? 0 : 1, (c & kFreezePositionZ) ? 0 : 1));
    body.setAngularFactor(
        btVector3((c & kFreezeRotationX) ? 0 : 1, (c & kFreezeRotationY) ? 0 : 1, (c & kFreezeRotationZ) ? 0 : 1));
    // The flag has to be set before the body is added, because addRigidBody gives the world's
    // gravity to a dynamic body that lacks it.
    if (!b.gravity) {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    const int group = b.kinematic ? kGroupKinematic : kGroupDynamic;
    // An empty body meets nothing, a kinematic one meets dynamic bodies, and a dynamic one meets
    // everything but triggers, whose pairs TriggerPairFilter lets in.
    const int mask = b.members.empty() ? 0
                     : b.kinematic     ? kGroupDynamic
                                       : (btBroadphaseProxy::AllFilter & ~kGroupTrigger);
    world.addRigidBody(&body, group, mask);
    if (b.kinematic) world.kinematic.push_back(&body);
    // Done after the body is added: Bullet treats a body of zero mass as static and puts it to
    // sleep on adding, which would leave it out of saveKinematicState.
    if (b.kinematic)
        body.forceActivationState(DISABLE_DEACTIVATION);
    else {
        body.setLinearVelocity(lin);
        body.setAngularVelocity(ang);
    }
    b.seenChange = t.changeCount();
}

// ---------------------------------------------------------------- step

void PhysicsWorld::TakeNotices() {
    // This merely marks states; poses are read later by Sync or FollowBodies. A moved parent
    // reaches the watched transforms below it, and one transform may carry several colliders as
    // well as a body.
    for (Transform* changed : Transform::TakeWatchedChanges())
        changed->ForEachWatchedBelow([this](Transform& t) {
            const auto it = onTransform.find(&t);
            if (it == onTransform.end()) return;
            for (ColliderState* s : it->second.colliders) MarkDirty(*s);
            for (RigidbodyState* b : it->second.bodies) b->dirty = true;
        });
}

// An entry goes as soon as it holds nothing. The map is keyed by address, so a leftover could be
// found again by an unrelated transform created at the same place.
template <typename State>
void PhysicsWorld::Unlist(const Transform* t, State* state) {
    const auto it = onTransform.find(t);
    if (it == onTransform.end()) return;
    OnTransform& on = it->second;
    if constexpr (std::is_same_v<State, ColliderState>)
        std::erase(on.colliders, state);
    else
        std::erase(on.bodies, state);
    if (on.colliders.empty() && on.bodies.empty()) onTransform.erase(it);
}

void PhysicsWorld::MarkDirty(ColliderState& s) {
    // The flag keeps a collider from being listed twice, and RemoveCollider reads it to know
    // whether the list must be searched.
    if (s.dirty) return;
    s.dirty = true;
    dirtyColliders.push_back(&s);
}

// Brings Bullet up to date before the step. Colliders go first, since a changed member only flags
// its body, and the second loop then rebuilds that body and applies moves to it.
void PhysicsWorld::Sync() {
    TakeNotices();
    // The fields are plain members, so they are compared; a layer only once some layer changed.
    const uint64_t layerChanges = GameObject::LayerChanges();
    const bool layersChanged = layerChanges != seenLayerChanges;
    seenLayerChanges = layerChanges;
    // The body a collider belongs to changes only with the hierarchy (a parent, a body enabled).
    const uint64_t hierarchyChanges = HierarchyChanges();
    const bool hierarchyChanged = hierarchyChanges != seenHierarchyChanges;
    seenHierarchyChanges = hierarchyChanges;
    for (size_t i = 0; i < colliders.size(); ++i) {
        ColliderState& s = *colliders[i];
        Collider& c = *s.collider;
        // The way out for colliders at rest: no notice, same trigger and character state, same
        // layer and same shape fields. Most of the cost of a quiet scene is this one test.
        if (!s.dirty && c.isTrigger == s.isTrigger && c.characterCapsule_ == s.character &&
            !(layersChanged && c.gameObject().layer() != s.layer) && SameShapeFields(c, s.key))
            continue;
        s.dirty = false;
        const uint64_t cc = s.transform->changeCount();
        // A standalone collider moves with any change of its transform. A member moves only if it
        // shifted relative to its body, so a body carrying its children along causes no rebuild.
        const bool moved = s.object ? cc != s.seenChange : (s.body && RelativeChange(s, cc) != s.seenRelative);
        const bool rbMoved = s.body && cc != s.seenChange;
        bool replace =
            c.isTrigger != s.isTrigger || c.gameObject().layer() != s.layer || c.characterCapsule_ != s.character;
        // Re-parenting shows as a change; see whether the owning body changed with it.
        if (!replace && hierarchyChanged && (moved || rbMoved)) replace = c.attachedRigidbody() != s.attachedTo;
        s.seenChange = cc;
        if (replace) {
            Unplace(s);
            Place(s);
            continue;
        }
        // The world scale is worked out again only if the transform changed; otherwise the scale
        // in the key still holds, and the walk up the parents is saved.
        const bool reshape = !SameShape(c, s.key, (moved || rbMoved) ? c.transform().lossyScale() : s.key.scale);
        if (s.object) {
            if (!moved && !reshape) continue;
            // Most "moves" write the pose it already has (hands held still, tweens at rest).
            const btTransform target = TargetPose(s);
            if (!reshape && SamePose(target, s.object->getWorldTransform())) continue;
            btVector3 mn, mx, mn1, mx1;
            // The old box has to be read before shape and pose change. Bodies that rested on the
            // shape are woken by this box, bodies it now reaches by the new one.
            s.object->getCollisionShape()->getAabb(s.object->getWorldTransform(), mn, mx);
            if (reshape) RebuildShape(s);
            Stir(s);
            s.object->setWorldTransform(target);
            world.updateSingleAabb(s.object.get());
            s.object->getCollisionShape()->getAabb(s.object->getWorldTransform(), mn1, mx1);
            WakeBodiesNear(mn, mx, mn1, mx1);
        } else if (s.body && (moved || reshape)) {
            if (reshape) RebuildShape(s);
            // A flag, so that a body with several changed members is rebuilt once. It must be
            // served before the step, since the compound refers to the members' shapes.
            s.body->rebuildDue = true;
        }
    }
    dirtyColliders.clear();
    for (auto& bp : bodies) {
        RigidbodyState& b = *bp;
        if (b.rebuildDue) {
            b.rebuildDue = false;
            RebuildBody(b);
            b.body->activate(true);
        } else {
            RefreshBody(b);
        }
        if (!b.dirty && !b.hasMoveTarget && !b.hasRotationTarget) continue;
        b.dirty = false;
        btRigidBody& body = *b.body;
        const Transform& t = *b.transform;
        const uint64_t cc = t.changeCount();
        // A body rebuilt just now took its pose from the transform and noted the count, so after
        // that only a move target can still bring it in here.
        if (cc != b.seenChange || b.hasMoveTarget || b.hasRotationTarget) {
            // The two targets are independent: with a position target alone, the rotation still
            // comes from the transform.
            const Vec3 p = b.hasMoveTarget ? b.movePosition : t.position();
            const Quat q = b.hasRotationTarget ? b.moveRotation : t.rotation();
            const btTransform pose = ToBt(p, q) * btTransform(btQuaternion::getIdentity(), ToBt(b.comOffset));
            b.seenChange = cc;
            if (!b.hasMoveTarget && !b.hasRotationTarget && SamePose(pose, body.getWorldTransform())) continue;
            body.setWorldTransform(pose);
            // A dynamic body moved by code is placed; a kinematic one travels (Bullet takes its
            // velocity from the move, so it pushes what it meets).
            if (!b.kinematic) body.setInterpolationWorldTransform(pose);
            body.activate(true);
            world.updateSingleAabb(&body);
            b.seenChange = cc;
        }
    }
}

void PhysicsWorld::FollowBodies() {
    // Triggers on a body that the step just moved go with it before overlaps are looked for.
    // They stay marked: the next sync finds them where their transform says and moves on.
    TakeNotices();
    for (ColliderState* sp : dirtyColliders) {
        ColliderState& s = *sp;
        // Skips what has no object of its own and what is not on a dynamic body. Those colliders
        // stay marked and wait for the next Sync.
        if (!s.object || !s.attachedTo || !s.attachedTo->state_ || !s.attachedTo->state_->Dynamic()) continue;
        const uint64_t cc = s.transform->changeCount();
        if (cc == s.seenChange) continue;
        s.seenChange = cc;
        Stir(s);
        s.object->setWorldTransform(TargetPose(s));
        world.updateSingleAabb(s.object.get());
    }
}

void PhysicsWorld::WriteBackBodies() {
    for (auto& bp : bodies) {
        RigidbodyState& b = *bp;
        const bool targeted = b.hasMoveTarget || b.hasRotationTarget;
        const bool moving = b.Dynamic() && b.body->isActive();
        // A body awake both before and after the step is listed twice; Unsettled sorts out the
        // repeats.
        if (moving) awake.push_back(&b);     // woken during the step, or still awake
        if (!targeted && !moving) continue;  // untouched: Sync's view holds
        Transform& t = *b.transform;
        if (b.Dynamic()) {
            // Undoes the shift to the centre of mass. With an offset of (3, 0, 0) and an unturned
            // body at x = 13, the transform goes to x = 10; on a turned body the offset turns
            // along.
            const btTransform w =
                b.body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -ToBt(b.comOffset));
            t.SetPositionAndRotation(ToVec(w.getOrigin()), ToQuat(w.getRotation()));
        } else {
            if (b.hasMoveTarget) t.SetPosition(b.movePosition);
            if (b.hasRotationTarget) t.SetRotation(b.moveRotation);
        }
        // Targets last for one step, so a body that should keep travelling needs a new one before
        // each step.
        b.hasMoveTarget = b.hasRotationTarget = false;
        // Taking the count after our own write keeps the next Sync from reading it as a move made
        // by game code.
        b.seenChange = t.changeCount();
    }
}

void PhysicsWorld::Step(float dt) {
    Sync();
    awake.clear();
    for (auto& b : bodies) {
        // The solver changes velocities on impact, so the speed reported with a collision is kept
        // from before the step.
        b->preStepVelocity = b->body->getLinearVelocity();
        if (b->body->isActive()) {
            // Stamped before the simulation, so that a body which falls asleep during this step
            // still counts as moved in it.
            Stir(*b->body);
            awake.push_back(b.get());
        }
    }
    // With zero substeps allowed Bullet takes one step of exactly dt, without splitting or saving
    // up time.
    world.stepSimulation(dt, 0, dt);
    // The order matters: triggers can follow only after their bodies' transforms are written, and
    // both must be done before overlaps are looked for.
    WriteBackBodies();
    FollowBodies();
    const std::vector<ColliderState*> unsettled = Unsettled();
    FindTriggerPairs(unsettled);
    // With nothing unsettled every contact pair slept through the step and is as it was.
    if (!unsettled.empty()) FindContacts(unsettled);
    ++stepCount;  // what moves or joins from here on counts for the next step
    for (ColliderState* st : stirred)
        if (st) st->stirredSlot = -1;
    stirred.clear();
    // Handlers run last, with the lists reset and the count advanced, so whatever they move, add
    // or remove belongs to the next step.
    Deliver();
}

void PhysicsWorld::Stir(ColliderState& s) {
    // The object is stamped on each call, while the list takes the collider once, with its place
    // kept in stirredSlot.
    Stir(*s.object);
    if (s.stirredSlot >= 0) return;
    s.stirredSlot = int(stirred.size());
    stirred.push_back(&s);
}

void PhysicsWorld::DropObject(ColliderState& s) {
    std::erase(characters, &s);
    if (!s.object) return;
    world.removeCollisionObject(s.object.get());
    s.object.reset();
    // The slot is emptied and not erased, because erasing would shift the places that later
    // colliders have stored in stirredSlot. Readers of the list therefore skip nulls.
    if (s.stirredSlot >= 0) stirred[size_t(s.stirredSlot)] = nullptr;
    s.stirredSlot = -1;
}

// Lists what may have changed its pairs in this step: members of bodies that were awake, stirred
// colliders, and characters, which do not sleep. A fresh mark for each listing weeds out repeats
// without a set.
std::vector<ColliderState*> PhysicsWorld::Unsettled() {
    const uint64_t mark = ++listings;
    std::vector<ColliderState*> out;
    auto add = [&](ColliderState* s) {
        if (!s || s->listedAt == mark) return;
        s->listedAt = mark;
        out.push_back(s);
    };
    for (RigidbodyState* b : awake)
        for (ColliderState* m : b->members) add(m);
    for (ColliderState* s : stirred) add(s);
    for (ColliderState* s : characters) add(s);
    return out;
}

void PhysicsWorld::AddContactPair(ColliderState& a, ColliderState& b) {
    // The set and the two touching lists must agree. A pair already in the set is left alone, so a
    // collider does not appear twice in another's list.
    if (!contactPairs.insert(Key(a.collider, b.collider)).second) return;
    a.touching.push_back(&b);
    b.touching.push_back(&a);
}

void PhysicsWorld::EraseContactPair(ColliderState& a, ColliderState& b) {
    contactPairs.erase(Key(a.collider, b.collider));
    std::erase(a.touching, &b);
    std::erase(b.touching, &a);
}

// ---------------------------------------------------------------- triggers

namespace {

struct TriggerTest : btCollisionWorld::ContactResultCallback {
    PhysicsWorld* w = nullptr;
    ColliderState* self = nullptr;
    std::set<PhysicsWorld::PairKey>* out = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (ColliderState* other = PhysicsWorld::StandaloneOf(o)) {
            // At least one side has to be mobile, the same rule that TriggerPairFilter and
            // PairAllowed apply.
            if (other == self || (!self->mobile && !other->mobile)) return false;
            // Two triggers: the pair is tested once, from the lower address.
            return !(other->isTrigger && other < self);
        }
        if (RigidbodyState* b = PhysicsWorld::BodyOf(o)) return !b->members.empty() && b->rb != self->attachedTo;
        return false;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // A distance of zero or more means the shapes are near or just touching, which is not yet
        // an overlap.
        if (cp.getDistance() >= 0) return 0;
        // Bullet may hand over the two sides in either order, so the other one is found by
        // comparing objects.
        const btCollisionObjectWrapper* otherWrap = w0->getCollisionObject() == self->object.get() ? w1 : w0;
        // In a compound this is the child shape, whose user pointer RebuildShape set. The
        // placeholder sphere has none, hence the null check. Several points of one pair fall
        // together in the set.
        auto* leaf = static_cast<ColliderState*>(otherWrap->getCollisionShape()->getUserPointer());
        if (leaf && w->PairAllowed(*self, *leaf)) out->insert(PhysicsWorld::Key(self->collider, leaf->collider));
        return 0;
    }
};

// Every shape a moving collider passes on its way from the last pose to this one.
struct SweepTest : btCollisionWorld::ConvexResultCallback {
    PhysicsWorld* w = nullptr;
    ColliderState* self = nullptr;
    std::set<PhysicsWorld::PairKey>* out = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (ColliderState* other = PhysicsWorld::StandaloneOf(o))
            return other != self && (self->isTrigger || other->isTrigger);
        if (RigidbodyState* b = PhysicsWorld::BodyOf(o))
            return self->isTrigger && b != self->body && !b->members.empty();
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        // For a compound Bullet reports the child's number in m_triangleIndex, which LeafOf turns
        // into a member. A plain shape may come without any info, and -1 then stands for no child.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* leaf = PhysicsWorld::LeafOf(r.m_hitCollisionObject, child);
        if (leaf && (self->isTrigger || leaf->isTrigger) && w->PairAllowed(*self, *leaf))
            out->insert(PhysicsWorld::Key(self->collider, leaf->collider));
        // The value stays at its starting 1, so no hit shortens the sweep for those that follow.
        return m_closestHitFraction;  // keep looking: every hit counts
    }
};

// Pairs in creation order of their colliders.
bool ByAge(const PhysicsWorld::PairKey& x, const PhysicsWorld::PairKey& y) {
    auto ids = [](const PhysicsWorld::PairKey& k) {
        // Ids are ordered within a pair first, so the result does not depend on which collider the
        // key names first: (9, 4) becomes (4, 9) and sorts before (5, 6).
        const uint64_t a = k.first->InstanceId(), b = k.second->InstanceId();
        return std::pair{std::min(a, b), std::max(a, b)};
    };
    return ids(x) < ids(y);
}

// The broadphase keeps a pair while its boxes, grown by a margin, meet. Shapes whose own boxes
// stay apart cannot overlap, so the pair's exact test would find nothing.
bool BoxesMeet(const btCollisionObject& a, const btCollisionObject& b) {
    constexpr btScalar kSlack = 0.01f;  // well above the exact test's rounding
    btVector3 amin, amax, bmin, bmax;
    a.getCollisionShape()->getAabb(a.getWorldTransform(), amin, amax);
    b.getCollisionShape()->getAabb(b.getWorldTransform(), bmin, bmax);
    const btVector3 slack(kSlack, kSlack, kSlack);
    return TestAabbAgainstAabb2(amin - slack, amax + slack, bmin, bmax);
}

float SweepThreshold(const ColliderState& s) {
    btVector3 mn, mx;
    s.shape->getAabb(btTransform::getIdentity(), mn, mx);
    const btVector3 e = mx - mn;
    // A quarter of the thinnest side: a box of 1 x 0.2 x 2 is swept once it travels more than 0.05
    // in a step. Shorter moves are left to the overlap test.
    return 0.25f * std::min({e.x(), e.y(), e.z()});
}

}  // namespace

// Gathers the pairs overlapping at the end of the step in now and those crossed on the way in
// touched, then compares both with the last step's triggerPairs to decide who entered, left or
// passed through.
void PhysicsWorld::FindTriggerPairs(const std::vector<ColliderState*>& unsettled) {
    std::set<PairKey> now, touched;
    // Candidates are the broadphase's pairs with a trigger in them (see TriggerPairFilter).
    btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
    const btBroadphasePair* pairs = cache->getOverlappingPairArrayPtr();
    for (int i = 0, n = cache->getNumOverlappingPairs(); i < n; ++i) {
        if (!IsTrigger(pairs[i].m_pProxy0) && !IsTrigger(pairs[i].m_pProxy1)) continue;
        auto* o0 = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        ColliderState* s0 = StandaloneOf(o0);
        ColliderState* s1 = StandaloneOf(o1);
        const bool t0 = s0 && s0->isTrigger, t1 = s1 && s1->isTrigger;
        if (!t0 && !t1) continue;
        // Self must be a trigger. Of two triggers it is the one at the lower address, the same
        // choice TriggerTest makes; otherwise needsCollision would turn the pair down.
        ColliderState* self = t0 && t1 ? std::min(s0, s1) : t0 ? s0 : s1;
        btCollisionObject* other = self == s0 ? o1 : o0;
        if (Unmoved(*self->object) && Unmoved(*other)) {
            // Nothing moved: what was inside stays inside (a body asleep in a trigger is still in it).
            auto keep = [&](const ColliderState* leaf) {
                const PairKey k = Key(self->collider, leaf->collider);
                // Resting pairs are carried over, not added: a pair absent from the last step's
                // set is not created here.
                if (triggerPairs.count(k)) now.insert(k);
            };
            if (const ColliderState* os = StandaloneOf(other))
                keep(os);
            else if (const RigidbodyState* b = BodyOf(other))
                for (const ColliderState* m : b->members) keep(m);
            continue;
        }
        TriggerTest cb;
        cb.w = this;
        cb.self = self;
        cb.out = &now;
        if (cb.needsCollision(other->getBroadphaseHandle()) && BoxesMeet(*self->object, *other))
            world.contactPairTest(self->object.get(), other, cb);
    }
    // Fast movers: a small trigger can cross a thin one inside a single step. What slept
    // through the step is where it was.
    for (ColliderState* sp : unsettled) {
        ColliderState& s = *sp;
        if (!s.mobile) continue;
        // A collider that slept through the step keeps its previous pose as it is; one without
        // such a pose goes on, to get its first.
        if (const btCollisionObject* o = ObjectOf(s); s.hasPrevious && o && Still(o)) continue;  // where it was
        const btTransform cur = LeafPose(s);
        // Only convex shapes can be swept by Bullet, and the cast below relies on this check.
        // Without a previous pose there is no path to sweep.
        if (s.hasPrevious && s.shape->isConvex() &&
            (cur.getOrigin() - s.previous.getOrigin()).length() > SweepThreshold(s)) {
            SweepTest cb;
            cb.w = this;
            cb.self = &s;
            cb.out = &touched;
            world.convexSweepTest(static_cast<const btConvexShape*>(s.shape.get()), s.previous, cur, cb);
        }
        s.previous = cur;
        s.hasPrevious = true;
    }
    // Told in creation order, not address order, so a run replays the same way.
    std::vector<PairKey> exits, enters, passes;
    // Say A and B were inside, B and C are now, and the sweep met B and D. A then gets an exit, C
    // an enter, D both in a row, and B nothing.
    for (const PairKey& k : triggerPairs)
        if (!now.count(k)) exits.push_back(k);
    for (const PairKey& k : now)
        if (!triggerPairs.count(k)) enters.push_back(k);
    for (const PairKey& k : touched)
        if (!now.count(k) && !triggerPairs.count(k)) passes.push_back(k);
    for (auto* list : {&exits, &enters, &passes}) std::sort(list->begin(), list->end(), ByAge);
    for (const PairKey& k : exits) QueueTrigger(PhysicsEvent::TriggerExit, k.first, k.second);
    for (const PairKey& k : enters) QueueTrigger(PhysicsEvent::TriggerEnter, k.first, k.second);
    for (const PairKey& k : passes) {
        QueueTrigger(PhysicsEvent::TriggerEnter, k.first, k.second);
        QueueTrigger(PhysicsEvent::TriggerExit, k.first, k.second);
    }
    triggerPairs = std::move(now);
}

namespace {
// The objects told about an event of collider c: its own, and its body's when that is elsewhere.
std::vector<GameObject*> Receivers(Collider* c, Rigidbody* body) {
    // When the body sits on the collider's own object, that object is listed once, so its
    // behaviours do not hear the same event twice.
    std::vector<GameObject*> out{&c->gameObject()};
    if (body && &body->gameObject() != &c->gameObject()) out.push_back(&body->gameObject());
    return out;
}
}  // namespace

void PhysicsWorld::QueueTrigger(PhysicsEvent::Kind kind, Collider* a, Collider* b) {
    // The volume hears first, then what came into it; creation order breaks ties.
    auto rank = [](const Collider* c) {
        const ColliderState* s = c->state_;
        // Lower ranks hear first: an immobile trigger is 0, a mobile trigger 1, an immobile solid
        // 2 and a mobile solid 3. A player walking into a fixed volume gives 3 against 0, so the
        // volume's object is told first.
        return (s && s->isTrigger ? 0 : 2) + (s && s->mobile ? 1 : 0);
    };
    if (rank(b) < rank(a) || (rank(b) == rank(a) && b->InstanceId() < a->InstanceId())) std::swap(a, b);
    for (int side = 0; side < 2; ++side) {
        Collider* self = side == 0 ? a : b;
        Collider* other = side == 0 ? b : a;
        Rigidbody* body = self->state_ ? self->state_->attachedTo : nullptr;
        for (GameObject* go : Receivers(self, body)) pending.push_back({kind, go, self, other, {}});
    }
}

void PhysicsWorld::EndPairsOf(Collider* c) {
    // The pairs leave triggerPairs before any handler runs, so the next search does not report the
    // same exits again.
    std::vector<PairKey> ended;
    for (const PairKey& k : triggerPairs)
        if (k.first == c || k.second == c) ended.push_back(k);
    for (const PairKey& k : ended) triggerPairs.erase(k);
    // A world being torn down tells nobody: the behaviours are going too.
    if (Engine* e = Engine::TryGet(); !e || e->shuttingDown()) return;
    // Told at once, while the leaving collider still exists (it may be on its way out).
    std::vector<PhysicsEvent> saved = std::move(pending);
    pending.clear();
    for (const PairKey& k : ended) QueueTrigger(PhysicsEvent::TriggerExit, k.first, k.second);
    std::vector<PhysicsEvent> now = std::move(pending);
    pending = std::move(saved);
    for (const PhysicsEvent& e : now) DeliverNow(e);
}

// ---------------------------------------------------------------- contacts

void PhysicsWorld::FindContacts(const std::vector<ColliderState*>& unsettled) {
    // Collects this step's touching pairs with their points from Bullet's manifolds, compares them
    // with contactPairs, and queues an enter event for the new ones. Pairs that ended are
    // forgotten without an event.
    struct Found {
        ColliderState* a = nullptr;
        ColliderState* b = nullptr;
        std::vector<ContactPoint> pointsForA;  // normals towards a
    };
    std::map<PairKey, Found> now;
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (Still(o0, true) && Still(o1, true)) continue;  // asleep on something asleep or static: as it was
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Contacts come per Bullet object, so each point is traced to the member colliders it
            // touches; one manifold between two bodies can yield several pairs.
            ColliderState* l0 = LeafOf(o0, pt.m_index0);
            ColliderState* l1 = LeafOf(o1, pt.m_index1);
            if (!l0 || !l1 || l0->isTrigger || l1->isTrigger || l0 == l1) continue;
            const PairKey k = Key(l0->collider, l1->collider);
            Found& f = now[k];
            // Side a is the key's first collider, whichever way round Bullet lists the bodies, so
            // points from different manifolds of one pair share the same orientation.
            f.a = k.first == l0->collider ? l0 : l1;
            f.b = f.a == l0 ? l1 : l0;
            ContactPoint cp;
            cp.point = ToVec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from body 1 to body 0.
            cp.normal = ToVec(f.a == l0 ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB);
            cp.separation = pt.getDistance();
            cp.thisCollider = f.a->collider;
            cp.otherCollider = f.b->collider;
            f.pointsForA.push_back(cp);
        }
    }
    // A standalone collider has no body and counts as standing still, characters included.
    auto velocityOf = [](ColliderState* s) { return s->body ? ToVec(s->body->preStepVelocity) : Vec3(0); };
    std::vector<PairKey> fresh;
    for (auto& [k, f] : now)
        if (!contactPairs.count(k)) fresh.push_back(k);
    // A pair not seen this step has ended, unless both sides slept through it: only pairs
    // with an unsettled side can have.
    std::vector<std::pair<ColliderState*, ColliderState*>> ended;
    for (ColliderState* a : unsettled)
        for (ColliderState* b : a->touching) {
            if (now.count(Key(a->collider, b->collider))) continue;
            const btCollisionObject* oa = ObjectOf(*a);
            const btCollisionObject* ob = ObjectOf(*b);
            if (!(oa && ob && Still(oa, true) && Still(ob, true))) ended.emplace_back(a, b);
        }
    for (auto [a, b] : ended) EraseContactPair(*a, *b);
    for (const PairKey& k : fresh) AddContactPair(*now[k].a, *now[k].b);
    std::sort(fresh.begin(), fresh.end(), ByAge);
    for (const PairKey& k : fresh) {
        Found& f = now[k];
        for (int side = 0; side < 2; ++side) {
            ColliderState* self = side == 0 ? f.a : f.b;
            ColliderState* other = side == 0 ? f.b : f.a;
            Collision col;
            col.collider = other->collider;
            col.rigidbody = other->attachedTo;
            col.gameObject = &other->collider->gameObject();
            col.transform = &other->collider->transform();
            // Velocity of the other as seen from self: running at 5 along x into something at rest
            // gives -5 along x, and the other side is told +5.
            col.relativeVelocity = velocityOf(other) - velocityOf(self);
            for (ContactPoint cp : f.pointsForA) {
                // The points were stored from a's view, so for b the normal is reversed and the
                // two colliders change places.
                if (side == 1) {
                    cp.normal = -cp.normal;
                    std::swap(cp.thisCollider, cp.otherCollider);
                }
                col.contacts.push_back(cp);
            }
            for (GameObject* go : Receivers(self->collider, self->attachedTo))
                pending.push_back({PhysicsEvent::CollisionEnter, go, self->collider, other->collider, col});
        }
    }
}

// ---------------------------------------------------------------- delivery

void PhysicsWorld::DeliverNow(const PhysicsEvent& e) {
    // Both objects are held through references that turn null on destruction, so an event whose
    // target or other collider is gone is dropped.
    GameObject* go = e.target.Get();
    if (!go || !e.other) return;
    // The behaviours are listed before the first call, as a handler may add or remove components
    // and upset the walk over them. Each is looked up again before its turn, and so is the other
    // collider.
    std::vector<Ref<Behaviour>> receivers;
    for (const auto& comp : go->components())
        if (auto* b = dynamic_cast<Behaviour*>(comp.get())) receivers.emplace_back(b);
    for (const Ref<Behaviour>& r : receivers) {
        Behaviour* b = r.Get();
        Collider* other = e.other.Get();
        if (!other) return;
        if (!b || !b->enabled()) continue;
        switch (e.kind) {
            case PhysicsEvent::TriggerEnter:
                b->OnTriggerEnter(*other);
                break;
            case PhysicsEvent::TriggerExit:
                b->OnTriggerExit(*other);
                break;
            case PhysicsEvent::CollisionEnter: {
                // Each behaviour gets its own copy, so changes made by one handler do not reach
                // the next.
                Collision copy = e.collision;
                b->OnCollisionEnter(copy);
                break;
            }
        }
    }
}

void PhysicsWorld::Deliver() {
    // The queue is emptied into a local list before any handler runs. Whatever is queued during
    // delivery and not sent at once waits for the Deliver of the next step.
    std::vector<PhysicsEvent> events = std::move(pending);
    pending.clear();
    ++delivering;
    for (const PhysicsEvent& e : events) {
        // A collider switched off by an earlier handler has already had its exits.
        if (e.kind != PhysicsEvent::TriggerExit) {
            const Collider* self = e.self.Get();
            const Collider* other = e.other.Get();
            // Enter events are dropped if either collider was destroyed or has left the world
            // since they were queued. Exits skip this test, so an object can still learn that
            // something is no longer inside.
            if (!self || !other || !self->state_ || !other->state_) continue;
        }
        DeliverNow(e);
    }
    --delivering;
}

}  // namespace eng
