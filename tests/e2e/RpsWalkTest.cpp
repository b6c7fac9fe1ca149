// The rock-paper-scissors machine played as a player would: the bot fires a hand at one button
// after another in the sandbox until the third counted win completes the quest, waiting out the
// interstitial of each loss. Outcomes are random; thirty rounds all but always hold three wins.
#include <gtest/gtest.h>

#include <string>

#include "RunTansy.h"

namespace {

TEST(RpsWalk, HandsFiredAtTheButtonsWinTheMachine) {
    test::TempDataDir d("rps");
    std::string args = "walk MiniGames --script '";
    args += TANSY_ASSET_DIR;
    args += "/scenes/MiniGames.rps.walk.json' ";
    args += d.arg();
    const test::TansyRun r = test::RunTansy(args);
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("Quest 0 completed"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Win panel opened"), std::string::npos) << r.out;
}

}  // namespace
