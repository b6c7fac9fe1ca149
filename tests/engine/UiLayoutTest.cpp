/*
 * Checks UI layout from the arithmetic up to whole canvases. Two tables feed plain numbers to
 * ComputeChildRect and Canvas::ScaleFor, with no world needed. The tests after them build a small
 * hierarchy, run a layout and read the results back from the rects and the canvas. Child rects and
 * canvasRect count y upwards from the bottom, while screenRect counts pixels down from the top, so
 * the same element has a different y in each.
 */
#include <gtest/gtest.h>

#include "UiTestWorld.h"

namespace {

using eng::Rect;
using eng::Vec2;

// Compares field by field with a small tolerance, because scales such as 2/3 have no exact float
// value. Each field fails on its own line, which shows the side that is off.
void ExpectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.width, want.width, 1e-3f);
    EXPECT_NEAR(got.height, want.height, 1e-3f);
}

// The inputs of one ComputeChildRect call and the rect it must give. The anchors are fractions of
// the parent, while position and sizeDelta are in units.
struct AnchorCase {
    const char* name;
    Rect parent;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect expected;  // y up
};
void PrintTo(const AnchorCase& c, std::ostream* os) { *os << c.name; }

class AnchorTable : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(AnchorTable, ChildRect) {
    const AnchorCase& c = GetParam();
    ExpectRect(eng::ComputeChildRect(c.parent, c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta), c.expected);
}

// The sides differ, so a mix-up of width and height shows in the results.
const Rect kParent{0, 0, 1000, 500};

// Size is the anchor span plus sizeDelta, and the pivot point lands at the anchor plus position.
// TopBarStretchedAcross spans 1000 across and nothing upwards, so it is 1000x80; its top pivot
// sits at 500 - 10 = 490 and its bottom at 410. In ParentAwayFromOrigin the anchor is at 100 +
// 0.25 * 400 = 200 and 200 + 0.5 * 300 = 350, and half of 50 comes off each.
INSTANTIATE_TEST_SUITE_P(
    UiLayout, AnchorTable,
    ::testing::Values(
        AnchorCase{"CentredPoint", kParent, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {450, 225, 100, 50}},
        AnchorCase{"BottomLeftOffset", kParent, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        AnchorCase{"TopRightInset", kParent, {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {890, 430, 100, 50}},
        AnchorCase{"PivotCornerAtCentreAnchor",
                   kParent,
                   {.5f, .5f},
                   {.5f, .5f},
                   {0, 0},
                   {0, 0},
                   {100, 100},
                   {500, 250, 100, 100}},
        AnchorCase{"StretchFills", kParent, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {0, 0, 1000, 500}},
        AnchorCase{"StretchWithMargins", kParent, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {10, 20, 980, 460}},
        AnchorCase{
            "StretchShiftedByPosition", kParent, {0, 0}, {1, 1}, {.5f, .5f}, {30, 0}, {0, 0}, {30, 0, 1000, 500}},
        AnchorCase{"TopBarStretchedAcross", kParent, {0, 1}, {1, 1}, {.5f, 1}, {0, -10}, {0, 80}, {0, 410, 1000, 80}},
        AnchorCase{"RightColumnHalfHeight", kParent, {1, 0}, {1, .5f}, {1, 0}, {0, 0}, {200, 0}, {800, 0, 200, 250}},
        AnchorCase{"ParentAwayFromOrigin",
                   Rect{100, 200, 400, 300},
                   {.25f, .5f},
                   {.25f, .5f},
                   {.5f, .5f},
                   {0, 0},
                   {50, 50},
                   {175, 325, 50, 50}}),
    [](const ::testing::TestParamInfo<AnchorCase>& i) { return std::string(i.param.name); });

struct ScaleCase {
    const char* name;
    Vec2 screen;
    // Runs from 0, where only the width ratio counts, to 1, where only the height ratio does.
    float match;
    float expected;
};
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class CanvasScaleTable : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScaleTable, Scale) {
    const ScaleCase& c = GetParam();
    EXPECT_NEAR(eng::Canvas::ScaleFor(c.screen, {1920, 1080}, c.match), c.expected, 1e-4f);
}

// On the tall phone the ratios are 1080 / 1920 = 0.5625 and 2400 / 1080 = 2.2222. Halfway gives
// the root of their product, 1.25, and not their average, 1.39. A screen of size zero gives 1, so
// later code never gets a scale of zero.
INSTANTIATE_TEST_SUITE_P(UiLayout, CanvasScaleTable,
                         ::testing::Values(ScaleCase{"Reference", {1920, 1080}, .5f, 1},
                                           ScaleCase{"DoubleSize", {3840, 2160}, .5f, 2},
                                           ScaleCase{"TallPhoneMatchWidth", {1080, 2400}, 0, 1080.f / 1920.f},
                                           ScaleCase{"TallPhoneMatchHeight", {1080, 2400}, 1, 2400.f / 1080.f},
                                           // log-space blend: sqrt(0.5625 * 2.2222)
                                           ScaleCase{"TallPhoneHalfway", {1080, 2400}, .5f, 1.118034f},
                                           ScaleCase{"ZeroScreenFallsBackToOne", {0, 0}, .5f, 1}),
                         [](const ::testing::TestParamInfo<ScaleCase>& i) { return std::string(i.param.name); });

TEST(UiLayout, ScreenRectsFollowCanvasScaleAndFlipY) {
    test::UiWorld ui(1280, 720);  // scale 2/3
    auto* panel = eng::RectTransform::Create("Panel", &ui.canvas->transform());
    panel->Place({0, 1}, {30, -60}, {300, 150});
    auto* inner = eng::RectTransform::Create("Inner", &panel->transform());
    inner->StretchToParent();
    // On a stretched rect a negative sizeDelta is an inset: 30 less per axis is 15 on each side,
    // or 10 pixels at this scale.
    inner->sizeDelta = {-30, -30};
    ui.Layout();
    EXPECT_NEAR(ui.canvas->scale(), 2.f / 3.f, 1e-5f);
    // The top edge is 60 below 1080, and the bottom edge, which is the rect's y here, another 150
    // lower at 870.
    ExpectRect(panel->canvasRect(), {30, 1080 - 60 - 150, 300, 150});
    // The top edge is 60 units down, so y is 60 * 2/3 = 40, and 300x150 shrinks to 200x100.
    ExpectRect(panel->screenRect(), {20, 40, 200, 100});
    ExpectRect(inner->screenRect(), {30, 50, 180, 80});
    EXPECT_NEAR(inner->pixelScale().x, 2.f / 3.f, 1e-5f);
}

TEST(UiLayout, LocalScaleShrinksAboutThePivotAndCarriesToChildren) {
    test::UiWorld ui;
    auto* box = ui.Element("Box", 100, 100, 200, 100);
    box->pivot = {0.5f, 0.5f};  // moves the anchor point, so place again by the centre
    // The centre of the 200x100 box placed at (100, 100), with y negative because the anchor is at
    // the top.
    box->anchoredPosition = {200, -150};
    box->transform().SetLocalScale({0.5f, 0.5f, 1});
    auto* child = ui.Element("Child", 0, 0, 100, 50, &box->transform());
    ui.Layout();
    // The centre stays at (200, 150) while the size halves to 100x50, so the corner moves in to
    // (150, 125).
    ExpectRect(box->screenRect(), {150, 125, 100, 50});
    ExpectRect(child->screenRect(), {150, 125, 50, 25});
    // The canvas scale is 1 here, so the 0.5 comes from the parent's local scale alone.
    EXPECT_NEAR(child->pixelScale().y, 0.5f, 1e-5f);
}

TEST(UiLayout, InactiveAndNonUiSubtreesAreLeftOut) {
    test::UiWorld ui;
    auto* shown = ui.Element("Shown", 0, 0, 10, 10);
    auto* hidden = ui.Element("Hidden", 0, 0, 10, 10);
    ui.Element("UnderHidden", 0, 0, 10, 10, &hidden->transform());
    auto* plain = ui.w.Create("Plain", &ui.canvas->transform());  // no RectTransform
    // This one has a RectTransform of its own and is active, yet the plain object between it and
    // the canvas cuts it off.
    ui.Element("UnderPlain", 0, 0, 10, 10, &plain->transform());
    hidden->gameObject().SetActive(false);
    ui.Layout();
    std::vector<std::string> names;
    for (const auto& e : ui.canvas->elements()) names.push_back(e.rect->name());
    // The whole list is compared, so its order counts too: the canvas is its own first element and
    // its children follow.
    EXPECT_EQ(names, (std::vector<std::string>{"Canvas", "Shown"}));
    EXPECT_EQ(shown->canvas(), ui.canvas);
}

}  // namespace
