#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include <nlohmann/json.hpp>

// The walkthrough bot plays chapter 1 from a fresh save through the real input path, as the
// shipped binary does, and the saved progress is read back through `tansy prefs`.
namespace {

struct WalkRun {
    int code = -1;
    std::string out;
};

WalkRun Tansy(const std::string& args) {
    WalkRun r;
    const std::string cmd = std::string(TANSY_BINARY) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

struct DataDir {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tansy-walk-" + std::to_string(::getpid()) + "-" + std::to_string(rand()));
    ~DataDir() { std::filesystem::remove_all(path); }
    std::string arg() const { return "--data-dir '" + path.string() + "'"; }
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
    const WalkRun r = Tansy("prefs get PlayerData " + d.arg());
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

    const WalkRun first = Tansy(kWalk + d.arg());
    ASSERT_EQ(first.code, 0) << first.out;
    EXPECT_EQ(CompletedQuests(first.out), all) << first.out;
    EXPECT_NE(first.out.find("Win panel opened"), std::string::npos) << first.out;
    ExpectChapterOneCleared(SavedPlayer(d));

    // A cleared chapter is played again from its first quest and leaves the saved pair alone.
    const WalkRun again = Tansy(kWalk + d.arg());
    ASSERT_EQ(again.code, 0) << again.out;
    EXPECT_EQ(CompletedQuests(again.out), all) << again.out;
    ExpectChapterOneCleared(SavedPlayer(d));
}
