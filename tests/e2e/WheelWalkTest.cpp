// The prize wheel played by the walkthrough bot in the mini-game room: it times each stop from
// the arrow's angle, and three lamps win the room's only quest.
#include <gtest/gtest.h>

#include <string>

#include "RunTansy.h"
#include "engine/data/Resources.h"

namespace {

TEST(WheelWalk, TheBotTimesThreeStopsAndWins) {
    test::TempDataDir d("wheel");
    std::string args = "walk MiniGames --script '";
    args += eng::Resources::AssetRoot();
    args += "/scenes/MiniGames.wheel.walk.json' --ads none ";
    args += d.arg();
    const test::TansyRun r = test::RunTansy(args);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("Win panel opened at"), std::string::npos) << r.out;
}

}  // namespace
