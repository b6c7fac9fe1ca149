// The walkthrough bot plays chapter 3 through the real input path: from an empty data folder,
// and resumed from a save at each of its quests, where only the quests left are played (a save
// at the chase resumes with the chaser already hunting).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "RunTansy.h"

namespace {

using test::CompletedQuests;
using test::RunTansy;

constexpr int kQuests = 12;
const char* const kWalk = "walk '_Game/Scenes/Chapter 3' ";

std::vector<int> QuestsFrom(int first) {
    std::vector<int> left;
    for (int q = first; q < kQuests; ++q) left.push_back(q);
    return left;
}

TEST(ChapterThreeWalk, FromAnEmptyDataFolderEveryQuestIsWonInOrder) {
    test::TempDataDir d("walk3");
    const test::TansyRun r = RunTansy(kWalk + d.arg());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(CompletedQuests(r.out), QuestsFrom(0)) << r.out;
    EXPECT_NE(r.out.find("Win panel opened"), std::string::npos) << r.out;
}

class ChapterThreeFromASave : public ::testing::TestWithParam<int> {};

// A player who reached a quest of chapter 3 (chapters 1 and 2 cleared) goes on from it; winning
// clears chapter 3 and moves the save on to chapter 4.
TEST_P(ChapterThreeFromASave, ResumedAtTheQuestTheChapterIsWon) {
    const int quest = GetParam();
    test::TempDataDir d("walk3");
    const test::TansyRun set = test::StoreSave(d, test::SaveAtQuest(quest, 2));
    ASSERT_EQ(set.code, 0) << set.out;

    const test::TansyRun r = RunTansy(kWalk + d.arg());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(CompletedQuests(r.out), QuestsFrom(quest)) << r.out;
    const test::TansyRun saved = RunTansy("prefs get PlayerData " + d.arg());
    const nlohmann::json p = nlohmann::json::parse(saved.out, nullptr, false);
    ASSERT_TRUE(p.is_object()) << saved.out;
    EXPECT_EQ(p.at("stageData").at(2).at("isCleared"), true);
    EXPECT_EQ(p.at("currentChapter"), 3);
    EXPECT_EQ(p.at("currentQuest"), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryQuest, ChapterThreeFromASave, ::testing::Range(1, kQuests));

}  // namespace
