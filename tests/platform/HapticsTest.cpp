/*
 * Checks haptic pulses along both of their paths: a debug log line when there is no controller,
 * and rumble motor values when there is one. The first two tests work from the log and from the
 * pulse table. The last attaches a virtual pad whose rumble callback writes into a local record,
 * then feeds connect and disconnect events through the input devices. The gamepad in use is shared
 * static state, so what one test leaves there reaches the next.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/InputDevices.h"

namespace {

using eng::HapticStrength;

// Without a controller, a pulse moves nothing and says in a debug line what it would have been.
TEST(HapticsFallback, LogsWhatWouldHavePulsed) {
    // Drops a pad an earlier test may have left; with one set, the pulses below could go to it
    // instead of the log.
    eng::Haptics::SetGamepad(nullptr);
    ASSERT_FALSE(eng::Haptics::HasDevice());
    struct Case {
        HapticStrength strength;
        const char* line;
    };
    const Case cases[] = {
        {HapticStrength::Light, "Haptics: no rumble device; a light pulse (40 ms) would play"},
        {HapticStrength::Medium, "Haptics: no rumble device; a medium pulse (70 ms) would play"},
        {HapticStrength::Heavy, "Haptics: no rumble device; a heavy pulse (120 ms) would play"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so the count of one line covers this pulse alone.
        eng::LogCapture log;
        eng::Haptics::Pulse(c.strength);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, eng::LogLevel::Debug);
        EXPECT_EQ(log.Lines()[0].text, c.line);
    }
}

TEST(HapticsFallback, StrengthsRiseFromLightToHeavy) {
    const auto l = eng::Haptics::PulseOf(HapticStrength::Light);
    const auto m = eng::Haptics::PulseOf(HapticStrength::Medium);
    const auto h = eng::Haptics::PulseOf(HapticStrength::Heavy);
    EXPECT_LT(l.lowMotor, m.lowMotor);
    EXPECT_LT(m.lowMotor, h.lowMotor);
    EXPECT_LT(l.highMotor, m.highMotor);
    // Motor strengths are fractions, with 1 as full power; the controller test below sees the
    // heavy pulse arrive as 0xFFFF on both motors.
    EXPECT_LE(h.highMotor, 1.f);
    EXPECT_LT(l.milliseconds, m.milliseconds);
    EXPECT_LT(m.milliseconds, h.milliseconds);
    // A value outside the three (a saved number from a newer build) is a light pulse.
    eng::LogCapture log;
    eng::Haptics::Pulse(static_cast<HapticStrength>(9));
    EXPECT_TRUE(log.ContainsPart("a light pulse"));
}

}  // namespace

namespace {

// With a controller connected (an SDL virtual one here) the pulse goes to its rumble motors,
// and once it is unplugged the fallback line is back.
struct RumbleLog {
    int calls = 0;
    Uint16 low = 0, high = 0;
};

TEST(HapticsGamepad, PulsesReachTheControllerInUse) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        GTEST_SKIP() << "no game controller support: " << SDL_GetError();
    // Must outlive the virtual pad, which keeps a raw pointer to it as userdata.
    RumbleLog rumble;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    desc.userdata = &rumble;
    // SDL takes a plain C function pointer, so the lambda cannot capture and finds its record
    // through userdata. Returning 0 tells SDL the rumble succeeded.
    desc.Rumble = [](void* user, Uint16 low, Uint16 high) -> int {
        auto* r = static_cast<RumbleLog*>(user);
        ++r->calls;
        r->low = low;
        r->high = high;
        return 0;
    };
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    eng::Input::State() = {};
    {
        // The inner scope destroys the devices before the pad is detached and the SDL subsystem is
        // shut down.
        eng::InputDevices devices;
        SDL_Event added{};
        added.type = SDL_CONTROLLERDEVICEADDED;
        // An added event carries the device index, while the removed event below carries the
        // instance id.
        added.cdevice.which = index;
        devices.Handle(added, {1280, 720}, 1);
        ASSERT_TRUE(eng::Input::State().hasGamepad);
        ASSERT_TRUE(eng::Haptics::HasDevice());

        eng::LogCapture log;
        eng::Haptics::Pulse(eng::HapticStrength::Heavy);
        EXPECT_EQ(rumble.calls, 1);
        EXPECT_EQ(rumble.low, 0xFFFF);
        EXPECT_EQ(rumble.high, 0xFFFF);
        eng::Haptics::Pulse(eng::HapticStrength::Light);
        EXPECT_EQ(rumble.calls, 2);
        // Weak but not silent: under about a quarter of the 0xFFFF range, yet above zero.
        EXPECT_LT(rumble.low, 0x4000);
        EXPECT_GT(rumble.low, 0);
        // Has to come before the unplugging, because the same capture then receives the fallback
        // line.
        EXPECT_FALSE(log.ContainsPart("no rumble device"));

        SDL_Event removed{};
        removed.type = SDL_CONTROLLERDEVICEREMOVED;
        removed.cdevice.which = SDL_JoystickGetDeviceInstanceID(index);
        devices.Handle(removed, {1280, 720}, 1);
        EXPECT_FALSE(eng::Input::State().hasGamepad);
        EXPECT_FALSE(eng::Haptics::HasDevice());
        eng::Haptics::Pulse(eng::HapticStrength::Medium);
        EXPECT_TRUE(log.ContainsPart("a medium pulse"));
    }
    SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    eng::Input::State() = {};
}

}  // namespace
