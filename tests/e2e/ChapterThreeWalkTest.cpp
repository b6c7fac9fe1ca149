// Chapter 3's chase played by the bot with a player's pauses. The walks of every quest (a save at
// the chase resumes with the chaser already hunting) are in ChapterWalkTest.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "RunTansy.h"

namespace {

using test::RunTansy;

const char* const kWalk = "walk '_Game/Scenes/Chapter 3' ";

// The chase's balance, played by the bot with a player's pauses: the time to react once the
// chaser wakes, and the time spent stopped to aim at each switch. A careful newcomer escapes,
// entering the tunnel or put back in it by a revive; one who stands at the first switch is caught.
TEST(ChapterThreeWalk, TheChaseSparesACarefulPlayerAndCatchesOneWhoLingers) {
    struct Case {
        const char* who;
        int savedAt;  // 9: enters the tunnel through the hatch; 10: resumed or revived in it
        float react;  // seconds standing once the chase starts
        float aim;    // seconds stopped at each switch
        bool escapes;
    };
    for (const Case c : {Case{"a careful newcomer at the hatch", 9, 1.f, 2.f, true},
                         Case{"a careful newcomer after a revive", 10, 1.f, 2.f, true},
                         Case{"one who lingers at the first switch", 9, 1.f, 4.f, false}}) {
        test::TempDataDir d("walk3");
        ASSERT_EQ(test::StoreSave(d, test::SaveAtQuest(c.savedAt, 2)).code, 0) << c.who;
        const auto throwAt = [](int n, float aim) {
            return fmt::format(R"({{ "do": "goto", "target": "Quest10/Spot{0}", "within": 0.6, "timeout": 20 }},
            {{ "do": "look", "target": "Quest10/Switch{0}" }}, {{ "do": "wait", "seconds": {1} }},
            {{ "do": "press", "button": "Controls/BlueHandButton" }})",
                               n, aim);
        };
        std::string steps = fmt::format(R"({{ "do": "quest", "reached": 9, "timeout": 8 }},
            {{ "do": "goto", "target": "Quest9/GateFront", "within": 0.3, "timeout": 20 }},
            {{ "do": "goto", "target": "Quest9/HatchFront", "within": 0.3, "timeout": 20 }},
            {{ "do": "quest", "reached": 10, "timeout": 8 }}, {{ "do": "wait", "seconds": {} }},)",
                                        c.react);
        if (c.escapes) {
            steps += throwAt(1, c.aim) + "," + throwAt(2, c.aim) + R"(,
            { "do": "quest", "reached": 11, "timeout": 8 },
            { "do": "goto", "target": "Quest11/Wait", "within": 0.4, "timeout": 30 },
            { "do": "wait", "seconds": 40 })";
        } else {
            steps += R"({ "do": "goto", "target": "Quest10/Spot1", "within": 0.6, "timeout": 20 },
            { "do": "look", "target": "Quest10/Switch1" },
            { "do": "shown", "target": "IngameCanvas/RevivePanel", "timeout": )" +
                     fmt::format("{}", c.aim) + " }";
        }
        const std::string script = (d.path / "chase.walk.json").string();
        std::ofstream(script)
            << R"({ "controls": { "joystick": "Controls/Joystick", "dragArea": "Controls/DragArea" },)"
            << (c.escapes ? "" : R"("goal": "steps",)") << R"( "steps": [)" << steps << "] }";
        const test::TansyRun r = RunTansy(kWalk + std::string("--script '") + script + "' " + d.arg());
        EXPECT_EQ(r.code, 0) << c.who << "\n" << r.out;
        EXPECT_NE(r.out.find(c.escapes ? "Win panel opened" : "Walk over at"), std::string::npos) << c.who << "\n"
                                                                                                  << r.out;
    }
}

}  // namespace
