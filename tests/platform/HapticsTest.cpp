#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"

namespace {

using eng::HapticStrength;

// Without a controller, a pulse moves nothing and says in a debug line what it would have been.
TEST(HapticsFallback, LogsWhatWouldHavePulsed) {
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
    EXPECT_LE(h.highMotor, 1.f);
    EXPECT_LT(l.milliseconds, m.milliseconds);
    EXPECT_LT(m.milliseconds, h.milliseconds);
    // A value outside the three (a saved number from a newer build) is a light pulse.
    eng::LogCapture log;
    eng::Haptics::Pulse(static_cast<HapticStrength>(9));
    EXPECT_TRUE(log.ContainsPart("a light pulse"));
}

}  // namespace
