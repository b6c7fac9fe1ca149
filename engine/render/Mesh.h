#pragma once
// Triangle meshes on the CPU side (the renderer uploads them on first use) and the primitive
// shapes that level geometry, props and characters are built from.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct Bounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    Vec3 size() const { return max - min; }
    // The axis-aligned box around this box moved by a transform.
    Bounds Transformed(const Mat4& m) const;
};

class Mesh {
public:
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;  // triangles
    bool twoSided = false;          // thin shapes (plane, quad) are seen from both sides
    // A curved primitive's count of flat faces around (0 for any other mesh): it says how far
    // the faces fall inside the true surface, and Meshes::Coarser makes it again with fewer.
    // A copy whose arrays are edited clears it (MarkChanged does).
    int curveSegments = 0;
    Vec3 primitiveSize{0, 0, 0};

    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    // Call after editing the arrays so the renderer uploads them again. An edited mesh is no
    // longer what its primitive's recipe makes, so it has no coarser copies from then on.
    void MarkChanged() {
        ++version_;
        curveSegments = 0;
    }
    uint64_t version() const { return version_; }
    size_t triangleCount() const { return indices.size() / 3; }

private:
    Bounds bounds_;
    uint64_t version_ = 1;
};

// Triangles wind counter-clockwise around their outward normal; uv (0,0) is the top-left of
// the image as a viewer in front of the face sees it (as Texture lays out its rows).
//
// Primitive shapes, centred on the origin. `size` is the full extent along each axis, so a
// box of size (2, 3, 0.2) is a wall 2 wide, 3 high and 0.2 thick. `segments` of 0 means the
// shape's default tessellation.
namespace primitives {
Mesh Box(const Vec3& size = {1, 1, 1});
Mesh Sphere(const Vec3& size = {1, 1, 1}, int segments = 0);    // an ellipsoid for uneven sizes
Mesh Cylinder(const Vec3& size = {1, 1, 1}, int segments = 0);  // x/z diameter, y height, capped
Mesh Capsule(const Vec3& size = {1, 2, 1}, int segments = 0);   // y is the full height, caps included
Mesh Cone(const Vec3& size = {1, 1, 1}, int segments = 0);      // base at -y/2, tip at +y/2
Mesh Plane(const Vec3& size = {1, 0, 1}, int segments = 0);     // x/z, facing +y; segments per side
Mesh Quad(const Vec3& size = {1, 1, 0});                        // x/y, facing -z (towards a viewer looking along +z)
Mesh Ramp(const Vec3& size = {1, 1, 1});                        // a wedge rising from -z (height 0) to +z (height y)
}  // namespace primitives

// Shared meshes by name: the primitive shapes ("box", "sphere", "cylinder", "capsule",
// "cone", "plane", "quad", "ramp") with their size and tessellation, and meshes registered
// by code under any other name.
class Meshes {
public:
    static bool IsPrimitive(const std::string& shape);
    // The cached primitive; null (and an error line once) for an unknown shape.
    static std::shared_ptr<const Mesh> Primitive(const std::string& shape, const Vec3& size = {1, 1, 1},
                                                 int segments = 0);
    // The same curved primitive with half its segments, for drawing it small; null for a mesh
    // that is not one or is as coarse as it goes (6 around).
    static std::shared_ptr<const Mesh> Coarser(const Mesh& mesh);
    // The widest gap between a curved primitive's faces and its true surface, as a fraction of
    // its radius. 0 for a mesh with no curves.
    static float CurveGap(const Mesh& mesh);
    static void Register(const std::string& name, std::shared_ptr<const Mesh> mesh);
    // A registered mesh, or the primitive of that name at its default size.
    static std::shared_ptr<const Mesh> Find(const std::string& name);
    static void Clear();  // drops every cached and registered mesh
};

}  // namespace eng
