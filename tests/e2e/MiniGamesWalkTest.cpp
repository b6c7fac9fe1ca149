// The four machines of the mini-game sandbox played as a player would, by the walkthrough bot:
// it reads the colour machine's screen, fires hands at the rock-paper-scissors buttons until
// three wins, times the wheel's stops from the arrow's angle and knocks back the monsters it
// sees out. From a fresh save it wins all four in order; from a save at a later machine it
// starts there.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "RunTansy.h"

namespace {

using test::CompletedQuests;

class MiniGamesWalk : public ::testing::TestWithParam<int> {};

TEST_P(MiniGamesWalk, TheBotWinsEveryMachineFromTheSavedOne) {
    const int first = GetParam();
    test::TempDataDir d("minigames");
    if (first > 0) {
        const test::TansyRun set = test::StoreSave(d, test::SaveAtQuest(first));
        ASSERT_EQ(set.code, 0) << set.out;
    }
    const test::TansyRun r = test::RunTansy("walk MiniGames --ads none " + d.arg());
    ASSERT_EQ(r.code, 0) << r.out;
    std::vector<int> left;
    for (int q = first; q < 4; ++q) left.push_back(q);
    EXPECT_EQ(CompletedQuests(r.out), left) << r.out;
    EXPECT_NE(r.out.find("Win panel opened"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("was due"), std::string::npos) << r.out;      // no wrong colour pad on the way
    EXPECT_NE(r.out.find("You winnnnn"), std::string::npos) << r.out;  // the hole game, last, is won
}

// 0: a fresh save (colour memory first); 1 rock-paper-scissors, 2 the wheel, 3 the hole game.
INSTANTIATE_TEST_SUITE_P(FromEachMachine, MiniGamesWalk, ::testing::Values(0, 1, 2, 3));

}  // namespace
