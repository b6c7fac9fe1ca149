#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"

namespace {

using eng::Mesh;
using eng::Vec2;
using eng::Vec3;

struct ShapeCase {
    const char* name;
    std::function<Mesh()> make;
    size_t vertices;
    size_t indices;
    Vec3 extents;  // expected half size of the bounds
};

std::string PrintCase(const testing::TestParamInfo<ShapeCase>& info) { return info.param.name; }

const ShapeCase kShapes[] = {
    {"Box",
     [] {
         return eng::primitives::Box({2, 3, 0.5f});
     },
     24,
     36,
     {1, 1.5f, 0.25f}},
    {"SphereDefault",
     [] {
         return eng::primitives::Sphere({1, 1, 1});
     },
     13 * 25,
     24 * 22 * 3,
     {0.5f, 0.5f, 0.5f}},
    {"SphereCoarseEllipsoid",
     [] {
         return eng::primitives::Sphere({2, 1, 1}, 8);
     },
     5 * 9,
     8 * 6 * 3,
     {1, 0.5f, 0.5f}},
    {"Cylinder",
     [] {
         return eng::primitives::Cylinder({1, 2, 1});
     },
     4 * 24 + 6,
     12 * 24,
     {0.5f, 1, 0.5f}},
    {"CylinderSquare",
     [] {
         return eng::primitives::Cylinder({1, 1, 1}, 4);
     },
     4 * 4 + 6,
     12 * 4,
     {0.5f, 0.5f, 0.5f}},
    {"Capsule",
     [] {
         return eng::primitives::Capsule({1, 2, 1});
     },
     14 * 25,
     24 * 24 * 3,
     {0.5f, 1, 0.5f}},
    // A capsule shorter than it is wide is a sphere squashed to its height.
    {"CapsuleSquat",
     [] {
         return eng::primitives::Capsule({2, 1, 2}, 8);
     },
     6 * 9,
     8 * 6 * 3,
     {1, 0.5f, 1}},
    {"Cone",
     [] {
         return eng::primitives::Cone({1, 2, 1});
     },
     25 + 24 + 26,
     24 * 2 * 3,
     {0.5f, 1, 0.5f}},
    {"PlaneSingle",
     [] {
         return eng::primitives::Plane({4, 0, 2});
     },
     4,
     6,
     {2, 0, 1}},
    {"PlaneSubdivided",
     [] {
         return eng::primitives::Plane({4, 0, 4}, 4);
     },
     25,
     16 * 6,
     {2, 0, 2}},
    {"Quad",
     [] {
         return eng::primitives::Quad({2, 1, 0});
     },
     4,
     6,
     {1, 0.5f, 0}},
    {"Ramp",
     [] {
         return eng::primitives::Ramp({1, 2, 3});
     },
     18,
     24,
     {0.5f, 1, 1.5f}},
};

class PrimitiveShapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveShapes, CountsAndBounds) {
    const Mesh m = GetParam().make();
    EXPECT_EQ(m.positions.size(), GetParam().vertices);
    EXPECT_EQ(m.indices.size(), GetParam().indices);
    EXPECT_EQ(m.normals.size(), m.positions.size());
    EXPECT_EQ(m.uvs.size(), m.positions.size());
    const Vec3 e = m.bounds().extents();
    const Vec3 want = GetParam().extents;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(e[i], want[i], 1e-4f) << "axis " << i;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(m.bounds().center()[i], 0, 1e-4f) << "centred on the origin, axis " << i;
}

TEST_P(PrimitiveShapes, NormalsAreUnitAndUvsInRange) {
    const Mesh m = GetParam().make();
    for (size_t i = 0; i < m.normals.size(); ++i) {
        ASSERT_NEAR(glm::length(m.normals[i]), 1, 1e-4f) << "vertex " << i;
        ASSERT_GE(m.uvs[i].x, -1e-5f);
        ASSERT_LE(m.uvs[i].x, 1 + 1e-5f);
        ASSERT_GE(m.uvs[i].y, -1e-5f);
        ASSERT_LE(m.uvs[i].y, 1 + 1e-5f);
    }
    for (uint32_t idx : m.indices) ASSERT_LT(idx, m.positions.size());
}

// Back-face culling keeps a triangle only if it winds counter-clockwise around the way it
// faces; a flipped triangle shows as a hole in the shape.
TEST_P(PrimitiveShapes, TrianglesWindAroundTheirNormals) {
    const Mesh m = GetParam().make();
    int degenerate = 0;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        const Vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        if (glm::length(face) < 1e-7f) {
            ++degenerate;
            continue;
        }
        const Vec3 avg = m.normals[a] + m.normals[b] + m.normals[c];
        ASSERT_GT(glm::dot(glm::normalize(face), glm::normalize(avg)), 0.2f) << "triangle " << t / 3;
    }
    EXPECT_EQ(degenerate, 0);
}

// Normals point away from the centre on every convex shape.
TEST_P(PrimitiveShapes, NormalsPointOutwards) {
    const Mesh m = GetParam().make();
    if (m.twoSided) return;  // flat shapes have no inside
    const Vec3 c = m.bounds().center();
    for (size_t i = 0; i < m.positions.size(); ++i) {
        const Vec3 out = m.positions[i] - c;
        if (glm::length(out) < 1e-5f) continue;
        ASSERT_GE(glm::dot(out, m.normals[i]), -1e-4f) << "vertex " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Primitive, PrimitiveShapes, testing::ValuesIn(kShapes), PrintCase);

// Images on faces read the right way round: a viewer in front sees uv (0,0) at the top-left.
// Our camera shows the object's +X on the right when it looks along +Z.
TEST(PrimitiveUv, QuadAndBoxFrontAreUpright) {
    const Mesh q = eng::primitives::Quad({2, 2, 0});  // seen from -Z looking along +Z
    for (size_t i = 0; i < q.positions.size(); ++i) {
        if (q.uvs[i] == Vec2(0, 0)) {
            EXPECT_LT(q.positions[i].x, 0);
            EXPECT_GT(q.positions[i].y, 0);
        }
    }
    // The box's -Z face is seen the same way; its +Z face from behind, where +X is on the left.
    const Mesh b = eng::primitives::Box({2, 2, 2});
    int checked = 0;
    for (size_t i = 0; i < b.positions.size(); ++i) {
        if (b.uvs[i] != Vec2(0, 0) || std::abs(b.normals[i].z) < 0.5f) continue;
        EXPECT_GT(b.positions[i].y, 0);
        EXPECT_EQ(b.positions[i].x < 0, b.normals[i].z < 0) << "vertex " << i;
        ++checked;
    }
    EXPECT_EQ(checked, 2);
}

TEST(PrimitiveBounds, RotatedBoxGrowsToHoldItsCorners) {
    eng::Bounds b{{-1, -1, -1}, {1, 1, 1}};
    const eng::Mat4 turn = glm::rotate(eng::Mat4(1), glm::radians(45.f), Vec3(0, 1, 0));
    const eng::Bounds r = b.Transformed(glm::translate(eng::Mat4(1), Vec3(5, 0, 0)) * turn);
    EXPECT_NEAR(r.extents().x, std::sqrt(2.f), 1e-4f);
    EXPECT_NEAR(r.extents().y, 1, 1e-4f);
    EXPECT_NEAR(r.extents().z, std::sqrt(2.f), 1e-4f);
    EXPECT_NEAR(r.center().x, 5, 1e-4f);
    const eng::Bounds scaled = b.Transformed(glm::scale(eng::Mat4(1), Vec3(-2, 3, 1)));  // a mirror stays a box
    EXPECT_NEAR(scaled.min.x, -2, 1e-4f);
    EXPECT_NEAR(scaled.max.y, 3, 1e-4f);
}

TEST(MeshLibrary, CachesPrimitivesBySizeAndNamesCustomMeshes) {
    eng::Meshes::Clear();
    auto a = eng::Meshes::Primitive("box", {1, 2, 3});
    auto b = eng::Meshes::Primitive("box", {1, 2, 3});
    auto c = eng::Meshes::Primitive("box", {1, 2, 4});
    ASSERT_TRUE(a && c);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(eng::Meshes::Primitive("sphere", {1, 1, 1}, 8), eng::Meshes::Primitive("sphere", {1, 1, 1}, 16));
    EXPECT_EQ(eng::Meshes::Find("cone"), eng::Meshes::Primitive("cone"));

    auto custom = std::make_shared<Mesh>(eng::primitives::Ramp());
    eng::Meshes::Register("wedge_door", custom);
    EXPECT_EQ(eng::Meshes::Find("wedge_door"), custom);
    eng::Meshes::Clear();
    eng::LogCapture log;
    EXPECT_EQ(eng::Meshes::Find("wedge_door"), nullptr);
    EXPECT_TRUE(log.ContainsPart("wedge_door"));
}

TEST(MeshLibrary, UnknownShapeIsNullWithOneErrorLine) {
    eng::Meshes::Clear();
    eng::LogCapture log;
    EXPECT_EQ(eng::Meshes::Primitive("torus"), nullptr);
    EXPECT_EQ(eng::Meshes::Primitive("torus", {2, 2, 2}), nullptr);
    int errors = 0;
    for (const auto& l : log.Lines())
        if (l.level == eng::LogLevel::Error && l.text.find("torus") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 1);
}

// A curved shape drawn small is drawn from a copy with half its segments, down to six around;
// the gap it reports is how far its faces really fall inside the true surface, so the
// renderer can tell when a copy would show.
TEST(MeshLibrary, CurvedShapesHalveTheirSegmentsAndKnowTheirGap) {
    eng::Meshes::Clear();
    struct Case {
        const char* shape;
        int segments;
        std::vector<int> chain;  // segments of each coarser copy, in order
    };
    const Case cases[] = {
        {"sphere", 0, {12, 6}}, {"capsule", 24, {12, 6}}, {"cylinder", 16, {8}}, {"cone", 10, {}},
        {"sphere", 7, {}},      {"box", 0, {}},           {"plane", 4, {}},
    };
    for (const Case& c : cases) {
        std::shared_ptr<const Mesh> m = eng::Meshes::Primitive(c.shape, {1, 2, 1}, c.segments);
        std::vector<int> chain;
        while ((m = eng::Meshes::Coarser(*m))) {
            chain.push_back(m->curveSegments);
            EXPECT_EQ(m->name, c.shape);
            EXPECT_NEAR(m->bounds().extents().y, 1, 1e-4f) << c.shape << " keeps its size";
        }
        EXPECT_EQ(chain, c.chain) << c.shape << " " << c.segments;
    }
    EXPECT_EQ(eng::Meshes::CurveGap(*eng::Meshes::Primitive("box")), 0);
    Mesh edited = *eng::Meshes::Primitive("sphere");
    edited.positions[0] *= 2.f;
    edited.MarkChanged();
    EXPECT_EQ(eng::Meshes::Coarser(edited), nullptr) << "an edited sphere is not the sphere's recipe any more";

    // How deep the faces sit under a unit sphere, and under a capsule's round ends, sampled
    // across each triangle.
    for (const char* shape : {"sphere", "capsule", "cylinder"}) {
        for (int segments : {24, 12, 6}) {
            const auto m = eng::Meshes::Primitive(shape, {2, 2, 2}, segments);  // radius 1
            float deepest = 0;
            for (size_t i = 0; i + 2 < m->indices.size(); i += 3) {
                const Vec3 p0 = m->positions[m->indices[i]], p1 = m->positions[m->indices[i + 1]],
                           p2 = m->positions[m->indices[i + 2]];
                for (int u = 0; u <= 20; ++u)
                    for (int v = 0; u + v <= 20; ++v) {
                        const Vec3 q =
                            p0 + (p1 - p0) * (static_cast<float>(u) / 20) + (p2 - p0) * (static_cast<float>(v) / 20);
                        // A cylinder's round side is measured from its axis; its flat caps are not curves.
                        const float r =
                            std::string(shape) == "cylinder" ? glm::length(glm::vec2(q.x, q.z)) : glm::length(q);
                        if (std::string(shape) != "cylinder" || std::abs(q.y) < 0.999f)
                            deepest = std::max(deepest, 1 - r);
                    }
            }
            const float gap = eng::Meshes::CurveGap(*m);
            EXPECT_LE(deepest, gap + 1e-4f) << shape << " " << segments;
            EXPECT_GE(deepest, gap * 0.85f) << shape << " " << segments << ": the gap is not overstated";
        }
    }
}

}  // namespace
