#include "engine/motor/KinematicCharacterMotor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace eng {
namespace {

// Kept between the capsule and whatever it touches, so the next sweep never starts inside.
constexpr float kSkin = 0.01f;
// Ground is looked for this far below while airborne; a stable character looks a step down.
constexpr float kAirProbe = 0.02f;
// How far past a step's edge flat ground must go for it to count as a step.
constexpr float kMinStepDepth = 0.05f;

}  // namespace

struct KinematicCharacterMotor::Hit {
    Collider* collider = nullptr;
    Vec3 normal{0, 1, 0};
    Vec3 point{0, 0, 0};
    float distance = 0;
};

void KinematicCharacterMotor::Awake() {
    capsule_ = GetComponent<CapsuleCollider>();
    if (!capsule_) capsule_ = gameObject().AddComponent<CapsuleCollider>();
    capsule_->characterCapsule_ = true;
    FitCapsule();
    position_ = previousPosition_ = transform().position();
    rotation_ = previousRotation_ = transform().rotation();
    writtenChange_ = transform().changeCount();
}

void KinematicCharacterMotor::OnEnable() {
    if (capsule_) capsule_->SetEnabled(true);
    AdoptExternalMove();
}

void KinematicCharacterMotor::OnDisable() {
    if (capsule_) capsule_->SetEnabled(false);
}

void KinematicCharacterMotor::FitCapsule() {
    if (!capsule_) return;
    capsule_->radius = capsuleRadius;
    capsule_->height = capsuleHeight;
    capsule_->direction = 1;
    capsule_->center = Vec3(0, capsuleYOffset, 0);
}

void KinematicCharacterMotor::WriteTransform(const Vec3& p, const Quat& q) {
    transform().SetPositionAndRotation(p, q);
    writtenChange_ = transform().changeCount();
}

void KinematicCharacterMotor::AdoptExternalMove() {
    if (transform().changeCount() == writtenChange_) return;
    position_ = previousPosition_ = transform().position();
    rotation_ = previousRotation_ = transform().rotation();
    writtenChange_ = transform().changeCount();
}

void KinematicCharacterMotor::ForceUnground(float time) {
    mustUnground_ = true;
    mustUngroundTime_ = std::max(time, 0.f);
}

void KinematicCharacterMotor::SetPositionAndRotation(const Vec3& p, const Quat& q, bool bypassInterpolation) {
    AdoptExternalMove();
    position_ = p;
    rotation_ = glm::normalize(q);
    if (bypassInterpolation) {
        previousPosition_ = position_;
        previousRotation_ = rotation_;
        WriteTransform(position_, rotation_);
    }
}

void KinematicCharacterMotor::SetPosition(const Vec3& p, bool bypassInterpolation) {
    AdoptExternalMove();
    SetPositionAndRotation(p, rotation_, bypassInterpolation);
}

void KinematicCharacterMotor::SetRotation(const Quat& q, bool bypassInterpolation) {
    AdoptExternalMove();
    SetPositionAndRotation(position_, q, bypassInterpolation);
}

Vec3 KinematicCharacterMotor::GetDirectionTangentToSurface(const Vec3& direction, const Vec3& surfaceNormal) const {
    const Vec3 right = glm::cross(direction, CharacterUp());
    const Vec3 along = glm::cross(surfaceNormal, right);
    const float len = glm::length(along);
    if (len < 1e-6f) {
        // Straight up or down: the plain projection onto the surface is all there is.
        const Vec3 flat = direction - surfaceNormal * glm::dot(direction, surfaceNormal);
        const float fl = glm::length(flat);
        return fl < 1e-6f ? Vec3(0) : flat / fl;
    }
    return along / len;
}

bool KinematicCharacterMotor::IsStableOnNormal(const Vec3& normal) const {
    const float c = std::clamp(glm::dot(glm::normalize(normal), CharacterUp()), -1.f, 1.f);
    return glm::degrees(std::acos(c)) <= maxStableSlopeAngle + 1e-3f;
}

bool KinematicCharacterMotor::Valid(const Collider& c) const {
    if (&c == capsule_ || c.isTrigger) return false;
    if (c.transform().IsChildOf(&transform())) return false;  // what the character carries
    return !CharacterController || CharacterController->IsColliderValidForCollisions(const_cast<Collider*>(&c));
}

bool KinematicCharacterMotor::Sweep(const Vec3& from, const Vec3& direction, float distance, Hit& hit) const {
    const Vec3 up = CharacterUp();
    const float half = std::max(capsuleHeight * 0.5f - capsuleRadius, 0.f);
    const Vec3 centre = from + rotation_ * Vec3(0, capsuleYOffset, 0);
    RaycastHit rh;
    const ColliderFilter filter = [this](const Collider& c) { return Valid(c); };
    if (!Physics::CapsuleCast(centre - up * half, centre + up * half, capsuleRadius, direction, rh, distance,
                              collidableLayers, QueryTriggers::Ignore, filter))
        return false;
    hit.collider = rh.collider;
    hit.normal = rh.normal;
    hit.point = rh.point;
    hit.distance = rh.distance;
    return true;
}

void KinematicCharacterMotor::ResolveOverlaps() {
    const Vec3 up = CharacterUp();
    const float half = std::max(capsuleHeight * 0.5f - capsuleRadius, 0.f);
    const ColliderFilter filter = [this](const Collider& c) { return Valid(c); };
    for (int i = 0; i < maxDecollisionIterations; ++i) {
        const Vec3 centre = position_ + rotation_ * Vec3(0, capsuleYOffset, 0);
        const auto found = Physics::CapsulePenetrations(centre - up * half, centre + up * half, capsuleRadius,
                                                        collidableLayers, filter);
        if (found.empty()) return;
        for (const Penetration& p : found) {
            position_ += p.direction * (p.distance + kSkin * 0.5f);
            if (CharacterController) CharacterController->OnDiscreteCollisionDetected(p.collider);
        }
    }
}

void KinematicCharacterMotor::ProbeGround(float distance) {
    const Vec3 up = CharacterUp();
    Hit h;
    if (!Sweep(position_, -up, distance + kSkin, h)) return;
    CharacterGroundingReport& g = GroundingStatus;
    g.FoundAnyGround = true;
    g.GroundCollider = h.collider;
    g.GroundPoint = h.point;
    g.GroundNormal = g.InnerGroundNormal = h.normal;

    HitStabilityReport report;
    // Straight down from the bottom sphere: on an edge the swept normal leans, the floor
    // under the character's middle tells whether it really stands on something flat.
    const Vec3 bottom = position_ + rotation_ * Vec3(0, capsuleYOffset - capsuleHeight * 0.5f + capsuleRadius, 0);
    RaycastHit under;
    if (Physics::Raycast(bottom, -up, under, capsuleRadius + distance + 2 * kSkin, collidableLayers) &&
        Valid(*under.collider)) {
        report.FoundInnerNormal = true;
        report.InnerNormal = under.normal;
        g.InnerGroundNormal = under.normal;
    }
    report.FoundOuterNormal = true;
    report.OuterNormal = h.normal;
    const bool layerOk = (1u << unsigned(h.collider->gameObject().layer())) & unsigned(stableGroundLayers);
    const bool sweptStable = IsStableOnNormal(h.normal);
    report.IsStable = layerOk && (sweptStable || (report.FoundInnerNormal && IsStableOnNormal(report.InnerNormal)));
    if (CharacterController) CharacterController->OnGroundHit(h.collider, h.normal, h.point, report);
    g.IsStableOnGround = report.IsStable;
    if (report.IsStable && !sweptStable) g.GroundNormal = report.InnerNormal;
    // Stand on it: stay a skin above, so walking over it never starts a sweep inside it.
    if (g.IsStableOnGround) position_ -= up * std::max(h.distance - kSkin, 0.f);
}

bool KinematicCharacterMotor::TryStep(Vec3& position, const Vec3& horizontal, const Hit& obstacle,
                                      HitStabilityReport& report) {
    const float hl = glm::length(horizontal);
    if (hl < 1e-5f || maxStepHeight <= 0) return false;
    const Vec3 up = CharacterUp();
    const Vec3 dir = horizontal / hl;
    Hit h;
    float rise = maxStepHeight;
    if (Sweep(position, up, maxStepHeight + kSkin, h)) rise = std::max(h.distance - kSkin, 0.f);
    if (rise < 1e-3f) return false;
    const Vec3 raised = position + up * rise;
    // Is there a step at all? Raised, the capsule must clear the obstacle until its middle is
    // past the edge, and find flat ground there no higher than a step.
    Vec3 toEdge = obstacle.point - position;
    toEdge -= up * glm::dot(toEdge, up);
    const float depth = std::max(glm::dot(toEdge, dir), 0.f) + kMinStepDepth;
    if (Sweep(raised, dir, depth + kSkin, h)) return false;  // a wall at step height too
    const Vec3 probe = raised + dir * depth;
    if (!Sweep(probe, -up, rise + kSkin, h)) return false;  // nothing to stand on up there
    const float gain = rise - std::max(h.distance - kSkin, 0.f);
    if (gain < 0.005f || gain > maxStepHeight + 1e-3f || !IsStableOnNormal(h.normal)) return false;
    // Valid: go up, on by this step's share of the move, and down onto the edge or the top.
    Vec3 at = raised + dir * hl;
    if (!Sweep(at, -up, rise + kSkin, h)) return false;
    at -= up * std::max(h.distance - kSkin, 0.f);
    report.ValidStepDetected = true;
    report.SteppedCollider = h.collider;
    report.IsStable = true;
    position = at;
    return true;
}

void KinematicCharacterMotor::Move(const Vec3& delta, float dt) {
    (void)dt;
    const Vec3 up = CharacterUp();
    Vec3 remaining = delta;
    Vec3 vel = BaseVelocity;
    Vec3 previousNormal(0);
    bool hasPrevious = false;
    for (int i = 0; i < maxMovementIterations && glm::length(remaining) > 1e-6f; ++i) {
        const float len = glm::length(remaining);
        const Vec3 dir = remaining / len;
        Hit h;
        if (!Sweep(position_, dir, len + kSkin, h)) {
            position_ += remaining;
            remaining = Vec3(0);
            break;
        }
        const float travel = std::min(std::max(h.distance - kSkin, 0.f), len);
        position_ += dir * travel;
        remaining = dir * (len - travel);

        HitStabilityReport report;
        const bool layerOk = (1u << unsigned(h.collider->gameObject().layer())) & unsigned(stableGroundLayers);
        report.IsStable = layerOk && IsStableOnNormal(h.normal);
        const bool grounded = GroundingStatus.IsStableOnGround && !MustUnground();
        if (stepHandling && grounded && !report.IsStable) {
            const Vec3 horizontal = remaining - up * glm::dot(remaining, up);
            if (TryStep(position_, horizontal, h, report)) {
                if (CharacterController) CharacterController->OnMovementHit(h.collider, h.normal, h.point, report);
                remaining = Vec3(0);
                break;
            }
        }
        if (CharacterController) CharacterController->OnMovementHit(h.collider, h.normal, h.point, report);
        if (!report.IsStable) Push(*h.collider, h.normal, vel);

        Vec3 n = h.normal;
        if (grounded && !report.IsStable && glm::dot(n, up) > 0) {
            // A wall seen from the ground is vertical: sliding along it must not climb it. One
            // that faces down (the lower edge of a wall over a ramp, an overhang) is kept as it
            // is: made vertical, it would leave the climb that runs into it, and the character
            // would wedge there instead of sliding off along the edge.
            const Vec3 flat = n - up * glm::dot(n, up);
            if (glm::length(flat) > 1e-4f) n = glm::normalize(flat);
        }
        if (grounded && report.IsStable) {
            // Onto a ramp: keep going the same way along its surface at the same speed.
            remaining = GetDirectionTangentToSurface(remaining, n) * glm::length(remaining);
            vel = GetDirectionTangentToSurface(vel, n) * glm::length(vel);
        } else {
            remaining -= n * glm::dot(remaining, n);
            const float into = glm::dot(vel, n);
            if (into < 0) vel -= n * into;
        }
        if (hasPrevious && glm::dot(remaining, previousNormal) < -1e-6f) {
            // Between two surfaces: only the crease they make is left.
            Vec3 crease = glm::cross(previousNormal, n);
            const float cl = glm::length(crease);
            if (cl < 1e-4f) {
                remaining = Vec3(0);
                break;
            }
            crease /= cl;
            remaining = crease * glm::dot(remaining, crease);
            vel = crease * glm::dot(vel, crease);
        }
        previousNormal = n;
        hasPrevious = true;
    }
    BaseVelocity = vel;
}

void KinematicCharacterMotor::Push(const Collider& c, const Vec3& normal, const Vec3& velocity) {
    Rigidbody* rb = c.attachedRigidbody();
    if (!rb || rb->isKinematic || rb->mass <= 0 || mass <= 0) return;
    // Along the ground only: walking into a body neither lifts it nor drives it into the floor.
    const Vec3 up = CharacterUp();
    Vec3 dir = -(normal - up * glm::dot(normal, up));
    const float len = glm::length(dir);
    if (len < 1e-4f) return;
    dir /= len;
    const float into = glm::dot(velocity, dir);
    if (into <= 0) return;
    // The speed a plastic collision of the two would leave; only ever sped up to it, so hitting
    // the same body twice in one move adds nothing.
    const float want = into * mass / (mass + rb->mass);
    const float has = glm::dot(rb->velocity(), dir);
    if (want > has) rb->AddForce(dir * (want - has), ForceMode::VelocityChange);
}

void KinematicCharacterMotor::Simulate(float dt) {
    if (dt <= 0) return;
    Physics::Get().SyncTransforms();
    AdoptExternalMove();
    FitCapsule();
    previousPosition_ = position_;
    previousRotation_ = rotation_;
    const Vec3 start = position_;
    ICharacterController* c = CharacterController;
    if (c) c->BeforeCharacterUpdate(dt);

    ResolveOverlaps();
    LastGroundingStatus = GroundingStatus;
    GroundingStatus = CharacterGroundingReport{};
    GroundingStatus.GroundNormal = GroundingStatus.InnerGroundNormal = CharacterUp();
    if (mustUngroundTime_ > 0) mustUngroundTime_ -= dt;
    if (mustUnground_ || mustUngroundTime_ > 0) {
        mustUnground_ = false;
    } else {
        const float reach = LastGroundingStatus.IsStableOnGround ? std::max(maxStepHeight, kAirProbe) : kAirProbe;
        ProbeGround(reach + groundDetectionExtraDistance);
    }
    if (c) c->PostGroundingUpdate(dt);

    Quat rot = rotation_;
    if (c) c->UpdateRotation(rot, dt);
    rotation_ = glm::normalize(rot);
    Vec3 vel = BaseVelocity;
    if (c) c->UpdateVelocity(vel, dt);
    BaseVelocity = vel;
    // A jump asked for just now leaves the ground in this very move.
    if (MustUnground()) GroundingStatus.IsStableOnGround = false;

    Move(BaseVelocity * dt, dt);
    velocity_ = (position_ - start) / dt;
    if (c) c->AfterCharacterUpdate(dt);
    WriteTransform(position_, rotation_);
}

void KinematicCharacterMotor::FixedUpdate() { Simulate(Time::fixedDeltaTime()); }

void KinematicCharacterMotor::Update() {
    if (!interpolate) return;
    if (transform().changeCount() != writtenChange_) return;  // moved from outside: leave it
    const TimeState& t = Engine::Get().time();
    const float alpha = t.fixedDeltaTime > 0 ? std::clamp(float(t.fixedAccumulator / t.fixedDeltaTime), 0.f, 1.f) : 1.f;
    WriteTransform(glm::mix(previousPosition_, position_, alpha), glm::slerp(previousRotation_, rotation_, alpha));
}

void KinematicCharacterMotor::Describe(TypeBuilder<KinematicCharacterMotor>& t) {
    t.Field("capsuleRadius", &KinematicCharacterMotor::capsuleRadius)
        .Field("capsuleHeight", &KinematicCharacterMotor::capsuleHeight)
        .Field("capsuleYOffset", &KinematicCharacterMotor::capsuleYOffset)
        .Field("maxStableSlopeAngle", &KinematicCharacterMotor::maxStableSlopeAngle)
        .Field("stableGroundLayers", &KinematicCharacterMotor::stableGroundLayers)
        .Field("collidableLayers", &KinematicCharacterMotor::collidableLayers)
        .Field("groundDetectionExtraDistance", &KinematicCharacterMotor::groundDetectionExtraDistance)
        .Field("stepHandling", &KinematicCharacterMotor::stepHandling)
        .Field("maxStepHeight", &KinematicCharacterMotor::maxStepHeight)
        .Field("maxMovementIterations", &KinematicCharacterMotor::maxMovementIterations)
        .Field("maxDecollisionIterations", &KinematicCharacterMotor::maxDecollisionIterations)
        .Field("interpolate", &KinematicCharacterMotor::interpolate)
        .Field("mass", &KinematicCharacterMotor::mass);
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::KinematicCharacterMotor)
