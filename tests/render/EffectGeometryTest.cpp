/*
 * Checks the triangles built for lines and sprites as seen by a fixed viewer. Begin sets the
 * viewer and starts an empty set, AddLine and AddSprite append vertices and batches, and
 * SortBackToFront then orders the batches by depth. Since the sets pile up between calls to Begin,
 * a test that looks at a second shape calls it again first.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/render/EffectGeometry.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using eng::Vec3;

// A viewer at the origin looking along +Z (right +X, up +Y).
class RenderEffects : public testing::Test {
protected:
    RenderEffects() { fx.Begin({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}); }
    test::TestWorld w;
    eng::EffectGeometry fx;
};

TEST_F(RenderEffects, LineIsARibbonOfItsWidthFacingTheViewer) {
    auto* line = w.Create("Cable")->AddComponent<eng::LineRenderer>();
    line->width = 0.2f;
    line->positions = {{-1, 0, 5}, {0, 1, 5}, {1, 0, 6}, {1, 0, 6}};  // a repeated end point keeps its direction
    fx.AddLine(*line);
    ASSERT_EQ(fx.batches.size(), 1u);
    // Four points make three segments, each two triangles of three vertices, 18 in all.
    ASSERT_EQ(fx.vertices.size(), 3u * 6u);
    for (size_t seg = 0; seg < 3; ++seg) {
        const auto* v = &fx.vertices[seg * 6];
        // v[0], v[5] straddle the segment's start; v[1], v[2] its end.
        const Vec3 across = v[5].pos - v[0].pos;
        EXPECT_NEAR(glm::length(across), 0.2f, 1e-4f) << "segment " << seg;
        // The viewer sits at the origin, so this midpoint is also the line of sight to the
        // segment's start. A zero dot product means the ribbon's width lies square to it. The last
        // segment has no length, yet must still pass both checks.
        const Vec3 mid = (v[5].pos + v[0].pos) * 0.5f;
        EXPECT_NEAR(glm::dot(glm::normalize(across), glm::normalize(mid)), 0, 1e-4f) << "turned to the viewer";
    }
    EXPECT_EQ(fx.vertices[0].color, eng::LinearColor(line->color));

    line->positions = {{0, 0, 5}};
    // Begin drops the first line's batch, which would otherwise fail the empty check.
    fx.Begin({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0});
    fx.AddLine(*line);
    EXPECT_TRUE(fx.batches.empty()) << "one point draws nothing";
}

TEST_F(RenderEffects, SpritesFaceTheViewerOrFollowTheirObject) {
    auto* go = w.Create("Glow");
    go->transform().SetPosition({0, 0, 4});
    // The quarter turn must not affect the billboard. It matters in the second half, where the
    // sprite's width runs along Z and leaves every x at 0.
    go->transform().SetEulerAngles({0, 90, 0});
    auto* s = go->AddComponent<eng::SpriteRenderer>();
    s->size = {2, 1};
    s->billboard = true;
    fx.AddSprite(*s);
    ASSERT_EQ(fx.vertices.size(), 6u);
    for (const auto& v : fx.vertices) EXPECT_NEAR(v.pos.z, 4, 1e-5f) << "billboard lies across the view";
    // Corner (u0, v0) is the image's top-left as seen.
    for (const auto& v : fx.vertices) {
        if (v.uv == eng::Vec2(0, 0)) {
            EXPECT_TRUE(v.pos.x < 0 && v.pos.y > 0);
        }
    }

    s->billboard = false;
    fx.Begin({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0});
    fx.AddSprite(*s);
    for (const auto& v : fx.vertices) EXPECT_NEAR(v.pos.x, 0, 1e-5f) << "turned edge-on with its object";
}

TEST_F(RenderEffects, BatchesSortFarthestFirst) {
    // Added in an order that is neither sorted nor reverse sorted, so leaving the batches alone or
    // just flipping them would fail.
    for (float z : {3.f, 9.f, 6.f}) {
        auto* go = w.Create("S");
        go->transform().SetPosition({0, 0, z});
        fx.AddSprite(*go->AddComponent<eng::SpriteRenderer>());
    }
    fx.SortBackToFront();
    ASSERT_EQ(fx.batches.size(), 3u);
    EXPECT_FLOAT_EQ(fx.batches[0].depth, 9);
    EXPECT_FLOAT_EQ(fx.batches[2].depth, 3);
}

}  // namespace
