/*
 * Checks the geometry made for UI images, first from the mesh builder alone and then from the draw
 * list of a whole world. The fill cases compare area, vertex count, bounds and uv, so they do not
 * depend on how the triangles are ordered. The draw list cases lay out a few boxes, step the world
 * once so that the list is built, and then check how the quads are grouped into commands.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestWorld.h"

namespace {

using eng::FillMethod;
using eng::FillOrigin;
using eng::Rect;
using eng::ScreenVertex;
using eng::Vec2;

// Adds up half the absolute cross product of each triangle, so winding does not matter, while
// overlapping triangles count twice and show up as too much coverage. Writing the bound as i + 2
// keeps an empty index list from wrapping the unsigned size.
float Area(const std::vector<ScreenVertex>& v, const std::vector<uint32_t>& idx) {
    float sum = 0;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vec2 a = v[idx[i]].pos, b = v[idx[i + 1]].pos, c = v[idx[i + 2]].pos;
        sum += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return sum;
}

struct RadialCase {
    const char* name;
    Rect rect;
    float amount;
    bool clockwise;
    // Counts the centre too: an eighth is the centre, the top middle and one corner, so 3. A full
    // turn has the four corners and the top middle twice, so 7.
    size_t vertices;
    float coverage;                   // of the rect's area
    // The defaults are wide enough to switch the check off for cases that leave them out.
    float minX = -1e9f, maxX = 1e9f;  // every vertex inside these
};
void PrintTo(const RadialCase& c, std::ostream* os) { *os << c.name; }

class UiRadialFill : public ::testing::TestWithParam<RadialCase> {};

TEST_P(UiRadialFill, Geometry) {
    const RadialCase& c = GetParam();
    std::vector<ScreenVertex> v;
    std::vector<uint32_t> idx;
    eng::BuildImageMesh(c.rect, {0, 0, 1, 1}, {1, 1, 1, 1}, FillMethod::Radial360, c.amount, FillOrigin::Left,
                        c.clockwise, v, idx);
    EXPECT_EQ(v.size(), c.vertices);
    EXPECT_EQ(idx.size() % 3, 0u);
    // Dividing by the rect's area gives the share covered: the eighth of the 200 by 200 square is
    // a triangle of 100 * 100 / 2 = 5000, and 5000 / 40000 = 0.125.
    EXPECT_NEAR(Area(v, idx) / (c.rect.width * c.rect.height), c.coverage, 1e-4f);
    for (const ScreenVertex& p : v) {
        EXPECT_GE(p.pos.x, c.minX - 1e-3f);
        EXPECT_LE(p.pos.x, c.maxX + 1e-3f);
        // uv follows the position across the rect
        EXPECT_NEAR(p.uv.x, (p.pos.x - c.rect.x) / c.rect.width, 1e-4f);
        EXPECT_NEAR(p.uv.y, (p.pos.y - c.rect.y) / c.rect.height, 1e-4f);
    }
}

const Rect kSquare{100, 100, 200, 200};  // centre x 200
const Rect kWide{0, 0, 400, 100};

INSTANTIATE_TEST_SUITE_P(
    UiImage, UiRadialFill,
    ::testing::Values(RadialCase{"Empty", kSquare, 0, true, 0, 0},
                      RadialCase{"NegativeIsEmpty", kSquare, -0.5f, true, 0, 0},
                      RadialCase{"EighthToTheCorner", kSquare, 0.125f, true, 3, 0.125f, 200, 300},
                      RadialCase{"QuarterIsTheTopRight", kSquare, 0.25f, true, 4, 0.25f, 200, 300},
                      RadialCase{"HalfIsTheRightSide", kSquare, 0.5f, true, 5, 0.5f, 200, 300},
                      RadialCase{"CounterClockwiseHalfIsTheLeftSide", kSquare, 0.5f, false, 5, 0.5f, 100, 200},
                      RadialCase{"Full", kSquare, 1, true, 7, 1}, RadialCase{"OverFullClamps", kSquare, 3, true, 7, 1},
                      RadialCase{"HalfOfAWideRect", kWide, 0.5f, true, 5, 0.5f, 200, 400}),
    [](const ::testing::TestParamInfo<RadialCase>& i) { return std::string(i.param.name); });

// Filling 0.3 of a 100 px width keeps 30 px. From the left that ends at 10 + 30 = 40; from the
// right it starts at 110 - 30 = 80, where u is 0.7. The texture is cropped, not squeezed.
TEST(UiImage, HorizontalFillCropsFromEitherSideWithMatchingUv) {
    std::vector<ScreenVertex> v;
    std::vector<uint32_t> idx;
    const Rect r{10, 20, 100, 50};
    eng::BuildImageMesh(r, {0, 0, 1, 1}, {1, 1, 1, 1}, FillMethod::Horizontal, 0.3f, FillOrigin::Left, true, v, idx);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_NEAR(v[0].pos.x, 10, 1e-4f);
    EXPECT_NEAR(v[1].pos.x, 40, 1e-4f);
    EXPECT_NEAR(v[1].uv.x, 0.3f, 1e-5f);
    // Uses the same vectors without clearing them. Vertex 0 is expected at 80, so the builder has
    // to replace the old contents and not append to them.
    eng::BuildImageMesh(r, {0, 0, 1, 1}, {1, 1, 1, 1}, FillMethod::Horizontal, 0.3f, FillOrigin::Right, true, v, idx);
    EXPECT_NEAR(v[0].pos.x, 80, 1e-4f);
    EXPECT_NEAR(v[0].uv.x, 0.7f, 1e-5f);
    EXPECT_NEAR(v[1].pos.x, 110, 1e-4f);
}

TEST(UiImage, DrawListBatchesByTextureInDrawingOrder) {
    test::UiWorld ui;
    auto tex = eng::Texture::Create(8, 8, "icons");
    auto* a = ui.Box("A", 0, 0, 10, 10);
    a->color = {1, 0, 0, 0.5f};
    ui.Box("B", 20, 0, 10, 10);
    ui.Box("C", 40, 0, 10, 10)->sprite = eng::Sprite::Of(tex);
    eng::SpriteLibrary::Register("dot", eng::Sprite::Of(tex));
    // Gets its sprite by name, where C was given it directly. Both lead to the same texture, so
    // they must share a command.
    ui.Box("D", 60, 0, 10, 10)->spriteName = "dot";
    auto* hidden = ui.Box("E", 80, 0, 10, 10);
    hidden->SetEnabled(false);
    ui.w.Step();
    const eng::ScreenDrawList& dl = eng::UiSystem::Get().DrawList();
    // Four visible boxes make two commands, as the texture changes once, between B and C. Each
    // quad has 6 indices and 4 vertices, which gives 12 indices per command and 16 vertices in
    // all; the disabled E adds none.
    ASSERT_EQ(dl.cmds.size(), 2u);
    EXPECT_EQ(dl.cmds[0].texture, nullptr);
    EXPECT_EQ(dl.cmds[0].indexCount, 12u);  // A and B
    EXPECT_EQ(dl.cmds[1].texture, tex.get());
    EXPECT_EQ(dl.cmds[1].firstIndex, 12u);
    EXPECT_EQ(dl.cmds[1].indexCount, 12u);  // C and D
    EXPECT_EQ(dl.vertices.size(), 16u);
    EXPECT_EQ(dl.vertices[0].color, eng::Color(1, 0, 0, 0.5f));
    EXPECT_EQ(dl.vertices[0].pos, Vec2(0, 0));
    EXPECT_EQ(dl.vertices[2].pos, Vec2(10, 10));
}

// A clear image (a touch area) changes no pixel: it adds no geometry and, textured, does not
// split the batch around it.
TEST(UiImage, AClearImageAddsNothingToTheDrawList) {
    test::UiWorld ui;
    auto tex = eng::Texture::Create(8, 8, "icons");
    ui.Box("A", 0, 0, 10, 10);
    auto* clear = ui.Box("Clear", 0, 0, 100, 100);
    // Clear stands between A and B in drawing order and has a texture, so drawing it would cut
    // their batch in two.
    clear->color = {1, 1, 1, 0};
    clear->sprite = eng::Sprite::Of(tex);
    auto* tinted = ui.Box("Tinted", 0, 0, 100, 100);
    // The color field is left alone here, so whether an image is clear has to be decided with the
    // tint included.
    tinted->tint = {1, 1, 1, 0};  // clear by its tint (a faded button)
    ui.Box("B", 20, 0, 10, 10);
    ui.w.Step();
    const eng::ScreenDrawList& dl = eng::UiSystem::Get().DrawList();
    ASSERT_EQ(dl.cmds.size(), 1u);
    EXPECT_EQ(dl.cmds[0].texture, nullptr);
    EXPECT_EQ(dl.cmds[0].indexCount, 12u);  // A and B only
    EXPECT_EQ(dl.vertices.size(), 8u);
}

}  // namespace
