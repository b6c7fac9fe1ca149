#include "engine/render/Frustum.h"

namespace eng {

Frustum Frustum::FromMatrix(const Mat4& m) {
    // Rows of the matrix (glm is column-major): a point is inside when -w <= x, y, z <= w.
    auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Frustum f;
    f.planes[0] = row(3) + row(0);  // left
    f.planes[1] = row(3) - row(0);  // right
    f.planes[2] = row(3) + row(1);  // bottom
    f.planes[3] = row(3) - row(1);  // top
    f.planes[4] = row(3) + row(2);  // near
    f.planes[5] = row(3) - row(2);  // far
    for (Vec4& p : f.planes) {
        const float len = glm::length(Vec3(p));
        if (len > 0) p /= len;
    }
    return f;
}

bool Frustum::Intersects(const Bounds& box) const {
    const Vec3 c = box.center(), e = box.extents();
    for (const Vec4& p : planes) {
        const Vec3 n(p);
        const float reach = std::abs(n.x) * e.x + std::abs(n.y) * e.y + std::abs(n.z) * e.z;
        if (glm::dot(n, c) + p.w < -reach) return false;
    }
    return true;
}

bool Frustum::Contains(const Vec3& point) const {
    for (const Vec4& p : planes)
        if (glm::dot(Vec3(p), point) + p.w < 0) return false;
    return true;
}

}  // namespace eng
