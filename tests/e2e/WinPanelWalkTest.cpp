// The win panel's two buttons pressed through the command line after the walkthrough bot has
// won chapter 1: home after the chapter-clear interstitial, and the next chapter's unlock panel,
// whose counts read as the panel writes them.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "RunTansy.h"

namespace {

using test::RunTansy;

const char* const kWalk = "walk '_Game/Scenes/Chapter 1' ";

// When the win panel opened, in real seconds into the run.
double WinTime(const std::string& out) {
    std::smatch m;
    if (!std::regex_search(out, m, std::regex("Win panel opened at ([0-9.]+) s real time"))) return -1;
    return std::stod(m[1]);
}

TEST(WinPanelWalk, BothButtonsLeaveTheChapterThroughPress) {
    test::TempDataDir first("win");
    const test::TansyRun walk = RunTansy(kWalk + first.arg());
    ASSERT_EQ(walk.code, 0) << walk.out;
    const double won = WinTime(walk.out);
    ASSERT_GT(won, 0) << walk.out;

    struct Case {
        const char* button;
        const char* thenPress;  // after a second, or empty
        bool interstitial;
    };
    for (const Case c : {Case{"Home", "", true}, Case{"Next", "CloseButton", false}}) {
        test::TempDataDir d("win");
        // The fixed clock replays the same run, so the panel is up a second after the win.
        std::string press = std::string(c.button) + "@" + std::to_string(won + 1.0);
        if (*c.thenPress) press += std::string(",") + c.thenPress + "@" + std::to_string(won + 2.0);
        const test::TansyRun r = RunTansy(kWalk + d.arg() + " --press " + press);
        ASSERT_EQ(r.code, 0) << r.out;
        EXPECT_NE(r.out.find("pressed '" + std::string(c.button) + "'"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Ended in scene 'Home'"), std::string::npos) << r.out;
        const size_t pressedAt = r.out.find("pressed '");
        const bool adAfterPress = r.out.find("OnInterstitialAdOpenEvent", pressedAt) != std::string::npos;
        EXPECT_EQ(adAfterPress, c.interstitial) << c.button << "\n" << r.out;
    }
}

// Toys in a saved player record: every item kind counts.
int SavedToys(const std::string& record) {
    int total = 0;
    const std::regex count(R"("id":[0-9]+,"count":([0-9]+))");
    for (auto it = std::sregex_iterator(record.begin(), record.end(), count); it != std::sregex_iterator(); ++it)
        total += std::stoi((*it)[1]);
    return total;
}

constexpr int kChapterTwoPrice = 5;

// The toys lying in chapter 1, each claimed once, pay for chapter 2: the unlock panel the win
// panel's Next opens reads them against the price, and opening it spends nothing.
TEST(WinPanelWalk, NextOpensChapterTwosUnlockPanelPaidForByChapterOnesToys) {
    test::TempDataDir first("win");
    const test::TansyRun walk = RunTansy(kWalk + first.arg());
    ASSERT_EQ(walk.code, 0) << walk.out;
    const double won = WinTime(walk.out);
    ASSERT_GT(won, 0) << walk.out;
    const int toys = SavedToys(RunTansy("prefs get PlayerData " + first.arg()).out);
    ASSERT_GE(toys, kChapterTwoPrice) << "chapter 1 leaves the player short of chapter 2's price";

    test::TempDataDir d("win");
    const std::string press = "Next@" + std::to_string(won + 1.0) + ",CloseButton@" + std::to_string(won + 2.0);
    const test::TansyRun r = RunTansy(kWalk + d.arg() + " --press " + press);
    ASSERT_EQ(r.code, 0) << r.out;
    const std::string counts =
        "<sprite=0><color=#FFFF>" + std::to_string(toys) + "/" + std::to_string(kChapterTwoPrice);
    EXPECT_NE(r.out.find("Unlock panel of chapter 2: " + counts), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Ended in scene 'Home'"), std::string::npos) << r.out;
    EXPECT_EQ(SavedToys(RunTansy("prefs get PlayerData " + d.arg()).out), toys);
}

// The end of the game: the win panel of chapter 4, the last, offers the menu and a replay of
// chapter 4, and no next chapter.
TEST(WinPanelWalk, AfterTheLastChapterItOffersTheMenuAndAReplayButNoNext) {
    const std::string walk4 = "walk '_Game/Scenes/Chapter 4' ";
    const std::string atTheEnd = test::SaveAtQuest(14, 3);
    test::TempDataDir first("win");
    ASSERT_EQ(test::StoreSave(first, atTheEnd).code, 0);
    const test::TansyRun walk = RunTansy(walk4 + first.arg());
    ASSERT_EQ(walk.code, 0) << walk.out;
    const double won = WinTime(walk.out);
    ASSERT_GT(won, 0) << walk.out;

    struct Case {
        const char* button;
        const char* endsIn;  // empty: the press fails
    };
    for (const Case c : {Case{"Home", "Home"}, Case{"Replay", "_Game/Scenes/Chapter 4"}, Case{"Next", ""}}) {
        test::TempDataDir d("win");
        ASSERT_EQ(test::StoreSave(d, atTheEnd).code, 0);
        const test::TansyRun r = RunTansy(walk4 + d.arg() + " --press " + c.button + "@" + std::to_string(won + 1.0));
        if (!*c.endsIn) {
            EXPECT_NE(r.out.find("no active button named 'Next'"), std::string::npos) << r.out;
            continue;
        }
        ASSERT_EQ(r.code, 0) << r.out;
        EXPECT_NE(r.out.find("Ended in scene '" + std::string(c.endsIn) + "'"), std::string::npos) << r.out;
    }
}

TEST(WinPanelWalk, APressBeforeThePanelIsUpFailsTheRun) {
    test::TempDataDir d("win");
    const test::TansyRun r = RunTansy(kWalk + d.arg() + " --press Home@1");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("could not press 'Home'"), std::string::npos) << r.out;
}

}  // namespace
