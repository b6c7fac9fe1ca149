#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "RunTansy.h"

// The walkthrough bot plays chapter 1 from a fresh save through the real input path, as the
// shipped binary does, and the saved progress is read back through `tansy prefs`.
namespace {

using test::CompletedQuests;

using test::RunTansy;

struct DataDir : test::TempDataDir {
    DataDir() : test::TempDataDir("walk") {}
};

const char* const kWalk = "walk '_Game/Scenes/Chapter 1' ";
constexpr int kQuests = 14;  // the chapter's quests, 0 to 13

nlohmann::json SavedPlayer(const DataDir& d) {
    const test::TansyRun r = RunTansy("prefs get PlayerData " + d.arg());
    EXPECT_EQ(r.code, 0) << r.out;
    return nlohmann::json::parse(r.out, nullptr, false);
}

void ExpectChapterOneCleared(const nlohmann::json& p) {
    ASSERT_TRUE(p.is_object());
    EXPECT_EQ(p.at("currentChapter"), 1);
    EXPECT_EQ(p.at("currentQuest"), 0);
    EXPECT_EQ(p.at("stageData").at(0).at("isCleared"), true);
}

}  // namespace

TEST(Walkthrough, ChapterOneFromAFreshSaveReachesTheWinPanelAndReplaysFromTheStart) {
    DataDir d;
    std::vector<int> all;
    for (int q = 0; q < kQuests; ++q) all.push_back(q);

    const test::TansyRun first = RunTansy(kWalk + d.arg());
    ASSERT_EQ(first.code, 0) << first.out;
    EXPECT_EQ(CompletedQuests(first.out), all) << first.out;
    EXPECT_NE(first.out.find("Win panel opened"), std::string::npos) << first.out;
    ExpectChapterOneCleared(SavedPlayer(d));

    // A cleared chapter is played again from its first quest and leaves the saved pair alone.
    const test::TansyRun again = RunTansy(kWalk + d.arg());
    ASSERT_EQ(again.code, 0) << again.out;
    EXPECT_EQ(CompletedQuests(again.out), all) << again.out;
    ExpectChapterOneCleared(SavedPlayer(d));
}

// A player who saved at a later quest is resumed there; the bot goes on from that quest's steps
// and wins, completing only the quests that were left.
class WalkthroughFromASave : public ::testing::TestWithParam<int> {};

TEST_P(WalkthroughFromASave, ChapterOneResumedAtTheQuestIsWon) {
    const int quest = GetParam();
    DataDir d;
    const test::TansyRun set = test::StoreSave(d, test::SaveAtQuest(quest));
    ASSERT_EQ(set.code, 0) << set.out;

    const test::TansyRun r = RunTansy(kWalk + d.arg());
    ASSERT_EQ(r.code, 0) << r.out;
    std::vector<int> left;
    for (int q = quest; q < kQuests; ++q) left.push_back(q);
    EXPECT_EQ(CompletedQuests(r.out), left) << r.out;
    ExpectChapterOneCleared(SavedPlayer(d));
}

INSTANTIATE_TEST_SUITE_P(EveryQuest, WalkthroughFromASave, ::testing::Range(1, kQuests));
