// From the boot scene, through the menu's play control, into chapter 1, as a player would
// press it (through the event system at the button's centre).
#include <gtest/gtest.h>

#include <string>

#include "RunTansy.h"

namespace {

TEST(MenuPlay, FromBootThePlayControlStartsChapterOne) {
    test::TempDataDir d("menu");
    const test::TansyRun r = test::RunTansy("--headless --frames 150 --dt 0.02 --press PlayButton@2 " + d.arg());
    ASSERT_EQ(r.code, 0) << r.out;
    const size_t home = r.out.find("Loaded scene 'Home'");
    ASSERT_NE(home, std::string::npos) << r.out;
    EXPECT_NE(r.out.find("pressed 'PlayButton'", home), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Loaded scene '_Game/Scenes/Chapter 1'", home), std::string::npos) << r.out;
    const test::TansyRun saved = test::RunTansy("prefs get PlayerData " + d.arg());
    EXPECT_NE(saved.out.find(R"("playTimes":1)"), std::string::npos) << saved.out;
}

TEST(MenuPlay, AChapterNotReachedCannotBePressedIntoPlay) {
    test::TempDataDir d("menu");
    const test::TansyRun r =
        test::RunTansy("--headless --frames 150 --dt 0.02 --press Chapter3@2,PlayButton@2.5 " + d.arg());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("Loaded scene '_Game/Scenes/Chapter 1'"), std::string::npos)
        << "the selection stays on chapter 1\n"
        << r.out;
}

}  // namespace
