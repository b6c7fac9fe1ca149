/*
 * Checks how keyboard, mouse and gamepad state turns into game actions, and how those actions then
 * work the on-screen controls. The table tests fill an InputState by hand and compare the intent
 * that MapDesktopInput returns for it. The fixture tests write to the shared input state instead,
 * step the world, and look at the buttons, joystick and look area that DesktopControls drives.
 * Both use the same binding order, so an index in the held list is also the index of a button.
 * Keys and mouse buttons stay down across steps until a test clears them, while mouse motion is
 * cleared at the end of a frame.
 */
#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/DesktopControls.h"
#include "engine/ui/Joystick.h"

namespace {

using eng::DesktopIntent;
using eng::GamepadAxis;
using eng::InputState;
using eng::Key;
using eng::Vec2;

// Marks the key down for the current frame and leaves keysPrev alone, so on a fresh state the key
// counts as just going down.
void Press(InputState& s, Key k) { s.keys[static_cast<size_t>(k)] = true; }
// Also reports a gamepad as present, because axis values are ignored without one.
void Axis(InputState& s, GamepadAxis a, float v) {
    s.hasGamepad = true;
    s.axes[static_cast<size_t>(a)] = v;
}

// The game's desktop layout, in binding order: blue hand, right hand, jump, crouch.
enum { kBlue, kRight, kJump, kCrouch, kBindings };
// With no buttons the bindings serve the mapping table alone. Otherwise the array must hold at
// least four pointers, in binding order.
std::vector<eng::DesktopBinding> GameBindings(eng::Button* const* buttons = nullptr) {
    const std::vector<std::vector<std::string>> inputs = {
        {"Mouse.Left", "Pad.TriggerLeft"}, {"Mouse.Right", "Pad.TriggerRight"}, {"Key.Space", "Pad.South"}, {"Key.C"}};
    std::vector<eng::DesktopBinding> out(inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i) {
        out[i].inputs = inputs[i];
        if (buttons) out[i].button = eng::Ref<eng::Button>(buttons[i]);
    }
    return out;
}

// The setup function starts from a default InputState and changes just what the case needs.
struct MapCase {
    const char* name;
    std::function<void(InputState&)> setup;
    DesktopIntent expected;
};
void PrintTo(const MapCase& c, std::ostream* os) { *os << c.name; }

// The held list has one false per binding, since comparing vectors also compares their lengths.
DesktopIntent Idle() {
    DesktopIntent d;
    d.held.assign(kBindings, false);
    return d;
}
// Positive y is forward here, the opposite of the raw stick, where pushing up gives -1.
DesktopIntent Move(float x, float y) {
    DesktopIntent d = Idle();
    d.move = {x, y};
    return d;
}
// Positive y looks down, as in mouse motion and the raw right stick.
DesktopIntent Look(float x, float y) {
    DesktopIntent d = Idle();
    d.look = {x, y};
    return d;
}
DesktopIntent Holds(std::initializer_list<int> bindings) {
    DesktopIntent d = Idle();
    for (int i : bindings) d.held[static_cast<size_t>(i)] = true;
    return d;
}
DesktopIntent Back() {
    DesktopIntent d = Idle();
    d.back = true;
    return d;
}

class DesktopMapTable : public ::testing::TestWithParam<MapCase> {};

TEST_P(DesktopMapTable, Maps) {
    InputState s;
    GetParam().setup(s);
    eng::DesktopSettings cfg;  // sensitivity 1, 900 px/s, dead zone 0.2, triggers at 0.5
    // The frame time of 0.1 s matters to the stick look: 900 px/s at full tilt gives 90 pixels.
    // Mouse motion is already a distance and is not scaled by time.
    const DesktopIntent got = eng::MapDesktopInput(s, 0.1f, cfg, GameBindings());
    const DesktopIntent& want = GetParam().expected;
    EXPECT_NEAR(got.move.x, want.move.x, 1e-4f);
    EXPECT_NEAR(got.move.y, want.move.y, 1e-4f);
    EXPECT_NEAR(got.look.x, want.look.x, 1e-3f);
    EXPECT_NEAR(got.look.y, want.look.y, 1e-3f);
    EXPECT_EQ(got.held, want.held);
    EXPECT_EQ(got.back, want.back);
}

// One over the square root of two: either part of a unit vector along a diagonal.
constexpr float kDiag = 0.70710678f;

INSTANTIATE_TEST_SUITE_P(
    Desktop, DesktopMapTable,
    ::testing::Values(
        MapCase{"Nothing", [](InputState&) {}, Idle()},
        MapCase{"W", [](InputState& s) { Press(s, Key::W); }, Move(0, 1)},
        MapCase{"ArrowLeft", [](InputState& s) { Press(s, Key::Left); }, Move(-1, 0)},
        MapCase{"DiagonalIsNormalised",
                [](InputState& s) {
                    // The two keys add up to (1, 1), which is scaled back to length 1 so that
                    // diagonal movement is no faster.
                    Press(s, Key::W);
                    Press(s, Key::D);
                },
                Move(kDiag, kDiag)},
        MapCase{"OppositeKeysCancel",
                [](InputState& s) {
                    Press(s, Key::W);
                    Press(s, Key::S);
                },
                Move(0, 0)},
        MapCase{"KeyAndArrowSameWayCountOnce",
                [](InputState& s) {
                    Press(s, Key::A);
                    Press(s, Key::Left);
                },
                Move(-1, 0)},
        MapCase{"LeftStickUpIsForward", [](InputState& s) { Axis(s, GamepadAxis::LeftY, -1); }, Move(0, 1)},
        MapCase{"LeftStickDeadZone", [](InputState& s) { Axis(s, GamepadAxis::LeftX, 0.15f); }, Move(0, 0)},
        MapCase{"LeftStickRescaledPastDeadZone", [](InputState& s) { Axis(s, GamepadAxis::LeftX, 0.6f); },
                Move(0.5f, 0)},
        MapCase{"StickPlusKeyStaysWithinOne",
                [](InputState& s) {
                    // The full diagonal stick is first held to length 1. The sum with the key is
                    // (1.707, 0.707), of length 1.848, and dividing by that gives the expected
                    // pair.
                    Press(s, Key::D);
                    Axis(s, GamepadAxis::LeftX, 1);
                    Axis(s, GamepadAxis::LeftY, -1);
                },
                // (1,0) + (0.707,0.707) normalised
                Move(0.92387953f, 0.38268343f)},
        MapCase{"CapturedMouseLooks",
                [](InputState& s) {
                    s.mouseCaptured = true;
                    s.mouseDelta = {12, -5};
                },
                Look(12, -5)},
        MapCase{"FreeMouseDoesNotLook",
                [](InputState& s) {
                    // mouseCaptured keeps its default of false, so the same motion as in the case
                    // before must give no look at all.
                    s.mouseDelta = {12, -5};
                },
                Idle()},
        MapCase{"RightStickLooksAtSpeedTimesDt", [](InputState& s) { Axis(s, GamepadAxis::RightX, 1); }, Look(90, 0)},
        MapCase{"RightStickDownLooksDown", [](InputState& s) { Axis(s, GamepadAxis::RightY, 1); }, Look(0, 90)},
        MapCase{"CapturedLeftButtonIsBlueHand",
                [](InputState& s) {
                    s.mouseCaptured = true;
                    s.mouse[0] = true;
                },
                Holds({kBlue})},
        MapCase{"CapturedRightButtonIsRightHand",
                [](InputState& s) {
                    s.mouseCaptured = true;
                    s.mouse[1] = true;
                },
                Holds({kRight})},
        MapCase{"FreeMouseButtonsAreUiClicks",
                [](InputState& s) {
                    // While the mouse is free its buttons belong to the UI, so the hand bindings
                    // must not see them.
                    s.mouse[0] = true;
                    s.mouse[1] = true;
                },
                Idle()},
        MapCase{"TriggersHoldHands",
                [](InputState& s) {
                    // Both values are past the 0.5 threshold, and the two bindings are held
                    // independently.
                    Axis(s, GamepadAxis::TriggerLeft, 0.9f);
                    Axis(s, GamepadAxis::TriggerRight, 0.6f);
                },
                Holds({kBlue, kRight})},
        MapCase{"LightTriggerIsNoPress", [](InputState& s) { Axis(s, GamepadAxis::TriggerLeft, 0.3f); }, Idle()},
        MapCase{"TriggerWithoutGamepadIsNoPress",
                [](InputState& s) { s.axes[static_cast<size_t>(GamepadAxis::TriggerLeft)] = 1; }, Idle()},
        MapCase{"SpaceJumps", [](InputState& s) { Press(s, Key::Space); }, Holds({kJump})},
        MapCase{"SouthJumps",
                [](InputState& s) {
                    s.hasGamepad = true;
                    s.pad[static_cast<size_t>(eng::GamepadButton::South)] = true;
                },
                Holds({kJump})},
        MapCase{"CCrouches", [](InputState& s) { Press(s, Key::C); }, Holds({kCrouch})},
        MapCase{"EscapeGoingDownIsBack", [](InputState& s) { Press(s, Key::Escape); }, Back()},
        MapCase{"EscapeHeldIsNoNewBack",
                [](InputState& s) {
                    // Down both now and in the previous frame. Back is given on the change from up
                    // to down, unlike the held list, which follows the key for as long as it is
                    // down.
                    Press(s, Key::Escape);
                    s.keysPrev[static_cast<size_t>(Key::Escape)] = true;
                },
                Idle()}),
    [](const ::testing::TestParamInfo<MapCase>& i) { return std::string(i.param.name); });

// The device must match the name, the case of letters counts, and the name must be whole:
// "Pad.LeftX" is valid but "Pad.Left" is not. The Pad prefix covers buttons, triggers and stick
// axes alike.
TEST(DesktopBinding, InputNamesAreDeviceDotEnumName) {
    const std::pair<const char*, bool> cases[] = {
        {"Key.A", true},
        {"Key.F12", true},
        {"Key.Num0", true},
        {"Key.LeftAlt", true},
        {"Mouse.Middle", true},
        {"Pad.RightShoulder", true},
        {"Pad.TriggerRight", true},
        {"Pad.LeftX", true},
        {"Space", false},
        {"Key.space", false},
        {"Key.", false},
        {"Mouse.Space", false},
        {"Pad.Left", false},
        {"Key.Count", false},
        {"", false},
    };
    for (const auto& [name, valid] : cases) EXPECT_EQ(eng::IsDesktopInputName(name), valid) << name;

    // A binding held through any of its inputs; an unknown name is never down.
    InputState s;
    Press(s, Key::Q);
    std::vector<eng::DesktopBinding> b(2);
    // The unknown name comes first to show that it is passed over and the next input still holds
    // the binding.
    b[0].inputs = {"Key.Nope", "Key.Q"};
    b[1].inputs = {"Key.Nope"};
    EXPECT_EQ(eng::MapDesktopInput(s, 0.1f, {}, b).held, (std::vector<bool>{true, false}));
}

// Counts drags on the look area.
class LookArea : public eng::Behaviour,
                 public eng::IBeginDragHandler,
                 public eng::IDragHandler,
                 public eng::IEndDragHandler {
public:
    int begins = 0, ends = 0;
    // Sum of the drag steps, which shows whether any motion was lost or counted twice.
    Vec2 total{0, 0};
    void OnBeginDrag(eng::PointerEventData&) override { ++begins; }
    void OnDrag(eng::PointerEventData& e) override { total += e.delta; }
    void OnEndDrag(eng::PointerEventData&) override { ++ends; }
    // Without a threshold the first small motion already starts the drag, so none of it is lost
    // from the total.
    bool UseDragThreshold() const override { return false; }
};

class DesktopControlsTest : public ::testing::Test {
protected:
    // Builds a small game screen. The look area is made first and fills the canvas, so the stick
    // and buttons made after it lie on top and take the clicks that fall on them.
    DesktopControlsTest() {
        auto* areaImg = ui.Box("LookArea", 0, 0, 1920, 1080);
        areaImg->color = {0, 0, 0, 0};
        area = areaImg->gameObject().AddComponent<LookArea>();
        stick = ui.Box("Stick", 100, 700, 200, 200)->gameObject().AddComponent<eng::Joystick>();
        const char* names[4] = {"BlueHand", "RightHand", "Jump", "Crouch"};
        // The names follow the binding order, and the buttons stand in a column with tops at y
        // 100, 300, 500 and 700.
        for (int i = 0; i < 4; ++i) {
            buttons[i] = ui.Box(names[i], 1500, 100.f + 200.f * static_cast<float>(i), 150, 150)
                             ->gameObject()
                             .AddComponent<eng::Button>();
            // The index is captured by copy, since the loop variable is gone by the time of a
            // click.
            buttons[i]->onClick.Add([this, i] { ++clicks[i]; });
        }
        auto* go = ui.w.Create("Desktop");
        desk = go->AddComponent<eng::DesktopControls>();
        desk->joystick = eng::Ref<eng::Joystick>(stick);
        desk->dragArea = eng::Ref<eng::GameObject>(&area->gameObject());
        desk->bindings = GameBindings(buttons);
        ui.w.Step();
    }
    // The state that the engine itself reads, by reference, so a write here takes effect in the
    // next step.
    InputState& S() { return eng::Input::State(); }
    test::UiWorld ui;
    LookArea* area = nullptr;
    eng::Joystick* stick = nullptr;
    eng::Button* buttons[4] = {};
    int clicks[4] = {0, 0, 0, 0};
    eng::DesktopControls* desk = nullptr;
};

TEST_F(DesktopControlsTest, KeysHoldButtonsAndSteerTheStick) {
    // Space is the third binding, so it works the button at index 2, while W and A together steer
    // the stick up and left.
    Press(S(), Key::Space);
    Press(S(), Key::W);
    Press(S(), Key::A);
    ui.w.Step();
    EXPECT_TRUE(buttons[2]->IsPressed());
    EXPECT_NEAR(stick->Value().x, -0.70710678f, 1e-5f);
    EXPECT_NEAR(stick->Value().y, 0.70710678f, 1e-5f);
    ui.w.Step();  // still held: no second press
    EXPECT_EQ(clicks[2], 0);
    // Clears every key at once. The button clicks on release, not on press, so the count goes from
    // 0 to 1 only after this step.
    S().keys = {};
    ui.w.Step();
    EXPECT_FALSE(buttons[2]->IsPressed());
    EXPECT_EQ(clicks[2], 1);
    EXPECT_EQ(stick->Value(), Vec2(0, 0));
}

TEST_F(DesktopControlsTest, CapturedMouseDragsTheLookAreaAndEndsWhenStill) {
    S().mouseCaptured = true;
    S().mouseDelta = {5, 2};
    ui.w.Step();
    // A second frame of motion must carry on the same drag: one begin, and a total of (5 + 3, 2 -
    // 1) = (8, 1).
    S().mouseDelta = {3, -1};
    ui.w.Step();
    EXPECT_EQ(area->begins, 1);
    EXPECT_EQ(area->total, Vec2(8, 1));
    EXPECT_EQ(area->ends, 0);
    // Ten frames at 60 a second last about 0.167 s, long enough for the still mouse to end the
    // drag.
    ui.w.Step(10);  // EndFrame cleared the delta: no motion for > 0.1 s
    EXPECT_EQ(area->ends, 1);
    EXPECT_FALSE(ui.events().IsDragging(eng::DesktopControls::kLookPointer));
}

TEST_F(DesktopControlsTest, MouseButtonsHoldHandsOnlyWhileCaptured) {
    S().mouseCaptured = true;
    S().mouse[0] = true;
    S().mouse[1] = true;
    ui.w.Step();
    EXPECT_TRUE(buttons[0]->IsPressed());
    EXPECT_TRUE(buttons[1]->IsPressed());
    // Lets go of both buttons but leaves the mouse captured; each hand button then gets its click
    // on release.
    S().mouse = {};
    ui.w.Step();
    EXPECT_EQ(clicks[0], 1);
    EXPECT_EQ(clicks[1], 1);
}

TEST_F(DesktopControlsTest, EscapeReleasesAndAClickOnTheViewCapturesAgain) {
    int backs = 0;
    desk->onBack.Add([&] { ++backs; });
    S().mouseCaptured = true;
    // Escape does two things in the one frame: it frees the mouse and raises onBack once.
    Press(S(), Key::Escape);
    ui.w.Step();
    EXPECT_FALSE(S().mouseCaptured);
    EXPECT_EQ(backs, 1);
    S().keys = {};

    // A click on a button is a UI click, not a capture.
    S().mousePosition = {1575, 175};
    // The point is the middle of the first button, which spans 1500 to 1650 across and 100 to 250
    // down. With the mouse free, the click reaches it through the UI and not through the hand
    // binding.
    S().mouse[0] = true;
    ui.w.Step();
    S().mouse[0] = false;
    ui.w.Step();
    EXPECT_FALSE(S().mouseCaptured);
    EXPECT_EQ(clicks[0], 1);

    // A click on the game view captures, and that click does not also grab with the hand.
    S().mousePosition = {900, 500};
    // This point is clear of the stick and the buttons, so the press lands on the look area.
    S().mouse[0] = true;
    ui.w.Step();
    EXPECT_TRUE(S().mouseCaptured);
    // The mouse button is still down and now captured, which would normally hold the first
    // binding. That press stays spent on the capture until it is released.
    ui.w.Step(3);
    EXPECT_FALSE(buttons[0]->IsPressed());
    S().mouse[0] = false;
    ui.w.Step();
    // A new press after the release counts as a hand press.
    S().mouse[0] = true;
    ui.w.Step();
    EXPECT_TRUE(buttons[0]->IsPressed());
}

// Something that needs the pointer (a full-screen ad, a panel) frees the mouse while it holds:
// a click on the game view does not take it meanwhile, and the last hold to go gives a mouse
// that was captured back, unless the player let it go with Escape during the hold.
TEST_F(DesktopControlsTest, AFreeCursorHoldReleasesTheMouseAndGivesItBack) {
    // Their addresses identify the holders, so it does not matter that both values are 0; two
    // separate objects have different addresses.
    const int ad = 0, panel = 0;
    S().mouseCaptured = true;
    eng::Input::HoldCursorFree(&ad, true);
    eng::Input::HoldCursorFree(&panel, true);
    // The mouse is freed by the call itself, with no frame in between.
    EXPECT_FALSE(S().mouseCaptured);
    S().mousePosition = {900, 500};
    S().mouse[0] = true;
    ui.w.Step();
    EXPECT_FALSE(S().mouseCaptured) << "no capture under a hold";
    S().mouse[0] = false;
    ui.w.Step();
    // Holds are kept per holder, so ending one leaves the mouse free while another remains.
    eng::Input::HoldCursorFree(&ad, false);
    EXPECT_FALSE(S().mouseCaptured) << "the panel still holds";
    eng::Input::HoldCursorFree(&panel, false);
    EXPECT_TRUE(S().mouseCaptured);
    EXPECT_FALSE(eng::Input::cursorHeldFree());

    // Let go with Escape during a hold: still free after it.
    eng::Input::HoldCursorFree(&ad, true);
    // The mouse was captured when this hold began, so it would come back at the end without this
    // key press.
    Press(S(), Key::Escape);
    ui.w.Step();
    S().keys = {};
    eng::Input::HoldCursorFree(&ad, false);
    EXPECT_FALSE(S().mouseCaptured);

    // A hold that began with a free mouse leaves it free.
    eng::Input::HoldCursorFree(&ad, true);
    // Ending a hold restores the state from before it, so it must not capture a mouse that was
    // free.
    eng::Input::HoldCursorFree(&ad, false);
    EXPECT_FALSE(S().mouseCaptured);
}

TEST_F(DesktopControlsTest, UnderAHoldTheKeysReachNoGameButtonAndAHeldOneLetsGoWithoutAClick) {
    const int panel = 0;
    Press(S(), Key::Space);
    ui.w.Step();
    // Stops the test here on failure, since the rest is about letting go of a button that is
    // really held.
    ASSERT_TRUE(buttons[2]->IsPressed());
    eng::Input::HoldCursorFree(&panel, true);
    // The hold makes the button let go although the key is still down, and this release must not
    // count as a click.
    ui.w.Step();
    EXPECT_FALSE(buttons[2]->IsPressed());
    // The real key release comes later and must not produce a late click either.
    S().keys = {};
    ui.w.Step();
    EXPECT_EQ(clicks[2], 0) << "opening a panel over a held jump does not jump";

    // Fresh presses under the hold are a separate case from a key that was already down; neither
    // the button nor the stick may react.
    Press(S(), Key::Space);
    Press(S(), Key::W);
    ui.w.Step();
    EXPECT_FALSE(buttons[2]->IsPressed());
    EXPECT_EQ(stick->Value(), Vec2(0, 0));
    S().keys = {};
    ui.w.Step();
    EXPECT_EQ(clicks[2], 0);

    // The keys were released before the hold ends, so the next Space is a new press and shows that
    // normal control has returned.
    eng::Input::HoldCursorFree(&panel, false);
    Press(S(), Key::Space);
    ui.w.Step();
    EXPECT_TRUE(buttons[2]->IsPressed()) << "the keys come back with the view";
}

}  // namespace
