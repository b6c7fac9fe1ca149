/*
 * Connects colliders to the physics world and lists their fields for the type registry. Enabling
 * hands the collider to Physics, disabling or destroying takes it out, and state_ links it to its
 * shape there, from which the bounds are read. The shape types add their own fields to the
 * inherited ones.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

Rigidbody* Collider::attachedRigidbody() const {
    // Starts at its own object and climbs. A body without state_ is passed over, so one higher up
    // can still be found.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->state_) return rb;
    return nullptr;
}

int Collider::layer() const { return gameObject().layer(); }

void Collider::GetWorldBounds(Vec3& min, Vec3& max) const {
    min = max = Vec3(0);
    // The zero box set above is the answer when there is no shape or no world to ask.
    if (!state_ || !state_->shape) return;
    Physics* p = Physics::TryGet();
    if (!p) return;
    btVector3 mn, mx;
    state_->shape->getAabb(p->world().LeafPose(*state_), mn, mx);
    min = ToVec(mn);
    max = ToVec(mx);
}

void Collider::OnEnable() { Physics::Get().AddCollider(this); }

void Collider::OnDisable() {
    if (Physics* p = Physics::TryGet()) p->RemoveCollider(this);
}

void Collider::OnDestroy() {
    // Physics may be gone already when objects are destroyed; TryGet then gives null and the
    // removal is skipped.
    if (Physics* p = Physics::TryGet()) p->RemoveCollider(this);
}

void Collider::Describe(TypeBuilder<Collider>& t) {
    t.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) { t.Inherit<Collider>().Field("size", &BoxCollider::size); }

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
    t.Inherit<Collider>().Field("radius", &SphereCollider::radius);
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
    t.Inherit<Collider>()
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

void MeshCollider::Describe(TypeBuilder<MeshCollider>& t) {
    t.Inherit<Collider>().Field("primitive", &MeshCollider::primitive).Field("size", &MeshCollider::size);
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::BoxCollider)
ENG_REGISTER_COMPONENT(eng::SphereCollider)
ENG_REGISTER_COMPONENT(eng::CapsuleCollider)
ENG_REGISTER_COMPONENT(eng::MeshCollider)
