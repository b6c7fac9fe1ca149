/*
 * Draws shapes into small textures and reads single pixels back, then cuts a texture into a grid
 * of sprites. Most probes sit well inside or well outside a shape, where alpha must be exactly 255
 * or 0; the one on an edge gets a wide tolerance. Shapes don't share a texture, so one can't hide
 * another's pixels.
 */
#include <gtest/gtest.h>

#include "engine/ui/SpritePainter.h"
#include "engine/ui/SpriteSheet.h"

namespace {

using eng::SpritePainter;
using eng::Texture;

int Alpha(const Texture& t, int x, int y) { return t.PixelAt(x, y)[3]; }

TEST(UiSprites, ShapesCoverInsideLeaveOutsideAndSoftenTheEdge) {
    Texture t(64, 64);
    const uint64_t v0 = t.version;
    SpritePainter::FillCircle(t, {32.5f, 32.5f}, 20, {1, 0, 0, 1});
    EXPECT_GT(t.version, v0);
    EXPECT_EQ(Alpha(t, 32, 32), 255);
    EXPECT_EQ(t.PixelAt(32, 32)[0], 255);
    EXPECT_EQ(t.PixelAt(32, 32)[1], 0);
    EXPECT_EQ(Alpha(t, 2, 2), 0);
    // Pixel centre (52.5, 32.5) lies on the edge: half covered.
    EXPECT_NEAR(Alpha(t, 52, 32), 128, 30);

    Texture ring(64, 64);
    SpritePainter::Ring(ring, {32, 32}, 20, 4, {1, 1, 1, 1});
    EXPECT_EQ(Alpha(ring, 32, 32), 0);
    // Pixel 51 has its centre at 51.5, which is 19.5 from the middle and inside the band; pixel 62
    // is 30.5 out, past it.
    EXPECT_EQ(Alpha(ring, 51, 32), 255);
    EXPECT_EQ(Alpha(ring, 62, 32), 0);

    Texture star(64, 64);
    SpritePainter::Star(star, {32, 32}, 5, 30, 12, {1, 1, 1, 1});
    EXPECT_EQ(Alpha(star, 32, 32), 255);
    EXPECT_EQ(Alpha(star, 32, 8), 255);  // in the top point
    EXPECT_EQ(Alpha(star, 44, 8), 0);    // between the first two points

    Texture box(64, 64);
    SpritePainter::RoundedRect(box, {8, 8, 48, 48}, 12, {1, 1, 1, 1});
    EXPECT_EQ(Alpha(box, 32, 10), 255);
    EXPECT_EQ(Alpha(box, 9, 9), 0);  // the rounded-off corner

    Texture line(64, 64);
    SpritePainter::Line(line, {8, 8}, {56, 56}, 4, {1, 1, 1, 1});
    EXPECT_EQ(Alpha(line, 32, 32), 255);
    EXPECT_EQ(Alpha(line, 50, 10), 0);
}

TEST(UiSprites, BlendingOverKeepsWhatIsUnderneath) {
    Texture t(4, 4);
    SpritePainter::Clear(t, {0, 0, 1, 1});
    // A radius of 10 covers the whole 4x4 texture, so no soft edge enters: half red over opaque
    // blue gives 0.5 * 255, about 128, in both channels, and alpha stays full.
    SpritePainter::FillCircle(t, {2, 2}, 10, {1, 0, 0, 0.5f});
    const uint8_t* p = t.PixelAt(1, 1);
    EXPECT_EQ(p[3], 255);
    EXPECT_NEAR(p[0], 128, 1);
    EXPECT_NEAR(p[2], 128, 1);
}

TEST(UiSprites, GridSheetCutsRowsFromTheTopLeft) {
    auto tex = Texture::Create(128, 64, "icons");
    auto sheet = eng::SpriteSheet::Grid(tex, 4, 2);
    ASSERT_EQ(sheet->Count(), 8);
    const eng::Sprite* s = sheet->Get(5);
    ASSERT_NE(s, nullptr);
    // Cell 5 in rows of 4 is column 1, row 1. uvRect holds two corners, not a corner and a size: u
    // 0.25 to 0.5, v 0.5 to 1.
    EXPECT_EQ(s->uvRect, eng::Vec4(0.25f, 0.5f, 0.5f, 1));
    EXPECT_EQ(s->size, eng::Vec2(32, 32));
    EXPECT_EQ(sheet->Get(8), nullptr);
    EXPECT_EQ(sheet->Get(-1), nullptr);
    EXPECT_EQ(eng::SpriteSheet::Grid(tex, 4, 2, 3)->Count(), 3);
}

}  // namespace
