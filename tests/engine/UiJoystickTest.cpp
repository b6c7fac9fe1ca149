/*
 * Checks the on-screen joystick in two layers: a table for the function that turns a pixel offset
 * into a stick value, then the control itself, driven by pointer events in a small world. Screen
 * offsets have y down while stick values have y up, so the sign of y flips on the way.
 */
#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "engine/ui/Joystick.h"

namespace {

using eng::Vec2;

struct StickCase {
    const char* name;
    Vec2 offset;  // pixels, y down
    // The dead zone is a share of the radius, not a number of pixels: with radius 100 and 0.2, an
    // offset of 10 gives zero. Past it the value is not rescaled, so 30 gives 0.3.
    float radius, deadZone;
    Vec2 expected;  // y up
};
void PrintTo(const StickCase& c, std::ostream* os) { *os << c.name; }

class JoystickValueTable : public ::testing::TestWithParam<StickCase> {};

TEST_P(JoystickValueTable, Value) {
    const StickCase& c = GetParam();
    const Vec2 v = eng::JoystickValue(c.offset, c.radius, c.deadZone);
    EXPECT_NEAR(v.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(v.y, c.expected.y, 1e-5f);
    // Holds for every row: the value never leaves the unit circle. (300, 400) has length 500 and
    // is cut to (0.6, -0.8), and a zero radius must give zero, not a division by it.
    EXPECT_LE(glm::length(v), 1.f + 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Joystick, JoystickValueTable,
                         ::testing::Values(StickCase{"Centre", {0, 0}, 100, 0, {0, 0}},
                                           StickCase{"HalfRight", {50, 0}, 100, 0, {0.5f, 0}},
                                           StickCase{"UpIsPositive", {0, -100}, 100, 0, {0, 1}},
                                           StickCase{"OnTheRim", {-60, 80}, 100, 0, {-0.6f, -0.8f}},
                                           StickCase{"BeyondTheRimClamps", {300, 400}, 100, 0, {0.6f, -0.8f}},
                                           StickCase{"FarDiagonal", {1000, -1000}, 100, 0, {0.70710678f, 0.70710678f}},
                                           StickCase{"InsideDeadZone", {10, 0}, 100, 0.2f, {0, 0}},
                                           StickCase{"OutsideDeadZone", {30, 0}, 100, 0.2f, {0.3f, 0}},
                                           StickCase{"NoRadius", {30, 0}, 0, 0, {0, 0}}),
                         [](const ::testing::TestParamInfo<StickCase>& i) { return std::string(i.param.name); });

class JoystickControl : public ::testing::Test {
protected:
    // Builds the handle as a child of the stick but does not connect the two; a test that wants
    // the handle to move does that itself.
    JoystickControl() {
        auto* bg = ui.Box("Stick", 100, 600, 200, 200);  // centre (200, 700), radius 100
        stick = bg->gameObject().AddComponent<eng::Joystick>();
        handle = eng::RectTransform::Create("Handle", &bg->transform());
        handle->sizeDelta = {80, 80};
        handle->gameObject().AddComponent<eng::Image>();
    }
    test::UiWorld ui;
    eng::Joystick* stick = nullptr;
    eng::RectTransform* handle = nullptr;
};

TEST_F(JoystickControl, HandleFollowsWithinTheRadiusAndSnapsBack) {
    stick->handle = eng::Ref<eng::RectTransform>(handle);
    ui.events().PointerDown(4, {250, 700});
    EXPECT_TRUE(stick->IsHeld());
    EXPECT_NEAR(stick->Value().x, 0.5f, 1e-5f);
    // The finger is 200 px from the centre with a radius of 100, so the value stops at 1 and the
    // handle at 100 px, though the finger has left the stick's box.
    ui.events().PointerMove(4, {400, 700});  // twice the radius to the right
    EXPECT_NEAR(stick->Value().x, 1, 1e-5f);
    EXPECT_NEAR(handle->anchoredPosition.x, 100, 1e-3f);
    // 50 px above the centre on screen, which is +0.5 in the value and +50 in the handle's
    // anchored position.
    ui.events().PointerMove(4, {200, 650});  // half way up
    EXPECT_NEAR(stick->Value().x, 0, 1e-5f);
    EXPECT_NEAR(stick->Value().y, 0.5f, 1e-5f);
    EXPECT_NEAR(handle->anchoredPosition.y, 50, 1e-3f);
    ui.events().PointerUp(4, {200, 650});
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(stick->Value(), Vec2(0, 0));
    EXPECT_EQ(handle->anchoredPosition, Vec2(0, 0));
}

TEST_F(JoystickControl, FingerWinsOverExternalInputAndASecondFingerIsIgnored) {
    // Longer than 1, so it is scaled to unit length: (3, 4) / 5 = (0.6, 0.8). It is already y up
    // and is not flipped.
    stick->SetExternalInput({3, 4});
    EXPECT_NEAR(stick->Value().x, 0.6f, 1e-5f);
    EXPECT_NEAR(stick->Value().y, 0.8f, 1e-5f);
    ui.events().PointerDown(1, {150, 700});
    EXPECT_NEAR(stick->Value().x, -0.5f, 1e-5f);
    ui.events().PointerDown(2, {300, 700});  // lands on the stick too
    // Finger 1 holds the stick, so neither the press nor the release of finger 2 may change the
    // value or let go.
    ui.events().PointerUp(2, {300, 700});
    EXPECT_TRUE(stick->IsHeld());
    EXPECT_NEAR(stick->Value().x, -0.5f, 1e-5f);
    ui.events().PointerUp(1, {150, 700});
    // The external input was kept while the finger had priority, and comes back without being set
    // again.
    EXPECT_NEAR(stick->Value().y, 0.8f, 1e-5f);
    stick->ClearExternalInput();
    EXPECT_EQ(stick->Value(), Vec2(0, 0));
}

}  // namespace
