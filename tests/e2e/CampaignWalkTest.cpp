// The campaign bot from an empty data folder: the menu's play control, chapter 1 with its one
// death and revive, the win panel, chapter 2 unlocked and played the same way, then chapters 3
// and 4 as far as this build has them, and back at the menu with every one played cleared and
// saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "RunTansy.h"

namespace {

// How many chapters, from the first on without a gap, have a scene: the campaign plays those.
int ChaptersWithScenes() {
    const std::filesystem::path scenes = std::filesystem::path(TANSY_ASSET_DIR) / "scenes/_Game/Scenes";
    int n = 0;
    while (n < 4 && std::filesystem::exists(scenes / ("Chapter " + std::to_string(n + 1) + ".json"))) ++n;
    return n;
}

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
    // Chapters 3 and 4 the same way, as far as the build has them; with all four it ends at the
    // menu after the last one's win panel.
    const int chapters = ChaptersWithScenes();
    size_t last = cleared2;
    for (int chapter = 3; chapter <= chapters; ++chapter) {
        const std::string name = "Chapter " + std::to_string(chapter);
        const size_t loaded = r.out.find("Loaded scene '_Game/Scenes/" + name + "'", last);
        const size_t diedHere = r.out.find(name + ": died and revived at quest", last);
        const size_t clearedHere = r.out.find(name + " cleared: ", last);
        ASSERT_NE(loaded, std::string::npos) << name << "\n" << r.out;
        ASSERT_NE(clearedHere, std::string::npos) << name << "\n" << r.out;
        EXPECT_LT(loaded, diedHere) << name;
        EXPECT_LT(diedHere, clearedHere) << name;
        last = clearedHere;
    }
    if (chapters < 4) {
        const std::string missing = "Chapter " + std::to_string(chapters + 1) + " is not in this build yet";
        EXPECT_NE(r.out.find(missing, last), std::string::npos) << r.out;
    }
    const std::string over = "Campaign over at the menu: " + std::to_string(chapters) + " of 4 chapters cleared";
    EXPECT_NE(r.out.find(over, last), std::string::npos) << r.out;
    EXPECT_EQ(r.out.rfind("Loaded scene '"), r.out.find("Loaded scene 'Home'", last)) << "the last scene is the menu";
    const test::TansyRun saved = test::RunTansy("prefs get PlayerData " + d.arg());
    for (int stage = 0; stage < chapters; ++stage) {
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
