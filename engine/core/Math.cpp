/*
 * Converts between Euler degrees and quaternions and steps or compares values, with angles in
 * degrees at the interface and radians only inside.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace eng::math {

Quat FromEulerDegrees(const Vec3& d) {
    const Vec3 r = glm::radians(d);
    const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return qy * qx * qz;
}

Vec3 ToEulerDegrees(const Quat& q) {
    // Inverse of FromEulerDegrees (Y * X * Z): read the rotation matrix.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]
    const float sx = std::clamp(-m[2][1], -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    // Near a pitch of 90 degrees up or down the usual terms shrink towards zero and yaw and roll
    // turn about the same axis, so roll is set to 0 and yaw takes the whole turn.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    Vec3 deg = glm::degrees(Vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        if (deg[i] < 0) deg[i] += 360.f;
        // A tiny negative angle plus 360 can round to exactly 360, which this brings back to 0.
        if (deg[i] >= 360.f) deg[i] -= 360.f;
    }
    return deg;
}

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    const Vec3 d = target - current;
    const float len = glm::length(d);
    if (len <= maxDelta || len == 0.f) return target;
    return current + d / len * maxDelta;
}

float DeltaAngle(float from, float to) {
    // From 350 to 10 the difference is -340, which wraps to 20, the short way round.
    float d = std::fmod(to - from, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d < -180.f) d += 360.f;
    return d;
}

}  // namespace eng::math
