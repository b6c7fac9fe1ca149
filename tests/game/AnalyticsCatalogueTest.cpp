// The analytics vocabulary: what each back-end call sends (the wire format to the outside
// service), what the test back end logs, the facade's normalisation, and the event file.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <regex>

#include "AdsTestSupport.h"
#include "engine/StoreScratch.h"
#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/store/Prefs.h"
#include "game/services/AppsFlyerLogAnalytic.h"
#include "game/services/DummyAnalytic.h"
#include "game/services/LogAnalytic.h"

namespace {

using Orbis::LevelDifficulty;
using Params = Orbis::AnalyticsEvent::Params;

// The version is taken from the build macro, so a version bump needs no edit in the expected
// app_version values below.
const std::string kVersion = TANSY_VERSION;

// One row of the wire-format table: call makes a single call through the ILogAnalytic interface,
// and event, hasParams and params are what must come out. Parameter values are text throughout, so
// a level of 12 is expected as "12" and a true flag as "True".
struct CatalogueCase {
    // Used only in failure messages. A suffix such as "(false)" or "(out of range)" tells apart
    // two rows that exercise the same method.
    const char* operation;
    std::function<void(Orbis::ILogAnalytic&)> call;
    const char* event;
    // Checked apart from params, because an empty list alone would not tell an event sent without
    // parameters from one sent with an empty set.
    bool hasParams;
    Params params;
};

// Runs each row against the real back end and compares the event as listeners receive it. Changing
// a name or key here means changing what the outside service is sent, so edit the table only
// together with that contract.
TEST(AnalyticsCatalogue, EachOperationSendsItsEventAndParameters) {
    // Some rows pin behaviour that is easy to break. Login and sign-up share the name af_login and
    // differ only in the parameter. The minor ad-show event builds its name from type and
    // placement, while the full one keeps a fixed name and carries both as parameters only. A
    // difficulty outside the enum is written as its number, so the value 7 at level 4 gives
    // kestrel_game_level_fail_4_7 instead of a word.
    const std::vector<CatalogueCase> cases = {
        {"SendLoginEvent", [](auto& a) { a.SendLoginEvent(); }, "af_login", false, {}},
        {"SendCompleteSignUpEvent",
         [](auto& a) { a.SendCompleteSignUpEvent("email"); },
         "af_login",
         true,
         {{"af_registration_method", "email"}}},
        {"SendCompleteTutorialEvent",
         [](auto& a) { a.SendCompleteTutorialEvent(2, true); },
         "af_tutorial_completion",
         true,
         {{"af_tutorial_id", "2"}, {"af_success", "True"}}},
        {"SendCompleteTutorialEvent(false)",
         [](auto& a) { a.SendCompleteTutorialEvent(-1, false); },
         "af_tutorial_completion",
         true,
         {{"af_tutorial_id", "-1"}, {"af_success", "False"}}},
        {"SendInterstitialAdCallEvent",
         [](auto& a) { a.SendInterstitialAdCallEvent(); },
         "af_inters_ad_eligible",
         false,
         {}},
        {"SendInterstitialAdApiCalledEvent",
         [](auto& a) { a.SendInterstitialAdApiCalledEvent(); },
         "af_inters_api_called",
         false,
         {}},
        {"SendInterstitialAdDisplayedEvent",
         [](auto& a) { a.SendInterstitialAdDisplayedEvent(); },
         "af_inters_displayed",
         false,
         {}},
        {"SendRewardedAdCallEvent", [](auto& a) { a.SendRewardedAdCallEvent(); }, "af_rewarded_ad_eligible", false, {}},
        {"SendRewardedAdApiCalledEvent",
         [](auto& a) { a.SendRewardedAdApiCalledEvent(); },
         "af_rewarded_api_called",
         false,
         {}},
        {"SendRewardedAdDisplayedEvent",
         [](auto& a) { a.SendRewardedAdDisplayedEvent(); },
         "af_rewarded_displayed",
         false,
         {}},
        {"SendRewardedAdCompleteEvent",
         [](auto& a) { a.SendRewardedAdCompleteEvent(); },
         "af_rewarded_ad_completed",
         false,
         {}},
        {"SendLevelAchievedEvent",
         [](auto& a) { a.SendLevelAchievedEvent(12, 3400); },
         "af_level_achieved",
         true,
         {{"af_level", "12"}, {"af_score", "3400"}}},
        {"SendAchievementUnlockedEvent",
         [](auto& a) { a.SendAchievementUnlockedEvent(5, 201); },
         "af_achievement_unlocked",
         true,
         {{"content_id", "5"}, {"af_level", "201"}}},
        {"SendBonusClaimedEvent",
         [](auto& a) { a.SendBonusClaimedEvent("daily"); },
         "bonus_claimed",
         true,
         {{"bonus_type", "daily"}}},
        {"SendAdShowMinorCustomEvent",
         [](auto& a) { a.SendAdShowMinorCustomEvent("interstitial", "quest_clear"); },
         "kestrel_game_ad_show_interstitial_quest_clear",
         true,
         {{"af_type", "interstitial"}, {"af_where", "quest_clear"}, {"app_version", kVersion}}},
        {"SendAdShowCustomEvent",
         [](auto& a) { a.SendAdShowCustomEvent("rewarded_video", 203, LevelDifficulty::Normal, "quest_revive"); },
         "kestrel_game_ad_show",
         true,
         {{"af_type", "rewarded_video"},
          {"af_level", "203"},
          {"af_difficulty", "normal"},
          {"af_where", "quest_revive"},
          {"app_version", kVersion}}},
        {"SendAdOpenCustomEvent",
         [](auto& a) { a.SendAdOpenCustomEvent("interstitial"); },
         "kestrel_game_ad_opened_interstitial",
         true,
         {{"af_type", "interstitial"}, {"app_version", kVersion}}},
        {"SendAdCompleteCustomEvent",
         [](auto& a) { a.SendAdCompleteCustomEvent("rewarded_video"); },
         "kestrel_game_ad_complete_rewarded_video",
         true,
         {{"af_type", "rewarded_video"}, {"app_version", kVersion}}},
        {"SendLevelPassCustomEvent",
         [](auto& a) { a.SendLevelPassCustomEvent(3, LevelDifficulty::Hard); },
         "kestrel_game_level_pass_3_hard",
         true,
         {{"af_level", "3"}, {"af_difficulty", "hard"}, {"app_version", kVersion}}},
        {"SendLevelFailCustomEvent",
         [](auto& a) { a.SendLevelFailCustomEvent(101, LevelDifficulty::Easy); },
         "kestrel_game_level_fail_101_easy",
         true,
         {{"af_level", "101"}, {"af_difficulty", "easy"}, {"app_version", kVersion}}},
        {"SendLevelFailCustomEvent(out of range)",
         [](auto& a) { a.SendLevelFailCustomEvent(4, static_cast<LevelDifficulty>(7)); },
         "kestrel_game_level_fail_4_7",
         true,
         {{"af_level", "4"}, {"af_difficulty", "7"}, {"app_version", kVersion}}},
    };
    // One back end serves all the rows, so what a row sends must not depend on the calls made
    // before it.
    Orbis::AppsFlyerLogAnalytic backEnd;
    for (const auto& c : cases) {
        // A fresh recorder for each row: its destructor removes the listener at the end of the
        // pass, so the count below covers this row's call alone.
        adstest::EventRecorder rec;
        c.call(backEnd);
        // This has to be an ASSERT, since the next lines index events[0]. When a row sends
        // nothing, the test ends here instead of reading from an empty vector, and the rows after
        // it are not run.
        ASSERT_EQ(rec.events.size(), 1u) << c.operation;
        EXPECT_EQ(rec.events[0].name, c.event) << c.operation;
        EXPECT_EQ(rec.events[0].hasParams, c.hasParams) << c.operation;
        EXPECT_EQ(rec.events[0].params, c.params) << c.operation;
    }
}

// One row of the dummy back end's table. It needs no label, because the expected line already
// names the call.
struct DummyCase {
    std::function<void(Orbis::ILogAnalytic&)> call;
    const char* line;
};

// The dummy back end must leave a readable trace in the log and reach no listener. The first is
// checked after each call, the second once after all of them.
TEST(AnalyticsDummy, WritesOneLinePerCallAndSendsNothing) {
    // The lines are compared character for character, including their uneven punctuation: the
    // minor ad-show line has two spaces before "Where", and the level pass and fail lines write
    // "Level 3" without a colon where the level-achieved line writes "Level: 4".
    const std::vector<DummyCase> cases = {
        {[](auto& a) { a.SendLoginEvent(); }, "[Dummy] SendLoginEvent"},
        {[](auto& a) { a.SendCompleteSignUpEvent("email"); }, "[Dummy] SendCompleteSignUpEvent - SignUpMethod: email"},
        {[](auto& a) { a.SendCompleteTutorialEvent(2, true); },
         "[Dummy] SendCompleteTutorialEvent - TutorialID: 2, Success: True"},
        {[](auto& a) { a.SendCompleteTutorialEvent(3, false); },
         "[Dummy] SendCompleteTutorialEvent - TutorialID: 3, Success: False"},
        {[](auto& a) { a.SendInterstitialAdCallEvent(); }, "[Dummy] SendInterstitialAdCallEvent"},
        {[](auto& a) { a.SendInterstitialAdApiCalledEvent(); }, "[Dummy] SendInterstitialAdApiCalledEvent"},
        {[](auto& a) { a.SendInterstitialAdDisplayedEvent(); }, "[Dummy] SendInterstitialAdDisplayedEvent"},
        {[](auto& a) { a.SendRewardedAdCallEvent(); }, "[Dummy] SendRewardedAdCallEvent"},
        {[](auto& a) { a.SendRewardedAdApiCalledEvent(); }, "[Dummy] SendRewardedAdApiCalledEvent"},
        {[](auto& a) { a.SendRewardedAdDisplayedEvent(); }, "[Dummy] SendRewardedAdDisplayedEvent"},
        {[](auto& a) { a.SendRewardedAdCompleteEvent(); }, "[Dummy] SendRewardedAdCompleteEvent"},
        {[](auto& a) { a.SendLevelAchievedEvent(4, 90); }, "[Dummy] SendLevelAchievedEvent - Level: 4, Score: 90"},
        {[](auto& a) { a.SendAchievementUnlockedEvent(8, 2); },
         "[Dummy] SendAchievementUnlockedEvent - ContentID: 8, Level: 2"},
        {[](auto& a) { a.SendBonusClaimedEvent("spin"); }, "[Dummy] SendBonusClaimedEvent - BonusType: spin"},
        {[](auto& a) { a.SendAdShowMinorCustomEvent("interstitial", "home"); },
         "[Dummy] SendAdShowMinorCustomEvent - AdType: interstitial,  Where: home"},
        {[](auto& a) { a.SendAdShowCustomEvent("rewarded_video", 10, LevelDifficulty::Hard, "home"); },
         "[Dummy] SendAdShowCustomEvent - AdType: rewarded_video, Level: 10, Difficulty: hard, Where: home"},
        {[](auto& a) { a.SendAdOpenCustomEvent("interstitial"); },
         "[Dummy] SendAdOpenCustomEvent - AdType: interstitial"},
        {[](auto& a) { a.SendAdCompleteCustomEvent("rewarded_video"); },
         "[Dummy] SendAdCompleteCustomEvent - AdType: rewarded_video"},
        {[](auto& a) { a.SendLevelPassCustomEvent(3, LevelDifficulty::Normal); },
         "[Dummy] SendLevelPassCustomEvent - Level 3, Difficulty: normal"},
        {[](auto& a) { a.SendLevelFailCustomEvent(5, LevelDifficulty::Easy); },
         "[Dummy] SendLevelFailCustomEvent - Level 5, Difficulty: easy"},
    };
    Orbis::DummyAnalytic backEnd;
    // Declared outside the loop, unlike the log capture, so that it listens through every row and
    // the final check covers them all.
    adstest::EventRecorder sent;
    for (const auto& c : cases) {
        // Captures per row, so comparing with a one-element vector fails on a missing line as well
        // as on an extra one.
        eng::LogCapture log;
        c.call(backEnd);
        EXPECT_EQ(log.Texts(), std::vector<std::string>{c.line});
    }
    EXPECT_TRUE(sent.events.empty());
}

// One facade call and the event it must lead to. The call takes no back end, because the facade's
// methods are static and choose it themselves.
struct FacadeCase {
    std::function<void()> call;
    const char* event;
    const char* where;  // af_where, or "" for events without it
};

// The facade normalises the placement of the two ad-show events only; the ad type passes as given.
TEST(AnalyticsFacade, NormalisesThePlacementOfTheShowEvents) {
    using Orbis::LogAnalytic;
    // How a placement is cleaned, by example: " Quest Clear " loses its outer spaces, the inner
    // space becomes an underscore and the letters go to lower case, giving quest_clear. A hyphen
    // is not repaired but turns the whole placement into invalid_name, and an empty one becomes
    // not_specified. The last two rows show the limits of the rule: the ad type "Inter Stitial"
    // keeps its space and capitals inside the event name, and the bonus event has no placement to
    // clean.
    const std::vector<FacadeCase> cases = {
        {[] { LogAnalytic::LogAdShowMinorCustomEvent("interstitial", "Quest_Clear"); },
         "kestrel_game_ad_show_interstitial_quest_clear", "quest_clear"},
        {[] { LogAnalytic::LogAdShowMinorCustomEvent("interstitial", " Quest Clear "); },
         "kestrel_game_ad_show_interstitial_quest_clear", "quest_clear"},
        {[] { LogAnalytic::LogAdShowMinorCustomEvent("interstitial", "Quest-Clear"); },
         "kestrel_game_ad_show_interstitial_invalid_name", "invalid_name"},
        {[] { LogAnalytic::LogAdShowMinorCustomEvent("rewarded_video", ""); },
         "kestrel_game_ad_show_rewarded_video_not_specified", "not_specified"},
        {[] { LogAnalytic::LogAdShowCustomEvent("interstitial", 1, LevelDifficulty::Normal, "Chapter-Lose"); },
         "kestrel_game_ad_show", "invalid_name"},
        {[] { LogAnalytic::LogAdShowCustomEvent("interstitial", 1, LevelDifficulty::Normal, "Chapter_Lose"); },
         "kestrel_game_ad_show", "chapter_lose"},
        {[] { LogAnalytic::LogAdOpenCustomEvent("Inter Stitial"); }, "kestrel_game_ad_opened_Inter Stitial", ""},
        {[] { LogAnalytic::LogBonusClaimedEvent("Big Bonus"); }, "bonus_claimed", ""},
    };
    for (const auto& c : cases) {
        adstest::EventRecorder rec;
        c.call();
        ASSERT_EQ(rec.events.size(), 1u) << c.event;
        EXPECT_EQ(rec.events[0].name, c.event);
        // Stays empty when the event has no af_where parameter, which is what the rows with ""
        // expect.
        std::string where;
        for (const auto& [k, v] : rec.events[0].params)
            if (k == "af_where") where = v;
        EXPECT_EQ(where, c.where) << c.event;
    }
}

// Calls each of the nineteen operations once and compares the whole sequence of names, so a
// forward that is missing, doubled or crossed with a neighbour shows up as a difference. Only
// names are compared here; the parameters are the business of the catalogue test.
TEST(AnalyticsFacade, ForwardsEveryOperationToTheServiceBackEnd) {
    using Orbis::LogAnalytic;
    // One recorder spans all the calls, because their order is part of what is compared.
    adstest::EventRecorder rec;
    LogAnalytic::LogLoginEvent();
    // Sends af_login just as the plain login does, which is why the expected list opens with that
    // name twice.
    LogAnalytic::LogCompleteSignUpEvent("x");
    LogAnalytic::LogCompleteTutorialEvent(1, true);
    LogAnalytic::LogInterstitialAdCallEvent();
    LogAnalytic::LogInterstitialAdApiCalledEvent();
    LogAnalytic::LogInterstitialAdDisplayedEvent();
    LogAnalytic::LogRewardedAdCallEvent();
    LogAnalytic::LogRewardedAdApiCalledEvent();
    LogAnalytic::LogRewardedAdDisplayedEvent();
    LogAnalytic::LogRewardedAdCompleteEvent();
    LogAnalytic::LogLevelAchievedEvent(1, 2);
    LogAnalytic::LogAchievementUnlockedEvent(1, 2);
    LogAnalytic::LogBonusClaimedEvent("b");
    LogAnalytic::LogAdShowMinorCustomEvent("interstitial", "home");
    LogAnalytic::LogAdShowCustomEvent("interstitial", 1, LevelDifficulty::Normal, "home");
    LogAnalytic::LogAdOpenCustomEvent("interstitial");
    LogAnalytic::LogAdCompleteCustomEvent("interstitial");
    LogAnalytic::LogLevelPassCustomEvent(1, LevelDifficulty::Normal);
    LogAnalytic::LogLevelFailCustomEvent(1, LevelDifficulty::Normal);
    // The expected list follows the order of the calls above, so a new operation must be added at
    // the same position in both.
    EXPECT_EQ(rec.Names(),
              (std::vector<std::string>{"af_login", "af_login", "af_tutorial_completion", "af_inters_ad_eligible",
                                        "af_inters_api_called", "af_inters_displayed", "af_rewarded_ad_eligible",
                                        "af_rewarded_api_called", "af_rewarded_displayed", "af_rewarded_ad_completed",
                                        "af_level_achieved", "af_achievement_unlocked", "bonus_claimed",
                                        "kestrel_game_ad_show_interstitial_home", "kestrel_game_ad_show",
                                        "kestrel_game_ad_opened_interstitial", "kestrel_game_ad_complete_interstitial",
                                        "kestrel_game_level_pass_1_normal", "kestrel_game_level_fail_1_normal"}));
}

// Each event is one JSON line in the data folder, on disk when the call returns.
TEST(AnalyticsFile, AppendsOneJsonLinePerEventInTheDataFolder) {
    // The folder is declared first so that it outlives the back end and the open store.
    storetest::ScratchDir dir;
    // The event file lies in the folder the store is opened on, so this must come before the first
    // event is sent.
    eng::Prefs::Open(dir.Str());
    Orbis::AppsFlyerLogAnalytic backEnd;
    backEnd.SendInterstitialAdCallEvent();
    backEnd.SendAdShowCustomEvent("interstitial", 1, LevelDifficulty::Normal, "home");
    // Read back while the back end is still alive and before the third event, so a line held in a
    // buffer would be missing from this copy.
    const std::string after2 = storetest::ReadBytes(dir.File("analytics.jsonl"));
    // The bytes C3 A9 are one accented letter in UTF-8. Together with the quotation marks they
    // check that escaping keeps the line valid JSON and that the text comes back unchanged.
    backEnd.SendBonusClaimedEvent("caf\xC3\xA9 \"quoted\"");
    const std::string text = storetest::ReadBytes(dir.File("analytics.jsonl"));
    // Closed before any check, so that a failing ASSERT, which leaves the function at once, cannot
    // leave the store open for the next test.
    eng::Prefs::Close();

    EXPECT_EQ(std::count(after2.begin(), after2.end(), '\n'), 2) << "written before the next event";
    std::vector<eng::Json> lines;
    size_t start = 0;
    // Cuts the text at each newline and parses the piece before it. A tail without a newline is
    // not collected, so the count of three also demands that the last line is terminated.
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(eng::ParseJson(text.substr(start, nl - start)));
    ASSERT_EQ(lines.size(), 3u);
    // Checks the shape only: date, T, time with exactly three decimals, and a closing Z for UTC.
    // regex_match has to cover the whole string, so nothing may stand before or after it.
    const std::regex iso(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z)");
    for (const auto& j : lines) {
        std::vector<std::string> keys;
        for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
        EXPECT_EQ(keys, (std::vector<std::string>{"event", "params", "time"}));
        EXPECT_TRUE(std::regex_match(j["time"].get<std::string>(), iso)) << j["time"];
    }
    EXPECT_EQ(lines[0]["event"], "af_inters_ad_eligible");
    // An event without parameters still carries an empty object, so a reader of the file finds the
    // same three keys on each line.
    EXPECT_TRUE(lines[0]["params"].is_object() && lines[0]["params"].empty());
    EXPECT_EQ(lines[1]["event"], "kestrel_game_ad_show");
    std::vector<std::string> order;
    for (auto it = lines[1]["params"].begin(); it != lines[1]["params"].end(); ++it) order.push_back(it.key());
    // This order is not alphabetical, so it holds only if both the writer and the parser keep the
    // parameters in the order they were given.
    EXPECT_EQ(order, (std::vector<std::string>{"af_type", "af_level", "af_difficulty", "af_where", "app_version"}));
    // Numbers stay text in the file too, as in the event itself.
    EXPECT_EQ(lines[1]["params"]["af_level"], "1");
    EXPECT_EQ(lines[2]["params"]["bonus_type"], "caf\xC3\xA9 \"quoted\"");
}

// Without a data folder there is no path to write to, but sending must still reach the listeners.
TEST(AnalyticsFile, WritesNothingWhileTheStoreIsInMemory) {
    // An earlier test may have left a store open, so it is closed here to reach the state under
    // test.
    eng::Prefs::Close();
    EXPECT_EQ(Orbis::AttributionAnalytics::LogPath(), "");
    adstest::EventRecorder rec;
    Orbis::AttributionAnalytics::SendEvent("af_login");
    EXPECT_EQ(rec.events.size(), 1u) << "listeners still see it";
}

}  // namespace
