#include "game/services/LogAnalytic.h"

#include "game/services/AppsFlyerLogAnalytic.h"
#include "game/services/OrbisServices.h"

namespace Orbis {

std::unique_ptr<ILogAnalytic> LogAnalytic::_analytic;

ILogAnalytic& LogAnalytic::InitAnalyticIfNeeded() {
    if (!_analytic) _analytic = std::make_unique<AppsFlyerLogAnalytic>();
    return *_analytic;
}

void LogAnalytic::LogLoginEvent() { InitAnalyticIfNeeded().SendLoginEvent(); }
void LogAnalytic::LogCompleteSignUpEvent(const std::string& methodSignUp) {
    InitAnalyticIfNeeded().SendCompleteSignUpEvent(methodSignUp);
}
void LogAnalytic::LogCompleteTutorialEvent(int tutorialID, bool success) {
    InitAnalyticIfNeeded().SendCompleteTutorialEvent(tutorialID, success);
}
void LogAnalytic::LogInterstitialAdCallEvent() { InitAnalyticIfNeeded().SendInterstitialAdCallEvent(); }
void LogAnalytic::LogInterstitialAdApiCalledEvent() { InitAnalyticIfNeeded().SendInterstitialAdApiCalledEvent(); }
void LogAnalytic::LogInterstitialAdDisplayedEvent() { InitAnalyticIfNeeded().SendInterstitialAdDisplayedEvent(); }
void LogAnalytic::LogRewardedAdCallEvent() { InitAnalyticIfNeeded().SendRewardedAdCallEvent(); }
void LogAnalytic::LogRewardedAdApiCalledEvent() { InitAnalyticIfNeeded().SendRewardedAdApiCalledEvent(); }
void LogAnalytic::LogRewardedAdDisplayedEvent() { InitAnalyticIfNeeded().SendRewardedAdDisplayedEvent(); }
void LogAnalytic::LogRewardedAdCompleteEvent() { InitAnalyticIfNeeded().SendRewardedAdCompleteEvent(); }
void LogAnalytic::LogLevelAchievedEvent(int level, int score) {
    InitAnalyticIfNeeded().SendLevelAchievedEvent(level, score);
}
void LogAnalytic::LogAchievementUnlockedEvent(int contentID, int level) {
    InitAnalyticIfNeeded().SendAchievementUnlockedEvent(contentID, level);
}
void LogAnalytic::LogBonusClaimedEvent(const std::string& bonusType) {
    InitAnalyticIfNeeded().SendBonusClaimedEvent(bonusType);
}
void LogAnalytic::LogAdShowMinorCustomEvent(const std::string& adType, const std::string& where) {
    ILogAnalytic& a = InitAnalyticIfNeeded();
    a.SendAdShowMinorCustomEvent(adType, OrbisServices::ValidateEventName(where));
}
void LogAnalytic::LogAdShowCustomEvent(const std::string& adType, int level, LevelDifficulty difficulty,
                                       const std::string& where) {
    ILogAnalytic& a = InitAnalyticIfNeeded();
    a.SendAdShowCustomEvent(adType, level, difficulty, OrbisServices::ValidateEventName(where));
}
void LogAnalytic::LogAdOpenCustomEvent(const std::string& adType) {
    InitAnalyticIfNeeded().SendAdOpenCustomEvent(adType);
}
void LogAnalytic::LogAdCompleteCustomEvent(const std::string& adType) {
    InitAnalyticIfNeeded().SendAdCompleteCustomEvent(adType);
}
void LogAnalytic::LogLevelPassCustomEvent(int level, LevelDifficulty difficulty) {
    InitAnalyticIfNeeded().SendLevelPassCustomEvent(level, difficulty);
}
void LogAnalytic::LogLevelFailCustomEvent(int level, LevelDifficulty difficulty) {
    InitAnalyticIfNeeded().SendLevelFailCustomEvent(level, difficulty);
}

}  // namespace Orbis
