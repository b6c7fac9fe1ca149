// Dying in chapter 1 as a player would: the walkthrough bot, resumed at the pit quest, walks off
// the ledge into the pit and on off the open side of the pit floor; the revive panel opens. What
// follows depends on the ad policy of the run and on the button the bot presses.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "RunTansy.h"

namespace {

// The save of a first run resumed at the pit quest.
const std::string kPitQuestSave = test::SaveAtQuest(3);

// Waits for the ads to load, walks forward off the ledge, then sideways off the pit floor.
const char* const kFall = R"(
    { "do": "wait", "seconds": 1.5 },
    { "do": "move", "joystick": [0, 1], "seconds": 1.2 },
    { "do": "move", "joystick": [1, 0], "seconds": 3 },
    { "do": "shown", "target": "IngameCanvas/RevivePanel", "timeout": 5 },)";

struct DeathCase {
    const char* name;
    const char* ads;
    std::string after;  // the steps after the fall
    const char* out;    // a line the run prints
    int rewarded;       // rewarded videos shown, and no interstitial in their place
};

const char* const kRevive = R"({ "do": "press", "button": "IngameCanvas/RevivePanel/Revive" },
    { "do": "hidden", "target": "IngameCanvas/RevivePanel", "timeout": 15 },
    { "do": "near", "target": "Quest3/Edge", "within": 1.6, "timeout": 2 })";

// Revives, falls again and revives, `times` revives in all: each one asks for its own video.
std::string RevivedAgain(int times) {
    std::string steps = kRevive;
    for (int i = 1; i < times; ++i) {
        steps += ',';
        steps += kFall;
        steps += kRevive;
    }
    return steps;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class ReviveWalk : public ::testing::TestWithParam<DeathCase> {};

TEST_P(ReviveWalk, TheFallEndsAtTheRevivePanelAndTheChoiceDecidesTheRest) {
    const DeathCase& c = GetParam();
    test::TempDataDir d("revive");
    const test::TansyRun set = test::StoreSave(d, kPitQuestSave);
    ASSERT_EQ(set.code, 0) << set.out;
    const std::string script = (d.path / "death.walk.json").string();
    std::ofstream(script) << R"({ "controls": { "joystick": "Controls/Joystick", "dragArea": "Controls/DragArea" },
        "goal": "steps", "steps": [)"
                          << kFall << c.after << "] }";

    std::string args = "walk '_Game/Scenes/Chapter 1' --script '";
    args += script;
    args += "' --ads ";
    args += c.ads;
    args += ' ';
    args += d.arg();
    const test::TansyRun r = test::RunTansy(args);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
    // Dying and what follows never touch the saved progress.
    const test::TansyRun saved = test::RunTansy("prefs get PlayerData " + d.arg());
    std::string expected = kPitQuestSave;
    expected += '\n';
    EXPECT_EQ(saved.out, expected);
    const std::string analytics = ReadFile((d.path / "analytics.jsonl").string());
    // A revive is offered for a rewarded video, never for an interstitial in its place.
    EXPECT_EQ(Count(analytics, "\"af_rewarded_displayed\""), c.rewarded) << analytics;
    if (c.rewarded > 0) {
        EXPECT_EQ(Count(analytics, "\"af_inters_displayed\""), 0) << analytics;
    }
}

INSTANTIATE_TEST_SUITE_P(Revive, ReviveWalk,
                         ::testing::Values(
                             // Back on the ledge at the quest's start, the panel closed.
                             DeathCase{"WatchedAdRevives", "watch", kRevive, "Walk over at", 1},
                             // The second and third revive of a run are paid by videos too.
                             DeathCase{"EveryReviveIsARewardedVideo", "watch", RevivedAgain(3), "Walk over at", 3},
                             DeathCase{"SkippedAdGoesHome", "skip",
                                       R"({ "do": "press", "button": "IngameCanvas/RevivePanel/Revive" },
                     { "do": "scene", "scene": "Home", "timeout": 15 })",
                                       "Loaded scene 'Home'", 1},
                             DeathCase{"Quit", "watch",
                                       R"({ "do": "press", "button": "IngameCanvas/RevivePanel/Quit" },
                     { "do": "scene", "scene": "Home", "timeout": 15 })",
                                       "Go homeeeeeeeeeee", 0}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
