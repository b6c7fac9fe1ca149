#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"

namespace {

using eng::Vec2;

// A 400x300 view at (100,100) with a 400x900 column of content, top-aligned.
class UiScroll : public ::testing::Test {
protected:
    UiScroll() {
        auto* viewImg = ui.Box("View", 100, 100, 400, 300);
        scroll = viewImg->gameObject().AddComponent<eng::ScrollRect>();
        content = eng::RectTransform::Create("Content", &viewImg->transform());
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 900};
        scroll->content = eng::Ref<eng::RectTransform>(content);
        item = ui.Box("Item", 0, 0, 400, 100, &content->transform())->gameObject().AddComponent<eng::Button>();
        item->onClick.Add([this] { ++clicks; });
        scroll->onValueChanged.Add([this](Vec2 v) { changes.push_back(v.y); });
    }
    test::UiWorld ui;
    eng::ScrollRect* scroll = nullptr;
    eng::RectTransform* content = nullptr;
    eng::Button* item = nullptr;
    int clicks = 0;
    std::vector<float> changes;
};

TEST_F(UiScroll, NormalizedPositionMovesTheContentWithinItsBounds) {
    EXPECT_NEAR(scroll->normalizedPosition().y, 1, 1e-5f);  // top showing
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->anchoredPosition.y, 600, 1e-3f);  // 900 - 300 hidden, now all above
    EXPECT_NEAR(scroll->normalizedPosition().y, 0, 1e-5f);
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(content->anchoredPosition.y, 450, 1e-3f);
    scroll->SetVerticalNormalizedPosition(7);
    EXPECT_NEAR(content->anchoredPosition.y, 0, 1e-3f);
    EXPECT_EQ(changes, (std::vector<float>{0, 0.25f, 1}));
    // The horizontal axis hides nothing and stays put.
    scroll->SetNormalizedPosition({1, 1});
    EXPECT_NEAR(content->anchoredPosition.x, 0, 1e-3f);
}

TEST_F(UiScroll, DragScrollsAndClampsWithoutClickingTheItemUnderTheFinger) {
    ui.events().PointerDown(0, {300, 150});  // on the item
    ui.events().PointerMove(0, {300, 120});  // finger up 30 px: past the threshold
    EXPECT_TRUE(scroll->IsDragging());
    EXPECT_NEAR(content->anchoredPosition.y, 30, 1e-3f);
    ui.events().PointerUp(0, {300, 120});  // the item moved along and is still under the finger
    EXPECT_EQ(ui.events().Raycast({300, 120}), &item->gameObject());
    EXPECT_FALSE(scroll->IsDragging());
    EXPECT_EQ(clicks, 0);

    ui.events().PointerDown(0, {300, 150});
    ui.events().PointerMove(0, {300, 60});  // 90 more
    EXPECT_NEAR(content->anchoredPosition.y, 120, 1e-3f);
    EXPECT_NEAR(scroll->normalizedPosition().y, 1 - 120.f / 600.f, 1e-4f);
    ui.events().PointerMove(0, {300, -2000});  // far past the end
    EXPECT_NEAR(scroll->normalizedPosition().y, 0, 1e-5f);
    ui.events().PointerMove(0, {300, 5000});  // and far past the start
    EXPECT_NEAR(scroll->normalizedPosition().y, 1, 1e-5f);
    ui.events().PointerUp(0, {300, 5000});
    // A tap still clicks.
    ui.events().PointerDown(0, {300, 150});
    ui.events().PointerUp(0, {302, 152});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiScroll, ViewportClipsDrawingAndHits) {
    ASSERT_NE(scroll->GetComponent<eng::RectMask>(), nullptr);
    ui.w.Step();
    const eng::ScreenDrawList& dl = eng::UiSystem::Get().DrawList();
    ASSERT_EQ(dl.cmds.size(), 2u);  // the view unclipped, then the item clipped
    EXPECT_LT(dl.cmds[0].clipRect.z, 0);
    EXPECT_EQ(dl.cmds[1].clipRect, eng::Vec4(100, 100, 400, 300));
    // Content below the view's bottom edge takes no hits.
    scroll->SetVerticalNormalizedPosition(1);
    auto* low = ui.Box("Low", 0, 750, 400, 100, &content->transform());  // screen y 850..950
    EXPECT_EQ(ui.events().Raycast({300, 900}), nullptr);
    scroll->SetVerticalNormalizedPosition(0);  // content up by 600: y 250..350
    EXPECT_EQ(ui.events().Raycast({300, 300}), &low->gameObject());
}

}  // namespace
