// The walkthrough bot plays the hole game in the "MiniGames" sandbox from a fresh save, aiming
// at whichever monster it sees come out, until the game's quest completes.
#include <gtest/gtest.h>

#include <string>

#include "RunTansy.h"

namespace {

TEST(HoleGameWalk, TheBotKnocksBackFifteenMonstersAndWinsTheQuest) {
    const test::TempDataDir d("holewalk");
    std::string args = "walk MiniGames --script '";
    args += TANSY_ASSET_DIR;
    args += "/scenes/MiniGames.hole.walk.json' ";
    args += d.arg();
    const test::TansyRun r = test::RunTansy(args);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("You winnnnn"), std::string::npos) << r.out;
}

}  // namespace
