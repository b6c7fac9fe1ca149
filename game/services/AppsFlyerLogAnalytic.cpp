#include "game/services/AppsFlyerLogAnalytic.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/services/AttributionAnalytics.h"
#include "game/services/OrbisServices.h"

namespace Orbis {
namespace {

using Params = AnalyticsEvent::Params;

std::string BoolText(bool b) { return b ? "True" : "False"; }
std::string Custom(const std::string& rest) { return std::string(OrbisServices::EVENT_PREFIX) + rest; }
// The running application's version; the build's own outside a run (tools).
std::string AppVersion() { return eng::Engine::TryGet() ? eng::Application::version() : std::string(TANSY_VERSION); }

}  // namespace

void AppsFlyerLogAnalytic::SendLoginEvent() { AttributionAnalytics::SendEvent("af_login"); }

void AppsFlyerLogAnalytic::SendCompleteSignUpEvent(const std::string& methodSignUp) {
    // The service counts sign-ups as logins carrying the method.
    AttributionAnalytics::SendEvent("af_login", Params{{"af_registration_method", methodSignUp}});
}

void AppsFlyerLogAnalytic::SendCompleteTutorialEvent(int tutorialID, bool success) {
    AttributionAnalytics::SendEvent("af_tutorial_completion", Params{{"af_tutorial_id", std::to_string(tutorialID)},
                                                                     {"af_success", BoolText(success)}});
}

void AppsFlyerLogAnalytic::SendInterstitialAdCallEvent() { AttributionAnalytics::SendEvent("af_inters_ad_eligible"); }
void AppsFlyerLogAnalytic::SendInterstitialAdApiCalledEvent() {
    AttributionAnalytics::SendEvent("af_inters_api_called");
}
void AppsFlyerLogAnalytic::SendInterstitialAdDisplayedEvent() {
    AttributionAnalytics::SendEvent("af_inters_displayed");
}
void AppsFlyerLogAnalytic::SendRewardedAdCallEvent() { AttributionAnalytics::SendEvent("af_rewarded_ad_eligible"); }
void AppsFlyerLogAnalytic::SendRewardedAdApiCalledEvent() { AttributionAnalytics::SendEvent("af_rewarded_api_called"); }
void AppsFlyerLogAnalytic::SendRewardedAdDisplayedEvent() { AttributionAnalytics::SendEvent("af_rewarded_displayed"); }
void AppsFlyerLogAnalytic::SendRewardedAdCompleteEvent() {
    AttributionAnalytics::SendEvent("af_rewarded_ad_completed");
}

void AppsFlyerLogAnalytic::SendLevelAchievedEvent(int level, int score) {
    AttributionAnalytics::SendEvent("af_level_achieved",
                                    Params{{"af_level", std::to_string(level)}, {"af_score", std::to_string(score)}});
}

void AppsFlyerLogAnalytic::SendAchievementUnlockedEvent(int contentID, int level) {
    AttributionAnalytics::SendEvent("af_achievement_unlocked", Params{{"content_id", std::to_string(contentID)},
                                                                      {"af_level", std::to_string(level)}});
}

void AppsFlyerLogAnalytic::SendBonusClaimedEvent(const std::string& bonusType) {
    AttributionAnalytics::SendEvent("bonus_claimed", Params{{"bonus_type", bonusType}});
}

void AppsFlyerLogAnalytic::SendAdShowMinorCustomEvent(const std::string& adType, const std::string& where) {
    AttributionAnalytics::SendEvent(Custom("ad_show_" + adType + "_" + where),
                                    Params{{"af_type", adType}, {"af_where", where}, {"app_version", AppVersion()}});
}

void AppsFlyerLogAnalytic::SendAdShowCustomEvent(const std::string& adType, int level, LevelDifficulty difficulty,
                                                 const std::string& where) {
    AttributionAnalytics::SendEvent(Custom("ad_show"), Params{{"af_type", adType},
                                                              {"af_level", std::to_string(level)},
                                                              {"af_difficulty", DifficultyText(difficulty)},
                                                              {"af_where", where},
                                                              {"app_version", AppVersion()}});
}

void AppsFlyerLogAnalytic::SendAdOpenCustomEvent(const std::string& adType) {
    AttributionAnalytics::SendEvent(Custom("ad_opened_" + adType),
                                    Params{{"af_type", adType}, {"app_version", AppVersion()}});
}

void AppsFlyerLogAnalytic::SendAdCompleteCustomEvent(const std::string& adType) {
    AttributionAnalytics::SendEvent(Custom("ad_complete_" + adType),
                                    Params{{"af_type", adType}, {"app_version", AppVersion()}});
}

void AppsFlyerLogAnalytic::SendLevelPassCustomEvent(int level, LevelDifficulty difficulty) {
    const std::string d = DifficultyText(difficulty);
    AttributionAnalytics::SendEvent(
        Custom("level_pass_" + std::to_string(level) + "_" + d),
        Params{{"af_level", std::to_string(level)}, {"af_difficulty", d}, {"app_version", AppVersion()}});
}

void AppsFlyerLogAnalytic::SendLevelFailCustomEvent(int level, LevelDifficulty difficulty) {
    const std::string d = DifficultyText(difficulty);
    AttributionAnalytics::SendEvent(
        Custom("level_fail_" + std::to_string(level) + "_" + d),
        Params{{"af_level", std::to_string(level)}, {"af_difficulty", d}, {"app_version", AppVersion()}});
}

}  // namespace Orbis
