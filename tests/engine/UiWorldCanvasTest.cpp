// World canvases: laid out in their own units, drawn into their own list, never hit by the pointer,
// and carried into the world about their pivot.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "UiTestWorld.h"
#include "engine/core/GameObject.h"

namespace {

using eng::Vec2;
using eng::Vec3;

eng::Canvas* WorldCanvas(Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
    eng::Canvas* c = eng::Canvas::Create("Panel");
    c->renderMode = eng::CanvasRenderMode::WorldSpace;
    auto* rt = c->GetComponent<eng::RectTransform>();
    rt->sizeDelta = size;
    rt->pivot = pivot;
    return c;
}

TEST(UiWorldCanvas, LaysOutInItsOwnUnitsDrawsApartAndTakesNoPointerHits) {
    test::UiWorld ui;
    ui.canvas->gameObject().SetActive(false);  // only the panel is up
    eng::Canvas* panel = WorldCanvas({400, 200});
    // A ScaleWithScreenSize setting must not matter on a panel.
    panel->referenceResolution = {800, 600};
    auto* full = ui.Box("Full", 0, 0, 0, 0, &panel->transform());
    full->rectTransform()->StretchToParent();
    ui.Layout();
    EXPECT_EQ(panel->scale(), 1);
    EXPECT_EQ(panel->size(), Vec2(400, 200));
    EXPECT_EQ(full->rectTransform()->screenRect(), (eng::Rect{0, 0, 400, 200}));

    eng::UiSystem::Get().BuildDrawList();
    EXPECT_TRUE(eng::UiSystem::Get().DrawList().vertices.empty()) << "a panel drew onto the screen";
    ASSERT_EQ(eng::UiSystem::Get().WorldLists().size(), 1u);
    EXPECT_EQ(eng::UiSystem::Get().WorldLists()[0].list.vertices.size(), 4u);

    // The screen point over the panel's rect hits nothing, and a screen canvas there still gets it.
    EXPECT_EQ(ui.events().Raycast({100, 100}), nullptr);
    ui.canvas->gameObject().SetActive(true);
    ui.Box("Button", 0, 0, 300, 300);
    EXPECT_EQ(ui.events().Raycast({100, 100}), ui.w.engine.Find("Button"));

    // Switched off, the panel's list goes with it.
    panel->gameObject().SetActive(false);
    eng::UiSystem::Get().BuildDrawList();
    EXPECT_TRUE(eng::UiSystem::Get().WorldLists().empty());
}

TEST(UiWorldCanvas, LayoutPointsLandOnThePanelAboutItsPivot) {
    struct Case {
        const char* what;
        Vec2 pivot;
        Vec3 position;
        float yawDegrees;
        Vec2 point;  // layout units, y down from the top-left
        Vec3 world;
    };
    // A 200 x 100 panel at 1 cm a unit.
    const Case cases[] = {
        {"centre pivot, top-left", {0.5f, 0.5f}, {0, 0, 0}, 0, {0, 0}, {-1, 0.5f, 0}},
        {"centre pivot, bottom-right", {0.5f, 0.5f}, {0, 0, 0}, 0, {200, 100}, {1, -0.5f, 0}},
        {"bottom-left pivot, its corner", {0, 0}, {0, 1, 3}, 0, {0, 100}, {0, 1, 3}},
        {"bottom-left pivot, top-right", {0, 0}, {0, 1, 3}, 0, {200, 0}, {2, 2, 3}},
        {"turned to face +X: its right runs to +Z", {0.5f, 0.5f}, {0, 0, 0}, -90, {200, 50}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        test::UiWorld ui;
        eng::Canvas* panel = WorldCanvas({200, 100}, c.pivot);
        panel->transform().SetPosition(c.position);
        panel->transform().SetRotation(glm::angleAxis(glm::radians(c.yawDegrees), Vec3(0, 1, 0)));
        panel->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
        ui.Layout();
        const Vec3 got = Vec3(panel->CanvasToWorld() * eng::Vec4(c.point, 0, 1));
        EXPECT_NEAR(got.x, c.world.x, 1e-4f) << c.what;
        EXPECT_NEAR(got.y, c.world.y, 1e-4f) << c.what;
        EXPECT_NEAR(got.z, c.world.z, 1e-4f) << c.what;
    }
}

}  // namespace

namespace {

TEST(UiTurn, AnElementTurnedAboutZDrawsTurnedAboutItsPivotAndItsChildrenTurnWithIt) {
    test::UiWorld ui;
    // 100 x 50 at (100, 100); its pivot in the middle, at (150, 125) on the screen.
    eng::Image* box = ui.Box("Hand", 100, 100, 100, 50);
    box->rectTransform()->pivot = {0.5f, 0.5f};
    box->rectTransform()->anchoredPosition += eng::Vec2(50, -25);
    ui.Box("Dot", 0, 0, 10, 10, &box->transform());
    // A quarter turn counter-clockwise, as the player sees it.
    box->transform().SetLocalRotation(glm::angleAxis(glm::radians(90.f), Vec3(0, 0, 1)));
    ui.Layout();
    EXPECT_EQ(box->rectTransform()->screenRect(), (eng::Rect{100, 100, 100, 50})) << "rects stay unturned";
    eng::UiSystem::Get().BuildDrawList();
    const auto& v = eng::UiSystem::Get().DrawList().vertices;
    ASSERT_EQ(v.size(), 8u);
    // The box's top-left corner (100, 100) swings down to the left: (125, 175).
    EXPECT_NEAR(v[0].pos.x, 125, 1e-3f);
    EXPECT_NEAR(v[0].pos.y, 175, 1e-3f);
    // The child's top-left corner is the same point, and goes round the parent's pivot too;
    // its far corner (110, 110) lands at (135, 165).
    EXPECT_NEAR(v[4].pos.x, 125, 1e-3f);
    EXPECT_NEAR(v[4].pos.y, 175, 1e-3f);
    EXPECT_NEAR(v[6].pos.x, 135, 1e-3f);
    EXPECT_NEAR(v[6].pos.y, 165, 1e-3f);
}

}  // namespace
