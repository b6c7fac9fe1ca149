/*
 * Lays out marked-up strings in the default font and checks the resulting lines and glyph quads.
 * Expected widths are measured with the same font at run time rather than written down, so the
 * boxes fit whatever metrics it has. Most tests go straight through the parser and LayoutText; the
 * last one puts a text component on a canvas and follows its glyphs into the screen draw list.
 */
#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace {

using eng::TextAnchor;
using eng::TextLayoutSettings;

class UiText : public ::testing::Test {
protected:
    void SetUp() override {
        font = eng::Font::Default();
        // A fatal failure in SetUp keeps the test body from running, so the helpers below can
        // dereference font.
        ASSERT_NE(font, nullptr) << "DejaVu Sans is needed for the text tests";
    }
    eng::TextLayoutResult Lay(const std::string& text, TextLayoutSettings s) {
        return eng::LayoutText(*font, eng::ParseRichText(text), s);
    }
    // Measures with wrapping off, so the default box can't split the text. With a newline in the
    // text, just the first line would be measured.
    float Width(const std::string& text) {
        TextLayoutSettings s;
        s.wrap = false;
        return Lay(text, s).lines.at(0).width;
    }
    std::vector<std::string> Lines(const eng::TextLayoutResult& r) {
        std::vector<std::string> out;
        for (const auto& l : r.lines) out.push_back(l.text);
        return out;
    }
    std::shared_ptr<eng::Font> font;
};

TEST_F(UiText, WrapsAtSpacesWithinTheBox) {
    TextLayoutSettings s;
    // Wide enough for either pair of words with 1 unit to spare, yet too narrow for three; the
    // assertion below stops the test if the font's metrics break that.
    s.box = {std::max(Width("alpha beta"), Width("gamma delta")) + 1, 500};
    ASSERT_LT(s.box.x, Width("alpha beta gamma"));
    const auto r = Lay("alpha beta gamma delta", s);
    EXPECT_EQ(Lines(r), (std::vector<std::string>{"alpha beta", "gamma delta"}));
    for (const auto& l : r.lines) EXPECT_LE(l.width, s.box.x);
    // The break leaves no space at either side of it.
    EXPECT_NEAR(r.lines[0].width, Width("alpha beta"), 1e-3f);
}

TEST_F(UiText, NoWrapKeepsOneLineAndNewlinesAlwaysBreak) {
    TextLayoutSettings s;
    s.box = {50, 500};
    s.wrap = false;
    EXPECT_EQ(Lines(Lay("alpha beta gamma", s)), (std::vector<std::string>{"alpha beta gamma"}));
    EXPECT_EQ(Lines(Lay("one\ntwo\n\nfour", s)), (std::vector<std::string>{"one", "two", "", "four"}));
}

TEST_F(UiText, WordLongerThanTheBoxIsBrokenBetweenLetters) {
    TextLayoutSettings s;
    s.box = {Width("mmmm") + 0.5f, 500};
    const auto r = Lay("mmmmmmmmmm", s);
    EXPECT_EQ(Lines(r), (std::vector<std::string>{"mmmm", "mmmm", "mm"}));
}

TEST_F(UiText, ColouredWordsWrapLikePlainOnesAndKeepTheirColour) {
    TextLayoutSettings s;
    s.box = {std::max(Width("alpha beta"), Width("gamma delta")) + 1, 500};
    s.color = {1, 1, 1, 1};
    const auto r = Lay("alpha <color=#F00>beta gamma</color> delta", s);
    EXPECT_EQ(Lines(r), (std::vector<std::string>{"alpha beta", "gamma delta"}));
    // alpha (5 glyphs), beta (4, red), gamma (5, red), delta (5)
    ASSERT_EQ(r.quads.size(), 19u);
    // Spaces make no quads, so the indexes count letters: 5 is the first of beta, 13 the last of
    // gamma and 14 the first of delta. The red span runs across the line break.
    EXPECT_EQ(r.quads[0].color, eng::Color(1, 1, 1, 1));
    EXPECT_EQ(r.quads[5].color, eng::Color(1, 0, 0, 1));
    EXPECT_EQ(r.quads[13].color, eng::Color(1, 0, 0, 1));
    EXPECT_EQ(r.quads[14].color, eng::Color(1, 1, 1, 1));
}

TEST_F(UiText, AlignmentPlacesTheBlockInTheBox) {
    TextLayoutSettings s;
    s.box = {400, 300};
    const float w = Width("Hi");
    for (auto [anchor, wantX, row] :
         std::vector<std::tuple<TextAnchor, float, int>>{{TextAnchor::UpperLeft, 0, 0},
                                                         {TextAnchor::MiddleCenter, (400 - w) / 2, 1},
                                                         {TextAnchor::LowerRight, 400 - w, 2}}) {
        s.alignment = anchor;
        const auto r = Lay("Hi", s);
        ASSERT_FALSE(r.quads.empty());
        float minX = 1e9f;
        for (const auto& q : r.quads) minX = std::min(minX, q.p0.x);
        // The first quad starts at the glyph's own offset from the pen, not at the line's edge.
        // The same text under default settings supplies that offset.
        EXPECT_NEAR(minX, wantX + (Lay("Hi", TextLayoutSettings{}).quads[0].p0.x), 0.01f) << row;
        // The ascent is per unit of font size, so it is scaled before it is taken off the baseline
        // to give the top of the line.
        const float top = r.lines[0].baseline - font->ascent() * s.pixelSize;
        const float wantTop = row == 0 ? 0 : row == 1 ? (300 - r.size.y) / 2 : 300 - r.size.y;
        EXPECT_NEAR(top, wantTop, 0.01f) << row;
    }
}

TEST_F(UiText, LineSpacingScalesTheDistanceBetweenBaselines) {
    TextLayoutSettings s;
    const auto single = Lay("a\nb", s);
    s.lineSpacing = 2;
    const auto twice = Lay("a\nb", s);
    const float gap1 = single.lines[1].baseline - single.lines[0].baseline;
    const float gap2 = twice.lines[1].baseline - twice.lines[0].baseline;
    EXPECT_GT(gap1, s.pixelSize);
    EXPECT_NEAR(gap2, gap1 * 2, 1e-3f);
}

TEST_F(UiText, SpritesDrawInlineAtTextHeightAndMissingOnesShowTheTag) {
    auto tex = eng::Texture::Create(64, 32, "icons");
    auto sheet = eng::SpriteSheet::Grid(tex, 2, 1);  // two 32x32 cells
    TextLayoutSettings s;
    s.pixelSize = 40;
    // The settings hold a plain pointer, so sheet must stay alive through both calls to Lay.
    s.sprites = sheet.get();
    const auto r = Lay("a<sprite=1>b", s);
    ASSERT_EQ(r.quads.size(), 3u);
    const auto& icon = r.quads[1];
    EXPECT_EQ(icon.texture, tex.get());
    EXPECT_EQ(icon.uv, eng::Vec4(0.5f, 0, 1, 1));
    EXPECT_NEAR(icon.p1.y - icon.p0.y, 40, 1e-3f);
    EXPECT_NEAR(icon.p1.x - icon.p0.x, 40, 1e-3f);
    EXPECT_GE(r.quads[2].p0.x, icon.p1.x - 1e-3f);  // the next letter comes after it

    const auto missing = Lay("a<sprite=9>b", s);
    EXPECT_EQ(Lines(missing), (std::vector<std::string>{"a<sprite=9>b"}));
    // An index outside the sheet leaves the tag as plain text: a, the ten characters of the tag,
    // and b.
    EXPECT_EQ(missing.quads.size(), 12u);
}

TEST_F(UiText, TextComponentDrawsScaledGlyphsFromTheAtlas) {
    test::UiWorld ui(960, 540);  // canvas scale 0.5
    auto* rt = ui.Element("Label", 0, 0, 800, 200);
    auto* text = rt->gameObject().AddComponent<eng::Text>();
    text->text = "Hello";
    text->fontSize = 64;  // 32 px on screen
    ui.w.Step();
    const auto& lay = text->CurrentLayout();
    EXPECT_EQ(lay.quads.size(), 5u);
    EXPECT_NEAR(lay.lines[0].baseline, font->ascent() * 32, 1e-3f);
    const eng::ScreenDrawList& dl = eng::UiSystem::Get().DrawList();
    ASSERT_EQ(dl.cmds.size(), 1u);
    // Five glyphs of two triangles each: 5 * 2 * 3 = 30 indices. They share the atlas baked for
    // the 32 px on screen, not for the 64 of fontSize, so one command draws them.
    EXPECT_EQ(dl.cmds[0].indexCount, 30u);
    EXPECT_EQ(dl.cmds[0].texture, font->BakeFor(32).texture.get());
}

}  // namespace
