// A canvas is laid out again only when something it depends on changed: each change below,
// made after a layout, must show in the next one.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <glm/gtc/quaternion.hpp>

#include "UiTestWorld.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

namespace {

using eng::Rect;
using eng::RectTransform;
using eng::Vec2;
using eng::Vec3;

// A 400x200 panel at (100, 50) with a child filling it and a hidden badge in its corner.
struct LayoutFixture {
    // Declared first because members are built in declaration order and the initialisers below
    // call ui.Element.
    test::UiWorld ui;
    RectTransform* panel = ui.Element("Panel", 100, 50, 400, 200);
    RectTransform* fill = ui.Element("Fill", 0, 0, 0, 0, &panel->transform());
    RectTransform* badge = ui.Element("Badge", 0, 0, 20, 20, &panel->transform());
    LayoutFixture() {
        fill->StretchToParent();
        // Switched off before the first layout, so the badge starts outside the element list and
        // ElementActivated can show it coming in.
        badge->gameObject().SetActive(false);
        ui.Layout();
    }
    // Searches the list the last layout left on the canvas. It only compares addresses and never
    // reads through rt, so a case can still ask about a rect after Destroy was called on its
    // object.
    bool Laid(const RectTransform* rt) const {
        const auto& els = ui.canvas->elements();
        return std::any_of(els.begin(), els.end(), [rt](const eng::Canvas::Element& e) { return e.rect == rt; });
    }
};

// One row of the table: change runs between two layouts and check runs after the second. Both get
// the same fixture, built anew for each row, so rows cannot affect each other.
struct ChangeCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    std::function<void(LayoutFixture&)> change;
    std::function<void(LayoutFixture&)> check;
};
// GoogleTest finds this by argument lookup and prints the case's name in a failure instead of the
// struct's raw bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class UiLayoutCache : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(UiLayoutCache, NextLayoutShowsTheChange) {
    LayoutFixture f;
    // The starting state is asserted first: a check could otherwise pass on a value that was there
    // before the change. The fill has the panel's own rect because it stretches over it.
    ASSERT_EQ(f.fill->screenRect(), (Rect{100, 50, 400, 200}));
    ASSERT_FALSE(f.Laid(f.badge));
    f.ui.Layout();  // an unchanged layout in between must not hide what follows
    GetParam().change(f);
    f.ui.Layout();
    GetParam().check(f);
}

// These run as UiLayout/UiLayoutCache.NextLayoutShowsTheChange/ParentResized and so on. The prefix
// keeps them apart from the plain tests of the same suite name further down.
INSTANTIATE_TEST_SUITE_P(
    UiLayout, UiLayoutCache,
    ::testing::Values(
        ChangeCase{"ParentResized",
                   [](LayoutFixture& f) {
                       // Only the panel is written to, while the check reads the fill, so the
                       // change has to travel from parent to child.
                       f.panel->sizeDelta = {300, 100};
                   },
                   [](LayoutFixture& f) {
                       EXPECT_EQ(f.fill->screenRect(), (Rect{100, 50, 300, 100}));
                   }},
        ChangeCase{"ParentMovedByAnchors",
                   [](LayoutFixture& f) {
                       f.panel->anchorMin = f.panel->anchorMax = {0, 0};
                   },
                   [](LayoutFixture& f) {
                       // The anchor drops from the top of the 1080-high canvas to its bottom, but
                       // the panel keeps its offset of 50 below the anchor. Its top edge lands at
                       // 1080 + 50 = 1130, counted down from the top.
                       EXPECT_EQ(f.fill->screenRect(), (Rect{100, 1130, 400, 200}));
                   }},
        ChangeCase{"ElementActivated", [](LayoutFixture& f) { f.badge->gameObject().SetActive(true); },
                   [](LayoutFixture& f) {
                       EXPECT_TRUE(f.Laid(f.badge));
                       // The badge sits at (0, 0) in the panel, so it shows up at the panel's
                       // corner with its own 20x20 size.
                       EXPECT_EQ(f.badge->screenRect(), (Rect{100, 50, 20, 20}));
                   }},
        ChangeCase{"ParentDeactivated", [](LayoutFixture& f) { f.panel->gameObject().SetActive(false); },
                   [](LayoutFixture& f) {
                       EXPECT_FALSE(f.Laid(f.panel));
                       // The fill itself stays active; it must drop out because its parent is off.
                       EXPECT_FALSE(f.Laid(f.fill));
                   }},
        ChangeCase{"ElementAdded", [](LayoutFixture& f) { f.ui.Element("New", 10, 10, 5, 5, &f.panel->transform()); },
                   [](LayoutFixture& f) {
                       // The change does not keep the pointer that Element returned, so the new
                       // element is looked up by name. Its offset (10, 10) inside the panel at
                       // (100, 50) gives (110, 60).
                       auto* added = f.ui.w.engine.Find("New")->GetComponent<RectTransform>();
                       EXPECT_TRUE(f.Laid(added));
                       EXPECT_EQ(added->screenRect(), (Rect{110, 60, 5, 5}));
                   }},
        ChangeCase{"ElementMovedIn",
                   [](LayoutFixture& f) {
                       // The badge starts inactive and would be left out under any parent, so it
                       // is switched on before the move. The check asks only that it is laid out,
                       // not where.
                       f.badge->gameObject().SetActive(true);
                       f.badge->transform().SetParent(&f.fill->transform());
                   },
                   [](LayoutFixture& f) { EXPECT_TRUE(f.Laid(f.badge)); }},
        ChangeCase{"ElementDestroyed", [](LayoutFixture& f) { f.ui.w.engine.Destroy(&f.fill->gameObject()); },
                   [](LayoutFixture& f) { EXPECT_FALSE(f.Laid(f.fill)) << "a destroyed element was still laid out"; }},
        ChangeCase{"ParentScaled", [](LayoutFixture& f) { f.panel->transform().SetLocalScale(Vec3(0.5f, 0.5f, 1)); },
                   [](LayoutFixture& f) {
                       // Half of 400x200 is 200x100, and the corner at (100, 50) is the fixed
                       // point of the scaling.
                       EXPECT_EQ(f.fill->screenRect(), (Rect{100, 50, 200, 100})) << "scaled about its top-left pivot";
                   }},
        ChangeCase{"ParentTurned",
                   [](LayoutFixture& f) { f.panel->transform().SetLocalRotation(glm::angleAxis(0.3f, Vec3(0, 0, 1))); },
                   [](LayoutFixture& f) {
                       const auto& els = f.ui.canvas->elements();
                       auto it = std::find_if(els.begin(), els.end(),
                                              [&f](const eng::Canvas::Element& e) { return e.rect == f.fill; });
                       // Stops the case before the iterator is read when the fill is not in the
                       // list. The ASSERT returns from this lambda only.
                       ASSERT_NE(it, els.end());
                       EXPECT_TRUE(it->turned) << "the child of a turned panel must be drawn turned";
                   }},
        ChangeCase{"ScreenResized",
                   [](LayoutFixture& f) {
                       // 1920x1080 to 960x540 halves both sides, so the canvas scale becomes 0.5
                       // and every number of the fill's rect is halved.
                       f.ui.w.engine.screen().width = 960;
                       f.ui.w.engine.screen().height = 540;
                   },
                   [](LayoutFixture& f) {
                       EXPECT_EQ(f.fill->screenRect(), (Rect{50, 25, 200, 100}));
                   }},
        ChangeCase{"CanvasScaleChanged",
                   [](LayoutFixture& f) {
                       f.ui.canvas->scaleMode = eng::CanvasScaleMode::ConstantPixelSize;
                       // With a constant pixel size the factor alone sets the scale, so the rect
                       // is exactly twice the starting one.
                       f.ui.canvas->scaleFactor = 2;
                   },
                   [](LayoutFixture& f) {
                       EXPECT_EQ(f.fill->screenRect(), (Rect{200, 100, 800, 400}));
                   }},
        ChangeCase{"MaskAdded", [](LayoutFixture& f) { f.panel->gameObject().AddComponent<eng::RectMask>(); },
                   [](LayoutFixture& f) {
                       const auto& els = f.ui.canvas->elements();
                       auto it = std::find_if(els.begin(), els.end(),
                                              [&f](const eng::Canvas::Element& e) { return e.rect == f.fill; });
                       ASSERT_NE(it, els.end());
                       // The clip holds x, y, width and height in screen pixels, here the panel's
                       // own rect. It is read from the child's element because the mask sits on
                       // the parent.
                       EXPECT_EQ(it->clip, eng::Vec4(100, 50, 400, 200)) << "the new mask must clip the child";
                   }}),
    [](const auto& c) { return std::string(c.param.name); });

// The frame lays out before input and again before drawing; a change made by the game in
// between (here a behaviour's text and size set during the frame) reaches the drawing.
TEST(UiLayoutCache, ChangeDuringTheFrameReachesTheDrawList) {
    test::UiWorld ui;
    auto* label = ui.Element("Label", 0, 0, 400, 100)->gameObject().AddComponent<eng::Text>();
    label->text = "A";
    ui.w.Step();
    // A count is kept rather than a reference to the list, since the next Step draws anew.
    const size_t before = eng::UiSystem::Get().DrawList().vertices.size();
    // With no vertices the later comparison would be 0 == 0 * 3 and pass without any text drawn.
    ASSERT_GT(before, 0u);
    label->text = "ABC";
    ui.w.Step();
    // Each glyph adds the same number of vertices, so three letters give three times the count of
    // one.
    EXPECT_EQ(eng::UiSystem::Get().DrawList().vertices.size(), before * 3) << "the new text was not drawn";
    label->rectTransform()->sizeDelta = {0, 0};
    ui.w.Step();
    EXPECT_EQ(label->rectTransform()->screenRect().width, 0);
}

// A fading caption: the glyphs keep their places, and each frame's colour reaches them; words
// coloured by markup keep their own colour.
TEST(UiLayoutCache, TextColourChangeReachesItsGlyphs) {
    test::UiWorld ui;
    auto* label = ui.Element("Label", 0, 0, 400, 100)->gameObject().AddComponent<eng::Text>();
    label->text = "A<color=#F00>B</color>";
    ui.w.Step();
    const auto& first = eng::UiSystem::Get().DrawList().vertices;
    // Two glyphs of four vertices each, so 0 to 3 belong to the plain A and 4 to 7 to the
    // marked-up B. The tags themselves draw nothing.
    ASSERT_EQ(first.size(), 8u);
    EXPECT_EQ(first[0].color, eng::Color(1, 1, 1, 1));
    // Two values in a row show that a second change gets through as well, not just the first one
    // after the text was laid out.
    for (const float alpha : {0.75f, 0.25f}) {
        label->color = {0, 1, 0, alpha};
        ui.w.Step();
        const auto& v = eng::UiSystem::Get().DrawList().vertices;
        ASSERT_EQ(v.size(), 8u);
        EXPECT_EQ(v[0].color, eng::Color(0, 1, 0, alpha)) << "the plain glyph missed the new colour";
        // The label's alpha does not touch the markup colour either: B stays at alpha 1 while A
        // fades to 0.25.
        EXPECT_EQ(v[4].color, eng::Color(1, 0, 0, 1)) << "the markup colour is the word's own";
    }
}

// A panel in the scene moved by the game (a door carrying a display) draws where it now is,
// though nothing on it was laid out again.
TEST(UiLayoutCache, MovedWorldCanvasDrawsWhereItIs) {
    test::UiWorld ui;
    eng::Canvas* panel = eng::Canvas::Create("Panel");
    panel->renderMode = eng::CanvasRenderMode::WorldSpace;
    panel->GetComponent<RectTransform>()->sizeDelta = {100, 50};
    // Gives the canvas something to draw, so that a world list exists to be measured.
    ui.Box("Face", 0, 0, 100, 50, &panel->transform());
    ui.w.Step();
    ASSERT_EQ(eng::UiSystem::Get().WorldLists().size(), 1u);
    // Copied by value, so the Step after the move cannot alter it.
    const eng::Mat4 before = eng::UiSystem::Get().WorldLists()[0].toWorld;
    panel->transform().SetPosition(Vec3(3, 0, 0));
    ui.w.Step();
    const eng::Mat4 after = eng::UiSystem::Get().WorldLists()[0].toWorld;
    // Column 3 of a glm matrix is the translation. Comparing the difference leaves out where the
    // canvas stood at first and how its pixels map to world units.
    EXPECT_FLOAT_EQ(after[3].x - before[3].x, 3);
}

}  // namespace
