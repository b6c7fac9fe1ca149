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

using test::RunTansy;

struct DataDir : test::TempDataDir {
    DataDir() : test::TempDataDir("walk") {}
};

const char* const kWalk = "walk '_Game/Scenes/Chapter 1' ";

// The quests the bot saw complete, in the order it printed them.
std::vector<int> CompletedQuests(const std::string& out) {
    std::vector<int> done;
    const std::regex line("Quest (\\d+) completed");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it)
        done.push_back(std::stoi((*it)[1]));
    return done;
}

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
    const std::vector<int> all{0, 1, 2, 3, 4};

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
