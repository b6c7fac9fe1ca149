/*
 * Turns a collider's fields and world scale into a Bullet shape for physics, world triangles, and
 * debug lines. The three work in the frame given by ColliderPose, which has position and rotation
 * but no scale, so the scale is multiplied into the sizes and must not be applied again. ShapeKey
 * holds the values a shape was made from, for SameShape to compare later. A new primitive has to
 * be added to IsKnownPrimitive, LocalTriangles and BuildBulletShape alike, or the triangles and
 * the physics shape drift apart.
 */
#include "engine/physics/ColliderShapes.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/DebugDraw.h"

namespace eng {
namespace {

constexpr float kPlaneThickness = 0.02f;  // planes are thin boxes whose top face is the plane
constexpr float kHullMargin = 0.005f;     // hull margins grow the shape outwards; keep them small
// Used for triangles and outlines; Bullet gets a true cylinder. The flat sides cut inside the
// round one, at their middle to 0.98 of the radius.
constexpr int kCylinderSides = 16;

Vec3 Abs(const Vec3& v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }

// Largest scale across the given axis, for a capsule's radius: (2, 1, 3) with axis 1 gives 3.
// Starting at 0 relies on the caller passing values without sign.
float MaxOther(const Vec3& s, int axis) {
    float m = 0;
    for (int i = 0; i < 3; ++i)
        if (i != axis) m = std::max(m, s[i]);
    return m;
}

// The ramp wedge in unit space: low edge at the bottom front (-Z), high edge at the top back.
const Vec3 kRampPoints[6] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {-0.5f, -0.5f, 0.5f},
                             {0.5f, -0.5f, 0.5f},   {-0.5f, 0.5f, 0.5f},  {0.5f, 0.5f, 0.5f}};

void AddBox(const Vec3& half, const Vec3& offset, std::vector<Vec3>& v) {
    Vec3 p[8];
    // Bits 0, 1 and 2 of i are the x, y and z side, so corner 5 is (+, -, +). The face table
    // counts on this numbering.
    for (int i = 0; i < 8; ++i)
        p[i] = offset + Vec3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
    // Faces wound outwards (counter-clockwise seen from outside).
    const int f[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                          {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
    for (const auto& t : f)
        for (int k : t) v.push_back(p[k]);
}

// Stretches the unit wedge to full extents s: with (2, 1, 4) the first point becomes (-1, -0.5,
// -2).
void AddRamp(const Vec3& s, std::vector<Vec3>& v) {
    Vec3 p[6];
    for (int i = 0; i < 6; ++i) p[i] = kRampPoints[i] * s;
    const int f[8][3] = {{0, 2, 3}, {0, 3, 1},   // bottom
                         {0, 1, 5}, {0, 5, 4},   // slope
                         {2, 4, 5}, {2, 5, 3},   // back wall
                         {0, 4, 2}, {1, 3, 5}};  // sides
    for (const auto& t : f)
        for (int k : t) v.push_back(p[k]);
}

void AddCylinder(const Vec3& s, std::vector<Vec3>& v) {
    // Separate x and z radii, so uneven sizes give an oval.
    const float rx = 0.5f * s.x, rz = 0.5f * s.z, hy = 0.5f * s.y;
    for (int i = 0; i < kCylinderSides; ++i) {
        const float a0 = 2.f * float(M_PI) * float(i) / kCylinderSides;
        const float a1 = 2.f * float(M_PI) * float(i + 1) / kCylinderSides;
        const Vec3 b0(rx * std::cos(a0), -hy, rz * std::sin(a0)), b1(rx * std::cos(a1), -hy, rz * std::sin(a1));
        const Vec3 t0(b0.x, hy, b0.z), t1(b1.x, hy, b1.z);
        // Four triangles a side: one of the top, one of the bottom and two for the wall, 64 in
        // all.
        v.insert(v.end(), {Vec3(0, hy, 0), t1, t0, Vec3(0, -hy, 0), b0, b1, b0, t0, t1, b0, t1, b1});
    }
}

// Winds every face of a closed convex solid outwards, so up-facing faces read as floor to the
// nav mesh builder whatever order the tables above list them in.
void WindOutwards(std::vector<Vec3>& v, size_t first) {
    // The mean of the corners lies inside a convex solid, and that is all the test below needs,
    // even though corners shared by more triangles weigh more.
    Vec3 mid(0);
    for (size_t i = first; i < v.size(); ++i) mid += v[i];
    // Keeps the division from being by zero when nothing was added after first.
    mid /= float(std::max<size_t>(1, v.size() - first));
    for (size_t i = first; i + 2 < v.size(); i += 3) {
        const Vec3 n = glm::cross(v[i + 1] - v[i], v[i + 2] - v[i]);
        const Vec3 c = (v[i] + v[i + 1] + v[i + 2]) / 3.f;
        // A normal pointing towards the middle faces inwards; swapping two corners turns it round.
        if (glm::dot(n, c - mid) < 0) std::swap(v[i + 1], v[i + 2]);
    }
}

// Local triangles (relative to the collider pose) for the flat-faced kinds.
bool LocalTriangles(const Collider& c, const Vec3& scale, std::vector<Vec3>& v) {
    Vec3 s = Abs(scale);
    // v may already hold other triangles; only those from here on are wound.
    const size_t first = v.size();
    if (c.kind() == ColliderKind::Box) {
        AddBox(0.5f * Abs(static_cast<const BoxCollider&>(c).size) * s, Vec3(0), v);
        WindOutwards(v, first);
        return true;
    }
    // Spheres and capsules have no flat faces: the answer is false and v stays as it was.
    if (c.kind() != ColliderKind::Mesh) return false;
    const std::string& prim = static_cast<const MeshCollider&>(c).primitive;
    s *= Abs(static_cast<const MeshCollider&>(c).size);
    if (prim == "plane") {
        // Returns without WindOutwards, because a flat sheet has no inside to face away from. The
        // order a, d, cc already gives a normal along +Y.
        const Vec3 a(-0.5f * s.x, 0, -0.5f * s.z), b(0.5f * s.x, 0, -0.5f * s.z), cc(0.5f * s.x, 0, 0.5f * s.z),
            d(-0.5f * s.x, 0, 0.5f * s.z);
        v.insert(v.end(), {a, d, cc, a, cc, b});
        return true;
    }
    if (prim == "ramp")
        AddRamp(s, v);
    else if (prim == "cylinder")
        AddCylinder(s, v);
    else
        AddBox(0.5f * s, Vec3(0), v);
    // Covers the unknown names too, which fall back to a box here as they do in BuildBulletShape.
    WindOutwards(v, first);
    return true;
}

// u and w must be of length 1 and at right angles, or the ring comes out skewed. It is drawn as 24
// lines of 15 degrees each.
void Circle(IDebugLineSink& sink, const ShapePose& pose, const Vec3& centre, const Vec3& u, const Vec3& w, float r,
            const Color& color) {
    constexpr int n = 24;
    for (int i = 0; i < n; ++i) {
        const float a0 = 2.f * float(M_PI) * float(i) / n, a1 = 2.f * float(M_PI) * float(i + 1) / n;
        const Vec3 p0 = centre + r * (std::cos(a0) * u + std::sin(a0) * w);
        const Vec3 p1 = centre + r * (std::cos(a1) * u + std::sin(a1) * w);
        sink.Line(pose.Apply(p0), pose.Apply(p1), color);
    }
}

}  // namespace

bool IsKnownPrimitive(const std::string& name) {
    return name == "box" || name == "ramp" || name == "plane" || name == "cylinder";
}

// Keeps the raw values, signs included, of the fields this kind uses; the others stay at their
// defaults. center is left out because it moves the pose and not the shape.
ShapeKey MakeShapeKey(const Collider& c) {
    ShapeKey k;
    k.kind = static_cast<int>(c.kind());
    k.scale = c.transform().lossyScale();
    switch (c.kind()) {
        case ColliderKind::Box:
            k.a = static_cast<const BoxCollider&>(c).size;
            break;
        case ColliderKind::Sphere:
            k.b = static_cast<const SphereCollider&>(c).radius;
            break;
        case ColliderKind::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            k.b = cap.radius;
            k.c = cap.height;
            k.d = cap.direction;
            break;
        }
        case ColliderKind::Mesh:
            k.primitive = static_cast<const MeshCollider&>(c).primitive;
            k.a = static_cast<const MeshCollider&>(c).size;
            break;
    }
    return k;
}

// Compares exactly, without a tolerance. A scale that just changed sign counts as different,
// although Abs would lead to the same shape.
bool SameShape(const Collider& c, const ShapeKey& k, const Vec3& scale) {
    if (k.kind != static_cast<int>(c.kind()) || k.scale != scale) return false;
    return SameShapeFields(c, k);
}

ShapePose ColliderPose(const Collider& c) {
    const Transform& t = c.transform();
    ShapePose p;
    p.rotation = t.rotation();
    p.position = t.TransformPoint(c.center);
    return p;
}

// offset tells the caller where the shape sits in the collider's frame; it is zero except for
// planes.
std::unique_ptr<btCollisionShape> BuildBulletShape(const Collider& c, const Vec3& scale, Vec3& offset) {
    offset = Vec3(0);
    Vec3 s = Abs(scale);
    switch (c.kind()) {
        case ColliderKind::Box: {
            // The lower limit gives a box with a zero side some thickness.
            const Vec3 h = glm::max(0.5f * Abs(static_cast<const BoxCollider&>(c).size) * s, Vec3(1e-3f));
            return std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z));
        }
        case ColliderKind::Sphere: {
            // A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1,
            // 2, 1) becomes 1.
            const float r = std::abs(static_cast<const SphereCollider&>(c).radius) * std::max({s.x, s.y, s.z});
            return std::make_unique<btSphereShape>(std::max(r, 1e-3f));
        }
        case ColliderKind::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            const int axis = std::clamp(cap.direction, 0, 2);
            const float r = std::max(std::abs(cap.radius) * MaxOther(s, axis), 1e-3f);
            // Bullet wants the distance between the cap centres, not the full height: height 2
            // with radius 0.5 gives 1. A height below two radii gives 0, which is a sphere.
            const float straight = std::max(std::abs(cap.height) * s[axis] - 2.f * r, 0.f);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
            return std::make_unique<btCapsuleShape>(r, straight);
        }
        case ColliderKind::Mesh:
            break;
    }
    // The other kinds have returned by now, so the cast to MeshCollider holds.
    const std::string& prim = static_cast<const MeshCollider&>(c).primitive;
    s *= Abs(static_cast<const MeshCollider&>(c).size);
    if (prim == "plane") {
        // Lowers the thin box by half its thickness, 0.01, so that its top face lies at y = 0.
        offset = Vec3(0, -0.5f * kPlaneThickness, 0);
        return std::make_unique<btBoxShape>(btVector3(0.5f * s.x, 0.5f * kPlaneThickness, 0.5f * s.z));
    }
    if (prim == "cylinder") return std::make_unique<btCylinderShape>(btVector3(0.5f * s.x, 0.5f * s.y, 0.5f * s.z));
    if (prim == "ramp") {
        auto hull = std::make_unique<btConvexHullShape>();
        // false puts off the bounds update, which is then done once for all six points.
        for (const Vec3& p : kRampPoints) hull->addPoint(btVector3(p.x * s.x, p.y * s.y, p.z * s.z), false);
        hull->recalcLocalAabb();
        hull->setMargin(kHullMargin);
        return hull;
    }
    if (prim != "box") Log::Errorf("MeshCollider on '{}' has unknown primitive '{}'; using a box", c.name(), prim);
    return std::make_unique<btBoxShape>(btVector3(0.5f * s.x, 0.5f * s.y, 0.5f * s.z));
}

// Adds to the list without clearing it, so several colliders can share one. A sphere or capsule
// gives false and adds nothing.
bool AppendWorldTriangles(const Collider& c, std::vector<Vec3>& triangles) {
    std::vector<Vec3> local;
    if (!LocalTriangles(c, c.transform().lossyScale(), local)) return false;
    const ShapePose pose = ColliderPose(c);
    for (const Vec3& p : local) triangles.push_back(pose.Apply(p));
    return true;
}

void DrawColliderOutline(const Collider& c, IDebugLineSink& sink, const Color& color) {
    const ShapePose pose = ColliderPose(c);
    const Vec3 s = Abs(c.transform().lossyScale());
    if (c.kind() == ColliderKind::Box ||
        (c.kind() == ColliderKind::Mesh && static_cast<const MeshCollider&>(c).primitive == "box")) {
        const Vec3 h = 0.5f * s *
                       Abs(c.kind() == ColliderKind::Box ? static_cast<const BoxCollider&>(c).size
                                                         : static_cast<const MeshCollider&>(c).size);
        for (int i = 0; i < 8; ++i)
            for (int axis = 0; axis < 3; ++axis) {
                // Eight corners with three directions give 24 pairs; skipping the high ends leaves
                // the box's 12 edges.
                if (i & (1 << axis)) continue;  // each edge once, from its low corner
                const Vec3 a((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
                Vec3 b = a;
                b[axis] = -b[axis];
                sink.Line(pose.Apply(a), pose.Apply(b), color);
            }
        return;
    }
    if (c.kind() == ColliderKind::Sphere) {
        const float r = static_cast<const SphereCollider&>(c).radius * std::max({s.x, s.y, s.z});
        Circle(sink, pose, Vec3(0), {1, 0, 0}, {0, 1, 0}, r, color);
        Circle(sink, pose, Vec3(0), {0, 1, 0}, {0, 0, 1}, r, color);
        Circle(sink, pose, Vec3(0), {1, 0, 0}, {0, 0, 1}, r, color);
        return;
    }
    if (c.kind() == ColliderKind::Capsule) {
        const auto& cap = static_cast<const CapsuleCollider&>(c);
        const int axis = std::clamp(cap.direction, 0, 2);
        const float r = cap.radius * MaxOther(s, axis);
        // Distance from the middle to each cap's centre: height 2 with radius 0.5 gives 0.5.
        // Radius and height are worked out as in BuildBulletShape so that the lines match the
        // body.
        const float half = std::max(cap.height * s[axis] * 0.5f - r, 0.f);
        Vec3 ax(0), u(0), w(0);
        ax[axis] = 1;
        // The two axes across the capsule, wrapping round: for Z they are X and Y.
        u[(axis + 1) % 3] = 1;
        w[(axis + 2) % 3] = 1;
        // Each end gets a ring across the axis and two full circles along it, so the inner halves
        // of those show inside the capsule.
        for (float side : {-1.f, 1.f}) {
            Circle(sink, pose, ax * half * side, u, w, r, color);
            Circle(sink, pose, ax * half * side, u, ax, r, color);
            Circle(sink, pose, ax * half * side, w, ax, r, color);
        }
        for (const Vec3& d : {u, -u, w, -w})
            sink.Line(pose.Apply(d * r - ax * half), pose.Apply(d * r + ax * half), color);
        return;
    }
    // Ramps, planes, cylinders and unknown names are left. They are drawn from their triangles, so
    // the diagonals of flat faces show as well.
    std::vector<Vec3> tris;
    LocalTriangles(c, c.transform().lossyScale(), tris);
    for (size_t i = 0; i + 2 < tris.size(); i += 3)
        for (int e = 0; e < 3; ++e) sink.Line(pose.Apply(tris[i + e]), pose.Apply(tris[i + (e + 1) % 3]), color);
}

}  // namespace eng
