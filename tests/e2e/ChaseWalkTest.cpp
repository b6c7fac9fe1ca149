// The chase as the player lives it, in the corridor scene ChaseTest: the chaser starts 5 m
// behind the player. Standing still, the player is caught in about the time the chaser needs
// for the gap; running straight down the corridor on the joystick, the player keeps ahead.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "RunTansy.h"

namespace {

struct ChaseCase {
    const char* name;
    const char* steps;
};

class ChaseWalk : public ::testing::TestWithParam<ChaseCase> {};

TEST_P(ChaseWalk, EndsAsThePlayerChose) {
    test::TempDataDir d("chase");
    std::filesystem::create_directories(d.path);
    const std::string script = (d.path / "chase.walk.json").string();
    std::ofstream(script) << R"({ "controls": { "joystick": "Controls/Joystick", "dragArea": "Controls/DragArea" },
        "goal": "steps", "steps": [)"
                          << GetParam().steps << "] }";
    std::string args = "walk ChaseTest --script '";
    args += script;
    args += "' ";
    args += d.arg();
    const test::TansyRun r = test::RunTansy(args);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("Walk over at"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Chase, ChaseWalk,
                         ::testing::Values(
                             // 4.2 m between the bodies at 4 m/s, and the time to get going.
                             ChaseCase{"StandingStillIsCaught",
                                       R"({ "do": "shown", "target": "IngameCanvas/RevivePanel", "timeout": 2 })"},
                             ChaseCase{"RunningAwayKeepsAhead", R"({ "do": "move", "joystick": [0, 1], "seconds": 6 },
                  { "do": "hidden", "target": "IngameCanvas/RevivePanel", "timeout": 0.1 },
                  { "do": "near", "target": "Corridor/End", "within": 30, "timeout": 0.1 })"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
