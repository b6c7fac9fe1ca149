/*
 * Checks the two halves of scripted button pressing: turning schedule text into a list of named
 * presses with times, and carrying out such a list in a running UI world. The parser tests are a
 * table in which a case holds either the presses it should give or a part of the error message.
 * The run tests build real buttons whose click handlers write to a shared list, step the world
 * past the scheduled times and compare that list with the expected names. Presses that cannot land
 * must fail with a reason and leave the list as it was.
 */
#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiAutomation.h"

namespace {

using eng::ScheduledPress;
using Presses = std::vector<ScheduledPress>;

// An empty errorPart marks a case that must parse, so a case meant to fail has to name part of its
// message.
struct ScheduleCase {
    const char* name;
    std::string text;
    Presses expected;       // when it parses
    std::string errorPart;  // when it does not: part of the message
};
// GoogleTest finds this by argument lookup and prints the case name in its reports.
void PrintTo(const ScheduleCase& c, std::ostream* os) { *os << c.name; }

class UiAutomationParse : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(UiAutomationParse, Parses) {
    const ScheduleCase& c = GetParam();
    Presses out;
    std::string error;
    const bool ok = eng::ParsePressSchedule(c.text, out, error);
    // The output list is compared only on success, order included; after an error its contents are
    // left unchecked.
    if (c.errorPart.empty()) {
        EXPECT_TRUE(ok) << error;
        EXPECT_EQ(out, c.expected);
    } else {
        EXPECT_FALSE(ok);
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
}

// Blank text is a valid empty schedule, yet an empty entry beside a comma is an error, counted
// from 1. The name ends at the last @, so "a@b@2" presses "a@b" at 2 seconds, and "1e1" reads as
// 10.
INSTANTIATE_TEST_SUITE_P(
    UiAutomation, UiAutomationParse,
    ::testing::Values(ScheduleCase{"Empty", "", {}, ""}, ScheduleCase{"Blank", "  ", {}, ""},
                      ScheduleCase{"Two", "ShowInter@3,ShowReward@10", {{"ShowInter", 3}, {"ShowReward", 10}}, ""},
                      ScheduleCase{"SpacesAndFractions", " Play @ 0.5 , Quit@1e1", {{"Play", 0.5}, {"Quit", 10}}, ""},
                      ScheduleCase{"NameWithAtSign", "a@b@2", {{"a@b", 2}}, ""},
                      ScheduleCase{"EmptyEntry", "Play@1,,Quit@2", {}, "entry 2 is empty"},
                      ScheduleCase{"TrailingComma", "Play@1,", {}, "entry 2 is empty"},
                      ScheduleCase{"NoTime", "Play", {}, "'Play' has no @SECONDS"},
                      ScheduleCase{"NoName", "@3", {}, "'@3' has no button name"},
                      ScheduleCase{"TimeNotANumber", "Play@soon", {}, "bad time 'soon'"},
                      ScheduleCase{"TimeWithJunk", "Play@3s", {}, "bad time '3s'"},
                      ScheduleCase{"NegativeTime", "Play@-1", {}, "bad time '-1'"},
                      ScheduleCase{"EmptyTime", "Play@", {}, "bad time ''"}),
    [](const ::testing::TestParamInfo<ScheduleCase>& i) { return std::string(i.param.name); });

class UiAutomationRun : public ::testing::Test {
protected:
    eng::Button* MakeButton(const std::string& name, float x) {
        auto* b = ui.Box(name, x, 0, 100, 100)->gameObject().AddComponent<eng::Button>();
        // The name is captured by copy, because the reference parameter may be gone when the click
        // comes.
        b->onClick.Add([this, name] { clicked.push_back(name); });
        return b;
    }
    test::UiWorld ui;  // 60 frames a second
    std::vector<std::string> clicked;
};

TEST_F(UiAutomationRun, PressesAtTheirTimesAndReportsUnknownNames) {
    MakeButton("Play", 0);
    MakeButton("Shop", 200);
    eng::LogCapture log;
    auto& bot = eng::UiAutomation::Get();
    // Listed out of time order on purpose: "Play" at 0.5 must still go before "Shop" at 1.0.
    bot.SetSchedule({{"Shop", 1.0}, {"Play", 0.5}, {"Missing", 1.5}});
    ui.w.Run(0.45);
    EXPECT_TRUE(clicked.empty());
    ui.w.Run(0.1);
    EXPECT_EQ(clicked, (std::vector<std::string>{"Play"}));
    ui.w.Run(0.5);
    EXPECT_EQ(clicked, (std::vector<std::string>{"Play", "Shop"}));
    // At about 1.05 seconds the unknown name has not come due, so nothing has failed yet.
    EXPECT_FALSE(bot.Failed());
    ui.w.Run(0.5);
    EXPECT_TRUE(bot.Failed());
    EXPECT_TRUE(bot.Finished());
    EXPECT_NE(bot.Error().find("no active button named 'Missing'"), std::string::npos) << bot.Error();
    EXPECT_TRUE(log.ContainsPart("could not press 'Missing'"));
    // The failed press is left out of the count, though the schedule still ends as finished.
    EXPECT_EQ(bot.PressedCount(), 2);
}

// A panel that pauses the game (time scale 0) must still be pressable.
TEST_F(UiAutomationRun, PressesRunOnRealTimeWhileTheGameIsPaused) {
    MakeButton("Home", 0);
    eng::Time::SetTimeScale(0);
    eng::UiAutomation::Get().SetSchedule({{"Home", 0.5}});
    ui.w.Run(0.6);
    // The scale is set through a static function, so it goes back to 1 before the check.
    eng::Time::SetTimeScale(1);
    EXPECT_EQ(clicked, (std::vector<std::string>{"Home"}));
}

TEST_F(UiAutomationRun, HiddenCoveredAndDisabledButtonsFail) {
    MakeButton("Hidden", 0)->gameObject().SetActive(false);
    MakeButton("Covered", 200);
    // Spans x 150 to 450, over "Covered" at 200 to 300 but clear of "Off" at 600, which must fail
    // for its own reason.
    ui.Box("Curtain", 150, 0, 300, 300);
    MakeButton("Off", 600)->interactable = false;
    std::string why;
    EXPECT_FALSE(eng::UiAutomation::Press("Hidden", -100, why));
    EXPECT_NE(why.find("no active button named 'Hidden'"), std::string::npos) << why;
    EXPECT_FALSE(eng::UiAutomation::Press("Covered", -100, why));
    EXPECT_NE(why.find("covered by 'Curtain'"), std::string::npos) << why;
    EXPECT_FALSE(eng::UiAutomation::Press("Off", -100, why));
    EXPECT_NE(why.find("not interactable"), std::string::npos) << why;
    EXPECT_TRUE(clicked.empty());
}

}  // namespace
