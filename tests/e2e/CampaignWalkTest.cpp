// The campaign bot from an empty data folder: the menu's play control, each of the four chapters
// with its one death and revive and its win panel, each later one unlocked from the panel, and
// back at the menu with all four cleared and saved.
#include <gtest/gtest.h>

#include <string>

#include "RunTansy.h"

namespace {

TEST(CampaignWalk, FromBootItClearsEveryChapterAndEndsAtTheMenu) {
    test::TempDataDir d("campaign");
    const test::TansyRun r = test::RunTansy("walk --campaign " + d.arg());
    ASSERT_EQ(r.code, 0) << r.out;
    size_t last = r.out.find("Loaded scene 'Home'");
    ASSERT_NE(last, std::string::npos) << r.out;
    for (int chapter = 1; chapter <= 4; ++chapter) {
        const std::string name = "Chapter " + std::to_string(chapter);
        const size_t loaded = r.out.find("Loaded scene '_Game/Scenes/" + name + "'", last);
        const size_t died = r.out.find(name + ": died and revived at quest", last);
        const size_t cleared = r.out.find(name + " cleared: ", last);
        ASSERT_NE(loaded, std::string::npos) << name << "\n" << r.out;
        ASSERT_NE(died, std::string::npos) << name << "\n" << r.out;
        ASSERT_NE(cleared, std::string::npos) << name << "\n" << r.out;
        EXPECT_LT(loaded, died) << name;
        EXPECT_LT(died, cleared) << name;
        // Every later chapter is paid for with the toys of the chapter before: no rewarded ad for a
        // toy between that chapter's win and the next one's start.
        if (chapter > 1) {
            const size_t adForAToy = r.out.find("watching a rewarded ad for a toy", last);
            EXPECT_TRUE(adForAToy == std::string::npos || adForAToy > loaded) << name << "\n" << r.out;
        }
        last = cleared;
    }
    EXPECT_NE(r.out.find("Chapter 3: died and revived at quest 10", 0), std::string::npos) << "in the chase";
    EXPECT_NE(r.out.find("Campaign over at the menu: 4 of 4 chapters cleared", last), std::string::npos) << r.out;
    EXPECT_EQ(r.out.rfind("Loaded scene '"), r.out.find("Loaded scene 'Home'", last)) << "the last scene is the menu";
    const test::TansyRun saved = test::RunTansy("prefs get PlayerData " + d.arg());
    for (int stage = 0; stage < 4; ++stage) {
        const std::string done = R"({"stage":)" + std::to_string(stage) + R"(,"isUnlock":true,"isCleared":true})";
        EXPECT_NE(saved.out.find(done), std::string::npos) << saved.out;
    }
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
