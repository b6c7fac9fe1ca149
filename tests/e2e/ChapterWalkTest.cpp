// The walkthrough bot plays chapters 2 to 4 through the real input path: from an empty data
// folder, and resumed from a save at each of their quests (the chapters before it cleared), where
// only the quests left are played. Winning clears the chapter; before the last, the save moves on
// to the next chapter. Chapter 1's walks, with their replay, are in WalkthroughTest.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "RunTansy.h"

namespace {

struct ChapterWalkCase {
    int chapter;  // index: 1 is chapter 2
    int quests;
    int from;  // 0: an empty data folder
};

std::vector<ChapterWalkCase> EveryQuestOfChaptersTwoToFour() {
    std::vector<ChapterWalkCase> cases;
    for (const auto& [chapter, quests] : {std::pair{1, 15}, std::pair{2, 12}, std::pair{3, 15}})
        for (int from = 0; from < quests; ++from) cases.push_back({chapter, quests, from});
    return cases;
}

class ChapterWalk : public ::testing::TestWithParam<ChapterWalkCase> {};

TEST_P(ChapterWalk, WonFromTheQuestPlayingOnlyTheQuestsLeft) {
    const ChapterWalkCase& c = GetParam();
    test::TempDataDir d("walk");
    if (c.from > 0) {
        ASSERT_EQ(test::StoreSave(d, test::SaveAtQuest(c.from, c.chapter)).code, 0);
    }
    const std::string scene = "'_Game/Scenes/Chapter " + std::to_string(c.chapter + 1) + "' ";
    const test::TansyRun r = test::RunTansy("walk " + scene + d.arg());
    ASSERT_EQ(r.code, 0) << r.out;
    std::vector<int> left;
    for (int q = c.from; q < c.quests; ++q) left.push_back(q);
    EXPECT_EQ(test::CompletedQuests(r.out), left) << r.out;
    EXPECT_NE(r.out.find("Win panel opened"), std::string::npos) << r.out;
    if (c.from == 0) return;  // a fresh save has no earlier chapters to keep
    const test::TansyRun saved = test::RunTansy("prefs get PlayerData " + d.arg());
    const nlohmann::json p = nlohmann::json::parse(saved.out, nullptr, false);
    ASSERT_TRUE(p.is_object()) << saved.out;
    for (int chapter = 0; chapter <= c.chapter; ++chapter)
        EXPECT_EQ(p.at("stageData").at(chapter).at("isCleared"), true) << chapter;
    EXPECT_EQ(p.at("currentQuest"), 0);
    if (c.chapter < 3) {
        EXPECT_EQ(p.at("currentChapter"), c.chapter + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryQuest, ChapterWalk, ::testing::ValuesIn(EveryQuestOfChaptersTwoToFour()),
                         [](const auto& param) {
                             return "Chapter" + std::to_string(param.param.chapter + 1) + "Quest" +
                                    std::to_string(param.param.from);
                         });

}  // namespace
