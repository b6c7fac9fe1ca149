// The campaign bot from an empty data folder: the menu's play control, chapter 1 with its one
// death and revive, the win panel, chapters 2 and 3 unlocked and played the same way, and back
// at the menu with the chapters cleared and saved.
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
    // Chapter 1's toys, each claimed once, pay for chapter 2: no rewarded ad is needed for it.
    const size_t unlocked = r.out.find("Loaded scene '_Game/Scenes/Chapter 2'", cleared);
    const size_t adForAToy = r.out.find("watching a rewarded ad for a toy", cleared);
    EXPECT_TRUE(adForAToy == std::string::npos || adForAToy > unlocked) << r.out;
    const size_t died2 = r.out.find("Chapter 2: died and revived at quest", cleared);
    const size_t cleared2 = r.out.find("Chapter 2 cleared: ", cleared);
    ASSERT_NE(unlocked, std::string::npos) << r.out;
    ASSERT_NE(cleared2, std::string::npos) << r.out;
    EXPECT_LT(unlocked, died2);
    EXPECT_LT(died2, cleared2);
    // Chapter 3 dies once in its chase and is cleared.
    const size_t unlocked3 = r.out.find("Loaded scene '_Game/Scenes/Chapter 3'", cleared2);
    const size_t died3 = r.out.find("Chapter 3: died and revived at quest 10", cleared2);
    const size_t cleared3 = r.out.find("Chapter 3 cleared: ", cleared2);
    ASSERT_NE(unlocked3, std::string::npos) << r.out;
    ASSERT_NE(cleared3, std::string::npos) << r.out;
    EXPECT_LT(unlocked3, died3);
    EXPECT_LT(died3, cleared3);
    EXPECT_NE(r.out.find("Chapter 4 is not in this build yet", cleared3), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Campaign over at the menu: 3 of 4 chapters cleared", cleared3), std::string::npos) << r.out;
    EXPECT_EQ(r.out.rfind("Loaded scene '"), r.out.find("Loaded scene 'Home'", cleared3))
        << "the last scene is the menu";
    const test::TansyRun saved = test::RunTansy("prefs get PlayerData " + d.arg());
    EXPECT_NE(saved.out.find(R"({"stage":0,"isUnlock":true,"isCleared":true})"), std::string::npos) << saved.out;
    EXPECT_NE(saved.out.find(R"({"stage":1,"isUnlock":true,"isCleared":true})"), std::string::npos) << saved.out;
    EXPECT_NE(saved.out.find(R"({"stage":2,"isUnlock":true,"isCleared":true})"), std::string::npos) << saved.out;
    // Chapter 3's fifteen toys, each claimed once, are what chapter 4 will cost.
    EXPECT_NE(saved.out.find(R"("itemCollected":[{"id":0,"count":15}])"), std::string::npos) << saved.out;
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
