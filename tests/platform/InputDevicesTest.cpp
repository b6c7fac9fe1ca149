/*
 * Checks how SDL input becomes the engine's own keys, buttons, axes and touches. The first two
 * tests call the mapping functions directly with SDL codes and raw axis values. The fixture tests
 * build SDL events by hand, pass them to the input devices and read the result from the static
 * input state. Frame ends are explicit: EndFrame closes a frame, and the touch tests follow it
 * with BeginFrame when they look at the next one.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/core/Input.h"
#include "engine/platform/InputDevices.h"

namespace {

using eng::GamepadAxis;
using eng::GamepadButton;
using eng::Key;

TEST(PlatformInput, ScancodeTable) {
    struct Case {
        int scancode;
        Key key;
    };
    const Case cases[] = {
        {SDL_SCANCODE_A, Key::A},
        {SDL_SCANCODE_Z, Key::Z},
        {SDL_SCANCODE_W, Key::W},
        {SDL_SCANCODE_1, Key::Num1},
        {SDL_SCANCODE_9, Key::Num9},
        {SDL_SCANCODE_0, Key::Num0},
        {SDL_SCANCODE_SPACE, Key::Space},
        {SDL_SCANCODE_ESCAPE, Key::Escape},
        {SDL_SCANCODE_RETURN, Key::Enter},
        {SDL_SCANCODE_KP_ENTER, Key::Enter},
        {SDL_SCANCODE_TAB, Key::Tab},
        {SDL_SCANCODE_BACKSPACE, Key::Backspace},
        {SDL_SCANCODE_LEFT, Key::Left},
        {SDL_SCANCODE_RIGHT, Key::Right},
        {SDL_SCANCODE_UP, Key::Up},
        {SDL_SCANCODE_DOWN, Key::Down},
        {SDL_SCANCODE_LSHIFT, Key::LeftShift},
        {SDL_SCANCODE_LCTRL, Key::LeftCtrl},
        {SDL_SCANCODE_LALT, Key::LeftAlt},
        {SDL_SCANCODE_F1, Key::F1},
        {SDL_SCANCODE_F12, Key::F12},
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so a lookup that returns true without writing its
        // result still fails the comparison.
        Key k = Key::Count;
        EXPECT_TRUE(eng::KeyFromScancode(c.scancode, k)) << SDL_GetScancodeName(static_cast<SDL_Scancode>(c.scancode));
        EXPECT_EQ(k, c.key) << SDL_GetScancodeName(static_cast<SDL_Scancode>(c.scancode));
    }
    // Keypad Enter shares a key with Return, but keypad 0 does not stand in for Num0. 511 is the
    // last slot of SDL's scancode range, which probes the table's upper end.
    for (int unmapped :
         {int(SDL_SCANCODE_UNKNOWN), int(SDL_SCANCODE_KP_0), int(SDL_SCANCODE_F13), int(SDL_SCANCODE_CAPSLOCK), 511}) {
        Key k = Key::Count;
        EXPECT_FALSE(eng::KeyFromScancode(unmapped, k)) << unmapped;
    }
}

TEST(PlatformInput, PadButtonsAndAxes) {
    struct B {
        int sdl;
        GamepadButton ours;
    };
    const B buttons[] = {{SDL_CONTROLLER_BUTTON_A, GamepadButton::South},
                         {SDL_CONTROLLER_BUTTON_B, GamepadButton::East},
                         {SDL_CONTROLLER_BUTTON_X, GamepadButton::West},
                         {SDL_CONTROLLER_BUTTON_Y, GamepadButton::North},
                         {SDL_CONTROLLER_BUTTON_BACK, GamepadButton::Back},
                         {SDL_CONTROLLER_BUTTON_START, GamepadButton::Start},
                         {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, GamepadButton::LeftShoulder},
                         {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, GamepadButton::RightShoulder}};
    for (const B& b : buttons) {
        GamepadButton got = GamepadButton::Count;
        EXPECT_TRUE(eng::PadButtonFromSdl(b.sdl, got));
        EXPECT_EQ(got, b.ours);
    }
    GamepadButton none;
    EXPECT_FALSE(eng::PadButtonFromSdl(SDL_CONTROLLER_BUTTON_GUIDE, none));

    struct A {
        GamepadAxis axis;
        int16_t raw;
        float want;
    };
    // Past the dead zone, a stick is rescaled so that it starts from 0 at the zone's edge and
    // still reaches 1 at full tilt. If the zone were 0.2, a half tilt of 0.5 would read (0.5 -
    // 0.2) / 0.8 = 0.375. The 2000 case is about 0.06 of full tilt, so the zone must be at least
    // that wide.
    const float dz = eng::InputDevices::kStickDeadZone;
    const A axes[] = {
        {GamepadAxis::LeftX, 0, 0},
        {GamepadAxis::LeftX, 32767, 1},
        {GamepadAxis::LeftX, -32768, -1},  // the extra negative step is clamped
        {GamepadAxis::LeftX, 2000, 0},     // resting drift inside the dead zone
        {GamepadAxis::RightX, 16384, (16384.f / 32767.f - dz) / (1 - dz)},
        {GamepadAxis::LeftY, -32767, 1},  // stick pushed away from the player reads up
        {GamepadAxis::RightY, 32767, -1},
        {GamepadAxis::TriggerLeft, 32767, 1},
        {GamepadAxis::TriggerRight, 0, 0},
        {GamepadAxis::TriggerRight, 16384, 16384.f / 32767.f},  // no dead zone on triggers
    };
    for (const A& a : axes) EXPECT_NEAR(eng::NormalizeAxis(a.axis, a.raw), a.want, 1e-5f) << a.raw;
    GamepadAxis ax;
    EXPECT_TRUE(eng::PadAxisFromSdl(SDL_CONTROLLER_AXIS_TRIGGERLEFT, ax));
    EXPECT_EQ(ax, GamepadAxis::TriggerLeft);
    // SDL's MAX value is the number of axes, one past the last real one, so it has to be refused.
    EXPECT_FALSE(eng::PadAxisFromSdl(SDL_CONTROLLER_AXIS_MAX, ax));
}

// Events into the frame's state, as the window loop feeds them (no SDL needed for these).
class PlatformInputEvents : public testing::Test {
protected:
    // The input state is static and outlives the fixture, so it is cleared on both sides of a test
    // to keep held keys and touches from leaking.
    void SetUp() override { eng::Input::State() = {}; }
    void TearDown() override { eng::Input::State() = {}; }
    // The drawable size is fixed at 1280 by 720, which the touch tests rely on for their pixel
    // positions; the scale is the number of pixels per window unit.
    void Feed(const SDL_Event& e, float scale = 1) { dev.Handle(e, {1280, 720}, scale); }
    static SDL_Event Key(Uint32 type, SDL_Scancode sc) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = sc;
        return e;
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, not as pixels.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    test::TestWorld w;
    eng::InputDevices dev;
};

TEST_F(PlatformInputEvents, KeysGoDownAndUpAcrossFrames) {
    Feed(Key(SDL_KEYDOWN, SDL_SCANCODE_W));
    EXPECT_TRUE(eng::Input::GetKey(Key::W));
    EXPECT_TRUE(eng::Input::GetKeyDown(Key::W));
    // Ending the frame clears the pressed-this-frame flag but leaves the key held until its
    // release event.
    eng::Input::EndFrame();
    EXPECT_TRUE(eng::Input::GetKey(Key::W));
    EXPECT_FALSE(eng::Input::GetKeyDown(Key::W));
    Feed(Key(SDL_KEYUP, SDL_SCANCODE_W));
    EXPECT_TRUE(eng::Input::GetKeyUp(Key::W));

    // Focus lost: keys released elsewhere never arrive, so nothing stays held.
    Feed(Key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Feed(focus);
    EXPECT_FALSE(eng::Input::GetKey(Key::LeftShift));
}

TEST_F(PlatformInputEvents, MouseInDrawablePixelsAndTouchEchoesIgnored) {
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.x = 100;
    m.motion.y = 50;
    m.motion.xrel = 3;
    m.motion.yrel = -2;
    Feed(m, 2);  // a high-density screen: two pixels per window unit
    // 100 x 2 and 50 x 2. The position is replaced by each event, while the movement below is
    // summed.
    EXPECT_EQ(eng::Input::mousePosition(), eng::Vec2(200, 100));
    Feed(m, 2);
    // Two events of (3, -2) at scale 2 give 2 x 2 x 3 = 12 and 2 x 2 x -2 = -8.
    EXPECT_EQ(eng::Input::mouseDelta(), eng::Vec2(12, -8)) << "motion adds up within a frame";

    SDL_Event b{};
    b.type = SDL_MOUSEBUTTONDOWN;
    b.button.button = SDL_BUTTON_RIGHT;
    Feed(b);
    EXPECT_TRUE(eng::Input::GetMouseButton(eng::MouseButton::Right));
    b.type = SDL_MOUSEBUTTONDOWN;
    b.button.button = SDL_BUTTON_LEFT;
    // Touches arrive through their own finger events, so counting this copy as well would turn one
    // tap into a touch and a click.
    b.button.which = SDL_TOUCH_MOUSEID;  // SDL's mouse copy of a finger
    Feed(b);
    EXPECT_FALSE(eng::Input::GetMouseButton(eng::MouseButton::Left));

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Feed(wheel);
    // A flipped wheel reports the opposite sign, so y = 1 has to be stored as -1.
    EXPECT_EQ(eng::Input::State().wheel, -1);
}

TEST_F(PlatformInputEvents, TouchesInPixelsWithTheirPhases) {
    Feed(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    ASSERT_EQ(eng::Input::touches().size(), 1u);
    // 0.5 x 1280 = 640 and 0.25 x 720 = 180.
    EXPECT_EQ(eng::Input::touches()[0].position, eng::Vec2(640, 180));
    EXPECT_EQ(eng::Input::touches()[0].phase, eng::TouchPhase::Began);
    eng::Input::EndFrame();
    dev.BeginFrame(nullptr);
    // No finger event came in this frame, so the touch stays in the list, but as a resting one.
    EXPECT_EQ(eng::Input::touches()[0].phase, eng::TouchPhase::Stationary);
    Feed(Finger(SDL_FINGERMOTION, 7, 0.75f, 0.25f));
    EXPECT_EQ(eng::Input::touches()[0].phase, eng::TouchPhase::Moved);
    // The finger went from 0.5 to 0.75 of the width, and 0.25 x 1280 = 320 pixels.
    EXPECT_EQ(eng::Input::touches()[0].delta, eng::Vec2(320, 0));
    Feed(Finger(SDL_FINGERUP, 7, 0.75f, 0.25f));
    EXPECT_EQ(eng::Input::touches()[0].phase, eng::TouchPhase::Ended);
    eng::Input::EndFrame();
    // An ended touch can be read until its frame closes, then it leaves the list.
    EXPECT_TRUE(eng::Input::touches().empty());
}

// Press and release come before any frame ends. Applying the release at once would overwrite
// Began, and code that polls once a frame would miss the press, so the release is held over to the
// next frame.
TEST_F(PlatformInputEvents, ATapWithinOneFrameStillBegins) {
    Feed(Finger(SDL_FINGERDOWN, 3, 0.1f, 0.1f));
    Feed(Finger(SDL_FINGERUP, 3, 0.1f, 0.1f));
    ASSERT_EQ(eng::Input::touches().size(), 1u);
    EXPECT_EQ(eng::Input::touches()[0].phase, eng::TouchPhase::Began) << "the press is seen first";
    eng::Input::EndFrame();
    dev.BeginFrame(nullptr);
    ASSERT_EQ(eng::Input::touches().size(), 1u);
    EXPECT_EQ(eng::Input::touches()[0].phase, eng::TouchPhase::Ended) << "then the release, one frame later";
    eng::Input::EndFrame();
    EXPECT_TRUE(eng::Input::touches().empty());
}

TEST_F(PlatformInputEvents, ControllerAxesAndButtons) {
    SDL_Event a{};
    a.type = SDL_CONTROLLERAXISMOTION;
    a.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    // SDL's stick Y grows downwards, so a push away from the player is negative and has to come
    // out as +1.
    a.caxis.value = -32767;
    Feed(a);
    EXPECT_NEAR(eng::Input::GetAxis(GamepadAxis::LeftY), 1, 1e-5f);
    SDL_Event b{};
    b.type = SDL_CONTROLLERBUTTONDOWN;
    b.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    Feed(b);
    EXPECT_TRUE(eng::Input::GetPadButtonDown(GamepadButton::South));
    b.type = SDL_CONTROLLERBUTTONUP;
    Feed(b);
    // Unlike a touch, a button release takes effect at once, even in the frame of its press.
    EXPECT_FALSE(eng::Input::GetPadButton(GamepadButton::South));
}

}  // namespace
