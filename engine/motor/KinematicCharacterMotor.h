#pragma once
// A kinematic capsule that walks: each fixed step it asks its controller for a rotation and a
// velocity, then moves by sweep-and-slide against solid colliders, climbs steps, follows
// gentle ramps and snaps to the ground while it stands on stable ground. Its capsule is an
// ordinary collider in the physics world, so the player's body fires triggers and blocks rays.
//
// The transform shows the simulated pose interpolated between fixed steps (when `interpolate`);
// TransientPosition / TransientRotation are the simulated pose itself. Moving the transform
// from outside (a cutscene, a respawn) is taken as a teleport. Dynamic bodies it walks into
// are pushed aside by the character's mass; static and kinematic ones only block.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

template <typename T>
class TypeBuilder;
class Collider;
class CapsuleCollider;

struct HitStabilityReport {
    bool IsStable = false;
    bool FoundInnerNormal = false;
    Vec3 InnerNormal{0, 1, 0};
    bool FoundOuterNormal = false;
    Vec3 OuterNormal{0, 1, 0};
    bool ValidStepDetected = false;
    Collider* SteppedCollider = nullptr;
};

struct CharacterGroundingReport {
    bool FoundAnyGround = false;
    bool IsStableOnGround = false;
    Vec3 GroundNormal{0, 1, 0};
    Vec3 InnerGroundNormal{0, 1, 0};
    Vec3 GroundPoint{0, 0, 0};
    Collider* GroundCollider = nullptr;
};

// Implemented by whatever drives a character (the player, a creature). Called each fixed step
// in this order: BeforeCharacterUpdate, PostGroundingUpdate, UpdateRotation, UpdateVelocity,
// AfterCharacterUpdate; the hit calls come from inside the movement.
class ICharacterController {
public:
    virtual ~ICharacterController() = default;
    virtual void BeforeCharacterUpdate(float dt) = 0;
    virtual void PostGroundingUpdate(float dt) = 0;
    virtual void UpdateRotation(Quat& currentRotation, float dt) = 0;
    virtual void UpdateVelocity(Vec3& currentVelocity, float dt) = 0;
    virtual void AfterCharacterUpdate(float dt) = 0;
    virtual bool IsColliderValidForCollisions(Collider* collider) = 0;
    virtual void OnGroundHit(Collider* collider, const Vec3& normal, const Vec3& point, HitStabilityReport& report) = 0;
    virtual void OnMovementHit(Collider* collider, const Vec3& normal, const Vec3& point,
                               HitStabilityReport& report) = 0;
    // The capsule was found inside a collider and pushed out of it.
    virtual void OnDiscreteCollisionDetected(Collider* collider) = 0;
};

class KinematicCharacterMotor final : public Behaviour {
public:
    // The capsule, standing on the transform's origin by default.
    float capsuleRadius = 0.5f;
    float capsuleHeight = 2.f;
    float capsuleYOffset = 1.f;
    float maxStableSlopeAngle = 60.f;  // degrees from CharacterUp
    int stableGroundLayers = ~0;
    int collidableLayers = ~0;
    float groundDetectionExtraDistance = 0.f;
    bool stepHandling = true;
    float maxStepHeight = 0.3f;
    int maxMovementIterations = 5;
    int maxDecollisionIterations = 3;
    bool interpolate = true;
    // What the character weighs against dynamic bodies it walks into: they are pushed along the
    // ground as if hit by this mass, so light ones move off nearly at walking pace and heavy ones
    // barely. 0 pushes nothing.
    float mass = 80.f;

    ICharacterController* CharacterController = nullptr;

    CharacterGroundingReport GroundingStatus;
    CharacterGroundingReport LastGroundingStatus;
    Vec3 BaseVelocity{0, 0, 0};                  // what the controller asked for, after the movement's hits
    Vec3 Velocity() const { return velocity_; }  // what the character really moved, per second
    const Vec3& TransientPosition() const { return position_; }
    const Quat& TransientRotation() const { return rotation_; }
    Vec3 CharacterUp() const { return rotation_ * Vec3(0, 1, 0); }
    Vec3 CharacterForward() const { return rotation_ * Vec3(0, 0, 1); }
    Vec3 CharacterRight() const { return rotation_ * Vec3(1, 0, 0); }
    CapsuleCollider* Capsule() const { return capsule_; }

    // Skips ground probing and snapping for `time` seconds (and this step), so a jump can leave.
    void ForceUnground(float time = 0.1f);
    bool MustUnground() const { return mustUnground_ || mustUngroundTime_ > 0; }
    // Places the character; bypassing interpolation also puts the transform there at once.
    void SetPositionAndRotation(const Vec3& position, const Quat& rotation, bool bypassInterpolation = true);
    void SetPosition(const Vec3& position, bool bypassInterpolation = true);
    void SetRotation(const Quat& rotation, bool bypassInterpolation = true);
    // `direction` turned to lie along a surface with the given normal, as seen from CharacterUp.
    Vec3 GetDirectionTangentToSurface(const Vec3& direction, const Vec3& surfaceNormal) const;
    bool IsStableOnNormal(const Vec3& normal) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;

    static void Describe(TypeBuilder<KinematicCharacterMotor>& t);

private:
    struct Hit;
    void Simulate(float dt);
    void AdoptExternalMove();
    void FitCapsule();
    void ResolveOverlaps();
    void ProbeGround(float distance);
    void Move(const Vec3& delta, float dt);
    bool TryStep(Vec3& position, const Vec3& horizontal, const Hit& obstacle, HitStabilityReport& report);
    bool Sweep(const Vec3& from, const Vec3& direction, float distance, Hit& hit) const;
    bool Valid(const Collider& c) const;
    void Push(const Collider& c, const Vec3& normal, const Vec3& velocity);
    void WriteTransform(const Vec3& p, const Quat& q);

    CapsuleCollider* capsule_ = nullptr;
    Vec3 position_{0, 0, 0};
    Quat rotation_{1, 0, 0, 0};
    Vec3 previousPosition_{0, 0, 0};  // for interpolation
    Quat previousRotation_{1, 0, 0, 0};
    Vec3 velocity_{0, 0, 0};
    bool mustUnground_ = false;
    float mustUngroundTime_ = 0;
    uint64_t writtenChange_ = ~0ull;
};

}  // namespace eng
