// The colour machine played as a player would: the walkthrough bot steps up to it in the
// mini-game sandbox, reads each level off the screen and hits the pads until the quest is won.
#include <gtest/gtest.h>

#include <string>

#include "RunTansy.h"

namespace {

TEST(ColorWalk, TheBotWinsTheColourMachineFromAFreshSave) {
    test::TempDataDir d("color");
    std::string args = "walk MiniGames --script '";
    args += TANSY_ASSET_DIR;
    args += "/scenes/MiniGames.color.walk.json' ";
    args += d.arg();
    const test::TansyRun r = test::RunTansy(args);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("Quest 0 completed"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("was due"), std::string::npos) << r.out;  // no wrong pad on the way
}

}  // namespace
