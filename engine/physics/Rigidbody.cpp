/*
 * Turns a component's velocity, force and pose calls into calls on its Bullet body. Velocity and
 * force calls first fetch that body through a helper that applies changed settings. While there is
 * no body, they collect in the pending fields instead; once there is one, changes to a body that
 * is kinematic or has no mass are dropped. Pose targets are only recorded in the shared state, for
 * the physics step to use.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {
// The Bullet body, rebuilt first if mass or another setting changed since the last step, so a
// force right after setting the mass uses the new one.
btRigidBody* BodyOf(RigidbodyState* s) {
    if (!s) return nullptr;
    // The refresh may replace the Bullet body, so the pointer is read after it and should not be
    // kept across calls. A non-null result also means state_ is set, which lets callers read
    // state_->Dynamic() without a check.
    if (Physics* p = Physics::TryGet()) p->world().RefreshBody(*s);
    return s->body.get();
}
}  // namespace

Vec3 Rigidbody::velocity() const {
    if (btRigidBody* b = BodyOf(state_)) return ToVec(b->getLinearVelocity());
    return pendingVelocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
    btRigidBody* b = BodyOf(state_);
    if (!b) {
        pendingVelocity_ = v;
        return;
    }
    if (!state_->Dynamic()) return;
    // Bullet's velocity setter stores what it is given, so the factor is applied here: an axis
    // with factor 0 gets no velocity.
    b->setLinearVelocity(ToBt(v) * b->getLinearFactor());
    // A sleeping body is not integrated, so without this the new velocity would have no effect
    // until something else woke it.
    b->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = BodyOf(state_)) return ToVec(b->getAngularVelocity());
    return pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    btRigidBody* b = BodyOf(state_);
    if (!b) {
        pendingAngularVelocity_ = w;
        return;
    }
    if (!state_->Dynamic()) return;
    b->setAngularVelocity(ToBt(w) * b->getAngularFactor());
    b->activate(true);
}

void Rigidbody::AddForce(const Vec3& v, ForceMode mode) {
    btRigidBody* b = BodyOf(state_);
    // Keeps the division below defined when mass is zero or negative. With mass 2, an impulse of
    // 10 adds 5 to the pending velocity and an acceleration of 3 adds a force of 6.
    const float m = mass > 0 ? mass : 1.f;
    if (!b) {
        switch (mode) {
            case ForceMode::Force:
                pendingForce_ += v;
                break;
            case ForceMode::Acceleration:
                pendingForce_ += v * m;
                break;
            case ForceMode::Impulse:
                pendingVelocity_ += v / m;
                break;
            case ForceMode::VelocityChange:
                pendingVelocity_ += v;
                break;
        }
        return;
    }
    if (!state_->Dynamic()) return;
    // Bullet scales forces and impulses by the linear factor, so frozen axes stay still.
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(ToBt(v));
            break;
        case ForceMode::Acceleration:
            b->applyCentralForce(ToBt(v * m));
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(ToBt(v));
            break;
        case ForceMode::VelocityChange:
            // Bullet divides an impulse by the mass, so multiplying first cancels it: with mass 2,
            // a change of 3 is an impulse of 6 and adds 3.
            b->applyCentralImpulse(ToBt(v * m));
            break;
    }
    b->activate(true);
}

void Rigidbody::AddTorque(const Vec3& v, ForceMode mode) {
    btRigidBody* b = BodyOf(state_);
    if (!b) {
        if (mode == ForceMode::VelocityChange)
            pendingAngularVelocity_ += v;
        else
            pendingTorque_ += v;
        return;
    }
    if (!state_->Dynamic()) return;
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(ToBt(v));
            break;
        case ForceMode::Acceleration: {
            // Angular acceleration: torque = I * a in the body's frame.
            const btMatrix3x3& basis = b->getWorldTransform().getBasis();
            // The basis is a pure rotation, so its transpose is its inverse and takes the world
            // vector into the body's frame, where the inertia is diagonal.
            const btVector3 local = basis.transpose() * ToBt(v);
            const btVector3 inv = b->getInvInertiaDiagLocal();
            // An axis with inverse inertia 0 cannot be turned; it gets 0 here rather than a
            // division by zero. An inverse of 0.5 gives inertia 2, so an acceleration of 3 needs a
            // torque of 6.
            const btVector3 inertia(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0,
                                    inv.z() > 0 ? 1 / inv.z() : 0);
            b->applyTorque(basis * (local * inertia));
            break;
        }
        case ForceMode::Impulse:
            b->applyTorqueImpulse(ToBt(v));
            break;
        case ForceMode::VelocityChange:
            // Added directly, so inertia plays no part; the angular factor has to be applied by
            // hand as in SetAngularVelocity.
            b->setAngularVelocity(b->getAngularVelocity() + ToBt(v) * b->getAngularFactor());
            break;
    }
    b->activate(true);
}

void Rigidbody::MovePosition(const Vec3& p) {
    if (!state_) {
        transform().SetPosition(p);
        return;
    }
    // Only the latest target is kept: a second call before the step replaces the first.
    state_->hasMoveTarget = true;
    state_->movePosition = p;
}

void Rigidbody::MoveRotation(const Quat& q) {
    if (!state_) {
        transform().SetRotation(q);
        return;
    }
    state_->hasRotationTarget = true;
    state_->moveRotation = glm::normalize(q);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = BodyOf(state_);
    // A body that is merely about to fall asleep still counts as awake, and so does a missing one.
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = BodyOf(state_)) b->activate(true);
}

void Rigidbody::OnEnable() { Physics::Get().AddBody(this); }

void Rigidbody::OnDisable() {
    // Unlike enabling, this accepts that physics may already be gone, and then does nothing.
    if (Physics* p = Physics::TryGet()) p->RemoveBody(this);
}

void Rigidbody::OnDestroy() {
    if (Physics* p = Physics::TryGet()) p->RemoveBody(this);
}

void Rigidbody::Describe(TypeBuilder<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("constraints", &Rigidbody::constraints);
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::Rigidbody)
