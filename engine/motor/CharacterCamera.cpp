/*
 * Places an orbit camera once per UpdateWithInput call. Input turns a planar direction and a pitch
 * angle, the followed position is smoothed and lowered under ceilings, and a sphere cast backwards
 * from there shortens the distance when scenery is in the way. The target distance is what the
 * player asked for, while the current distance is what is shown and chases either the target or
 * the obstruction. Nothing moves until a transform or a point has been set to follow.
 */
#include "engine/motor/CharacterCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace eng {
namespace {

// Exponential smoothing that reads the same at any frame rate.
float Blend(float sharpness, float dt) { return 1.f - std::exp(-sharpness * dt); }

constexpr float kHeadroomSkin = 0.01f;

}  // namespace

// Target and current distance start equal, so the view does not glide in on the first update. A
// transform set in the scene data goes through SetFollowTransform, which then replaces the heading
// taken from the camera itself.
void CharacterCamera::Awake() {
    TargetDistance = currentDistance_ = std::clamp(defaultDistance, minDistance, maxDistance);
    verticalAngle_ = std::clamp(defaultVerticalAngle, minVerticalAngle, maxVerticalAngle);
    Vec3 f = transform().forward();
    f.y = 0;
    if (glm::length(f) > 1e-4f) PlanarDirection = glm::normalize(f);
    if (followTransform) SetFollowTransform(followTransform.Get());
}

// A followed transform brings its own up, so the orbit tilts with it; a fixed point uses world up.
Vec3 CharacterCamera::Up() const {
    const Transform* t = followTransform.Get();
    return t ? t->up() : Vec3(0, 1, 0);
}

Vec3 CharacterCamera::FollowTarget() const {
    if (const Transform* t = followTransform.Get()) return t->position();
    return followPoint_;
}

bool CharacterCamera::Ignores(const Collider& c) const {
    for (const Ref<Collider>& r : IgnoredColliders)
        if (r.Get() == &c) return true;
    return false;
}

// Example with a probe depth of 0.5: a hit at 0.3 returns a point 0.29 above the origin, which is
// 0.21 below the followed point. Without a hit the point comes back unchanged.
Vec3 CharacterCamera::WithHeadroom(const Vec3& point, const Vec3& up) {
    headBlocked_ = false;
    if (headroomProbeDepth <= 0) return point;
    // Cast from inside the body, which the cast passes out of unhit: the followed point may
    // already be inside the ceiling, and a cast started there would not see it.
    const Vec3 origin = point - up * headroomProbeDepth;
    RaycastHit hit;
    const ColliderFilter keep = [this](const Collider& c) { return !Ignores(c); };
    if (!Physics::SphereCast(origin, obstructionCheckRadius, up, hit, headroomProbeDepth, obstructionLayers,
                             QueryTriggers::Ignore, keep))
        return point;
    headBlocked_ = true;
    // A hair short of touching: the orbit's own cast from here must still see the ceiling.
    return origin + up * std::max(hit.distance - kHeadroomSkin, 0.f);
}

void CharacterCamera::SetFollowTransform(Transform* t) {
    // Assigned before Up() is called below, which reads it. Passing null also clears the fixed
    // point, so updates stop until a new target is set.
    followTransform = t;
    hasPoint_ = false;
    if (!t) return;
    // Only the part of forward across the up axis gives a heading; when the target looks nearly
    // straight along up, the old heading stays.
    Vec3 f = t->forward() - Up() * glm::dot(t->forward(), Up());
    if (glm::length(f) > 1e-4f) PlanarDirection = glm::normalize(f);
    currentFollowPosition_ = t->position();
    started_ = true;
}

void CharacterCamera::SetFollowPoint(const Vec3& p) {
    followTransform.Reset();
    followPoint_ = p;
    // Only the very first target is jumped to; later points are approached through
    // followingSharpness.
    if (!hasPoint_ && !started_) currentFollowPosition_ = p;
    hasPoint_ = true;
    started_ = true;
}

void CharacterCamera::UpdateWithInput(float dt, float zoomInput, const Vec3& rotationInput) {
    if (!followTransform && !hasPoint_) return;
    const Vec3 up = Up();
    Vec3 input = rotationInput;
    if (invertX) input.x = -input.x;
    if (invertY) input.y = -input.y;

    // Turn: yaw around the followed up, pitch within the limits.
    const Quat yaw = glm::angleAxis(glm::radians(input.x * rotationSpeed), up);
    Vec3 planar = yaw * PlanarDirection;
    // Up may have tilted since the last update, so the heading is flattened against it again. A
    // near-zero result keeps the previous heading rather than normalising it.
    planar -= up * glm::dot(planar, up);
    if (glm::length(planar) > 1e-5f) PlanarDirection = glm::normalize(planar);
    // Subtracted because positive angles look down while positive input looks up.
    verticalAngle_ = std::clamp(verticalAngle_ - input.y * rotationSpeed, minVerticalAngle, maxVerticalAngle);
    const Quat planarRotation = glm::quatLookAtLH(PlanarDirection, up);
    const Quat target = planarRotation * glm::angleAxis(glm::radians(verticalAngle_), Vec3(1, 0, 0));
    const Quat rotation = glm::normalize(glm::slerp(transform().rotation(), target, Blend(rotationSharpness, dt)));

    // Zoom: from where the camera really is when scenery has pulled it in.
    if (obstructed_ && std::abs(zoomInput) > 0) TargetDistance = currentDistance_;
    // Example: with a target of 6 but the camera held at 2, a zoom input of -0.1 at speed 5 gives
    // 1.5, so the zoom responds at once instead of first working down from 6.
    TargetDistance = std::clamp(TargetDistance + zoomInput * distanceMovementSpeed, minDistance, maxDistance);

    currentFollowPosition_ = glm::mix(currentFollowPosition_, FollowTarget(), Blend(followingSharpness, dt));
    const Vec3 forward = rotation * Vec3(0, 0, 1);
    // Headroom is applied to the smoothed position, the one the camera really orbits, and the
    // framing offset is added afterwards in view space.
    const Vec3 framed =
        WithHeadroom(currentFollowPosition_, up) + rotation * Vec3(followPointFraming.x, followPointFraming.y, 0);

    // Cleared only now, since the zoom step above needs the result of the previous update.
    obstructed_ = false;
    if (TargetDistance > 0) {
        RaycastHit hit;
        const ColliderFilter keep = [this](const Collider& c) { return !Ignores(c); };
        // Casts the full target distance, not the current one, so an obstacle is still found while
        // the camera is already pulled in front of it.
        if (Physics::SphereCast(framed, obstructionCheckRadius, -forward, hit, TargetDistance, obstructionLayers,
                                QueryTriggers::Ignore, keep)) {
            obstructed_ = true;
            currentDistance_ = glm::mix(currentDistance_, hit.distance, Blend(obstructionSharpness, dt));
        }
    }
    // Eases back out once the way is clear. With sharpness 10 and a dt of 0.02, about 18% of the
    // gap closes per update.
    if (!obstructed_)
        currentDistance_ = glm::mix(currentDistance_, TargetDistance, Blend(distanceMovementSharpness, dt));
    // First person: skip the easing and sit exactly on the orbited point.
    if (TargetDistance <= 0) currentDistance_ = 0;

    transform().SetPositionAndRotation(framed - forward * currentDistance_, rotation);
}

// These strings are the keys scene files use, so renaming one breaks files that set it.
// PlanarDirection and TargetDistance are left out because they are running state that Awake sets
// up from the fields listed here.
void CharacterCamera::Describe(TypeBuilder<CharacterCamera>& t) {
    t.Field("followTransform", &CharacterCamera::followTransform)
        .Field("followPointFraming", &CharacterCamera::followPointFraming)
        .Field("followingSharpness", &CharacterCamera::followingSharpness)
        .Field("defaultDistance", &CharacterCamera::defaultDistance)
        .Field("minDistance", &CharacterCamera::minDistance)
        .Field("maxDistance", &CharacterCamera::maxDistance)
        .Field("distanceMovementSpeed", &CharacterCamera::distanceMovementSpeed)
        .Field("distanceMovementSharpness", &CharacterCamera::distanceMovementSharpness)
        .Field("invertX", &CharacterCamera::invertX)
        .Field("invertY", &CharacterCamera::invertY)
        .Field("defaultVerticalAngle", &CharacterCamera::defaultVerticalAngle)
        .Field("minVerticalAngle", &CharacterCamera::minVerticalAngle)
        .Field("maxVerticalAngle", &CharacterCamera::maxVerticalAngle)
        .Field("rotationSpeed", &CharacterCamera::rotationSpeed)
        .Field("rotationSharpness", &CharacterCamera::rotationSharpness)
        .Field("obstructionCheckRadius", &CharacterCamera::obstructionCheckRadius)
        .Field("obstructionLayers", &CharacterCamera::obstructionLayers)
        .Field("obstructionSharpness", &CharacterCamera::obstructionSharpness)
        .Field("ignoredColliders", &CharacterCamera::IgnoredColliders)
        .Field("headroomProbeDepth", &CharacterCamera::headroomProbeDepth);
}

}  // namespace eng

// Scene files refer to this type as "CharacterCamera", without the namespace.
ENG_REGISTER_COMPONENT(eng::CharacterCamera)
