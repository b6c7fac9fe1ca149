// The walkthrough bot plays chapter 4, the last, through the real input path: from an empty data
// folder, and resumed from a save at each of its quests, where only the quests left are played.
// Winning it from the save clears the fourth chapter: every chapter of the game is then done.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "RunTansy.h"

namespace {

using test::CompletedQuests;
using test::RunTansy;

constexpr int kQuests = 15;
constexpr int kChapter = 3;
const char* const kWalk = "walk '_Game/Scenes/Chapter 4' ";

std::vector<int> QuestsFrom(int first) {
    std::vector<int> left;
    for (int q = first; q < kQuests; ++q) left.push_back(q);
    return left;
}

TEST(ChapterFourWalk, FromAnEmptyDataFolderEveryQuestIsWonInOrder) {
    test::TempDataDir d("walk4");
    const test::TansyRun r = RunTansy(kWalk + d.arg());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(CompletedQuests(r.out), QuestsFrom(0)) << r.out;
    EXPECT_NE(r.out.find("Win panel opened"), std::string::npos) << r.out;
}

// The monster comes out at the back of the stage, behind the footlights, from a player who stands
// still: it does not reach them for the first four seconds (time to read the hint and find the
// doorway), and then it catches them.
TEST(ChapterFourWalk, StandingStillOnTheStageTheMonsterCatchesAfterAFairLead) {
    test::TempDataDir d("walk4");
    ASSERT_EQ(test::StoreSave(d, test::SaveAtQuest(8, kChapter)).code, 0);
    const std::string script = (d.path / "stand.walk.json").string();
    std::ofstream(script) << R"({ "controls": { "joystick": "Controls/Joystick", "dragArea": "Controls/DragArea" },
        "goal": "steps", "steps": [
          { "do": "wait", "seconds": 4 },
          { "do": "hidden", "target": "IngameCanvas/RevivePanel", "timeout": 0.1 },
          { "do": "shown", "target": "IngameCanvas/RevivePanel", "timeout": 8 } ] })";
    const test::TansyRun r = RunTansy(kWalk + std::string("--script '") + script + "' " + d.arg());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("Walk over at"), std::string::npos) << r.out;
}

class ChapterFourFromASave : public ::testing::TestWithParam<int> {};

// A player who reached a quest of chapter 4 (the three before it cleared) goes on from it;
// winning clears chapter 4 too, so all four are done.
TEST_P(ChapterFourFromASave, ResumedAtTheQuestTheChapterIsWon) {
    const int quest = GetParam();
    test::TempDataDir d("walk4");
    const test::TansyRun set = test::StoreSave(d, test::SaveAtQuest(quest, kChapter));
    ASSERT_EQ(set.code, 0) << set.out;

    const test::TansyRun r = RunTansy(kWalk + d.arg());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(CompletedQuests(r.out), QuestsFrom(quest)) << r.out;
    const test::TansyRun saved = RunTansy("prefs get PlayerData " + d.arg());
    const nlohmann::json p = nlohmann::json::parse(saved.out, nullptr, false);
    ASSERT_TRUE(p.is_object()) << saved.out;
    for (int chapter = 0; chapter <= kChapter; ++chapter)
        EXPECT_EQ(p.at("stageData").at(chapter).at("isCleared"), true) << chapter;
    EXPECT_EQ(p.at("currentQuest"), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryQuest, ChapterFourFromASave, ::testing::Range(1, kQuests));

}  // namespace
