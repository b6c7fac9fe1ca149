// Chapter 4's monster played by the bot: the lead it gives a player who stands still. The walks of
// every quest are in ChapterWalkTest.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "RunTansy.h"

namespace {

using test::RunTansy;

constexpr int kChapter = 3;
const char* const kWalk = "walk '_Game/Scenes/Chapter 4' ";

// The monster comes out at the back of the stage, behind the footlights, from a player who stands
// still: it does not reach them for the first four seconds (time to read the hint and find the
// doorway), and then it catches them.
TEST(ChapterFourWalk, StandingStillOnTheStageTheMonsterCatchesAfterAFairLead) {
    test::TempDataDir d("walk4");
    ASSERT_EQ(test::StoreSave(d, test::SaveAtQuest(8, kChapter)).code, 0);
    const std::string script = (d.path / "stand.walk.json").string();
    std::ofstream(script) << R"({ "controls": { "joystick": "Controls/Joystick", "dragArea": "Controls/DragArea" },
        "goal": "steps", "steps": [
          { "do": "wait", "seconds": 4 },
          { "do": "hidden", "target": "IngameCanvas/RevivePanel", "timeout": 0.1 },
          { "do": "shown", "target": "IngameCanvas/RevivePanel", "timeout": 8 } ] })";
    const test::TansyRun r = RunTansy(kWalk + std::string("--script '") + script + "' " + d.arg());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("Walk over at"), std::string::npos) << r.out;
}

}  // namespace
