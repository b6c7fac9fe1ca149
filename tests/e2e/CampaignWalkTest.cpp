// The campaign bot from an empty data folder: the menu's play control, chapter 1 with its one
// death and revive, the win panel, and back at the menu with the chapter cleared and saved.
#include <gtest/gtest.h>

#include <string>

#include "RunTansy.h"

namespace {

TEST(CampaignWalk, FromBootItClearsEveryChapterThereIsAndEndsAtTheMenu) {
    test::TempDataDir d("campaign");
    const test::TansyRun r = test::RunTansy("walk --campaign " + d.arg());
    ASSERT_EQ(r.code, 0) << r.out;
    const size_t menu = r.out.find("Loaded scene 'Home'");
    const size_t died = r.out.find("Chapter 1: died and revived at quest");
    const size_t cleared = r.out.find("Chapter 1 cleared: ");
    ASSERT_NE(menu, std::string::npos) << r.out;
    ASSERT_NE(died, std::string::npos) << r.out;
    ASSERT_NE(cleared, std::string::npos) << r.out;
    EXPECT_LT(menu, died);
    EXPECT_LT(died, cleared);
    EXPECT_NE(r.out.find("Chapter 2 is not in this build yet", cleared), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Campaign over at the menu: 1 of 4 chapters cleared", cleared), std::string::npos) << r.out;
    EXPECT_EQ(r.out.rfind("Loaded scene '"), r.out.find("Loaded scene 'Home'", cleared))
        << "the last scene is the menu";
    const test::TansyRun saved = test::RunTansy("prefs get PlayerData " + d.arg());
    EXPECT_NE(saved.out.find(R"({"stage":0,"isUnlock":true,"isCleared":true})"), std::string::npos) << saved.out;
}

TEST(CampaignWalk, TakesNoSceneOrScript) {
    for (const char* extra : {" '_Game/Scenes/Chapter 1'", " --script x.walk.json", " --press Home@1"}) {
        test::TempDataDir d("campaign");
        const test::TansyRun r = test::RunTansy(std::string("walk --campaign") + extra + " " + d.arg());
        EXPECT_EQ(r.code, 2) << extra << "\n" << r.out;
        EXPECT_NE(r.out.find("--campaign starts at the boot scene"), std::string::npos) << r.out;
    }
}

}  // namespace
