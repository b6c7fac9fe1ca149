#pragma once
// The six planes of a camera's view, for skipping objects that cannot be seen.
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace eng {

class Frustum {
public:
    // From projection * view (OpenGL clip space). Planes face inwards.
    static Frustum FromMatrix(const Mat4& viewProjection);
    // False only when the box is wholly outside one plane, so a box near a corner may be
    // kept though unseen; that costs a draw, never a missing object.
    bool Intersects(const Bounds& box) const;
    bool Contains(const Vec3& point) const;

    Vec4 planes[6];  // xyz normal, w distance: inside when dot(n, p) + w >= 0
};

}  // namespace eng
