/*
 * Holds one row per analytics event and the helpers that turn a row into text. A sender looks up
 * its row with Of, turns its arguments into text with EventText, and lets FillEventPattern put
 * them into the event name. Matching is purely by position: the enum value picks the row, and
 * argument n belongs to both {n} and keys[n].
 */
#include "game/services/AnalyticsEvents.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include <array>

namespace Orbis {
namespace {

using Id = AnalyticsEventId;

// In AnalyticsEventId order.
const std::array<AnalyticsEventSpec, 19> kEvents = {{
    {"SendLoginEvent", "af_login", false, {}, false, ""},
    // The service counts sign-ups as logins carrying the method.
    {"SendCompleteSignUpEvent", "af_login", false, {"af_registration_method"}, false, "SignUpMethod: {0}"},
    {"SendCompleteTutorialEvent",
     "af_tutorial_completion",
     false,
     {"af_tutorial_id", "af_success"},
     false,
     "TutorialID: {0}, Success: {1}"},
    {"SendInterstitialAdCallEvent", "af_inters_ad_eligible", false, {}, false, ""},
    {"SendInterstitialAdApiCalledEvent", "af_inters_api_called", false, {}, false, ""},
    {"SendInterstitialAdDisplayedEvent", "af_inters_displayed", false, {}, false, ""},
    {"SendRewardedAdCallEvent", "af_rewarded_ad_eligible", false, {}, false, ""},
    {"SendRewardedAdApiCalledEvent", "af_rewarded_api_called", false, {}, false, ""},
    {"SendRewardedAdDisplayedEvent", "af_rewarded_displayed", false, {}, false, ""},
    {"SendRewardedAdCompleteEvent", "af_rewarded_ad_completed", false, {}, false, ""},
    {"SendLevelAchievedEvent", "af_level_achieved", false, {"af_level", "af_score"}, false, "Level: {0}, Score: {1}"},
    {"SendAchievementUnlockedEvent",
     "af_achievement_unlocked",
     false,
     {"content_id", "af_level"},
     false,
     "ContentID: {0}, Level: {1}"},
    {"SendBonusClaimedEvent", "bonus_claimed", false, {"bonus_type"}, false, "BonusType: {0}"},
    {"SendAdShowMinorCustomEvent", "ad_show_{0}_{1}", true, {"af_type", "af_where"}, true, "AdType: {0},  Where: {1}"},
    {"SendAdShowCustomEvent",
     "ad_show",
     true,
     {"af_type", "af_level", "af_difficulty", "af_where"},
     true,
     "AdType: {0}, Level: {1}, Difficulty: {2}, Where: {3}"},
    {"SendAdOpenCustomEvent", "ad_opened_{0}", true, {"af_type"}, true, "AdType: {0}"},
    {"SendAdCompleteCustomEvent", "ad_complete_{0}", true, {"af_type"}, true, "AdType: {0}"},
    {"SendLevelPassCustomEvent",
     "level_pass_{0}_{1}",
     true,
     {"af_level", "af_difficulty"},
     true,
     "Level {0}, Difficulty: {1}"},
    {"SendLevelFailCustomEvent",
     "level_fail_{0}_{1}",
     true,
     {"af_level", "af_difficulty"},
     true,
     "Level {0}, Difficulty: {1}"},
}};
// LevelFailCustom is the last enumerator, so its value plus one is the row count: 18 + 1 = 19.
// Only the sizes are compared, not the order, and an enumerator added after it has to be named
// here instead.
static_assert(kEvents.size() == static_cast<size_t>(Id::LevelFailCustom) + 1, "one row per event");

}  // namespace

// The index is not checked, so id must be a declared enumerator.
const AnalyticsEventSpec& AnalyticsEventSpec::Of(AnalyticsEventId id) { return kEvents[static_cast<size_t>(id)]; }

std::string EventText(int value) { return std::to_string(value); }
std::string EventText(bool value) { return value ? "True" : "False"; }

std::string FillEventPattern(const char* pattern, const std::vector<std::string>& args) {
    // The argument count is known only at run time, hence the dynamic store. fmt throws if the
    // pattern names an argument that is not there but ignores surplus ones: "ad_show" takes four
    // and uses none, while "level_pass_{0}_{1}" with "5" and "Hard" gives "level_pass_5_Hard".
    fmt::dynamic_format_arg_store<fmt::format_context> store;
    for (const std::string& a : args) store.push_back(a);
    return fmt::vformat(pattern, store);
}

}  // namespace Orbis
