/*
 * Gives game code static calls for logging analytics, so callers need no back-end object. Each
 * call fetches the shared back end from InitAnalyticIfNeeded and invokes the matching Send
 * operation, which turns the arguments into text for one event. No start-up step is required,
 * since whichever event comes first creates the back end. Callers see only the ILogAnalytic
 * interface, so the concrete back end can change without touching them.
 */
#pragma once
// The analytics facade. The back end is made on the first call and kept for the run; the
// placement of the two ad-show events is normalised with OrbisServices::ValidateEventName.
#include <memory>
#include <string>

#include "game/services/ILogAnalytic.h"
#include "game/services/LevelDifficulty.h"

namespace Orbis {

class LogAnalytic {
public:
    static void LogLoginEvent() { InitAnalyticIfNeeded().SendLoginEvent(); }
    static void LogCompleteSignUpEvent(const std::string& methodSignUp) {
        InitAnalyticIfNeeded().SendCompleteSignUpEvent(methodSignUp);
    }
    // The id and the flag stay typed up to ILogAnalytic, which turns them into text; the same
    // holds for the levels, scores and difficulties below.
    static void LogCompleteTutorialEvent(int tutorialID, bool success) {
        InitAnalyticIfNeeded().SendCompleteTutorialEvent(tutorialID, success);
    }
    static void LogInterstitialAdCallEvent() { InitAnalyticIfNeeded().SendInterstitialAdCallEvent(); }
    static void LogInterstitialAdApiCalledEvent() { InitAnalyticIfNeeded().SendInterstitialAdApiCalledEvent(); }
    static void LogInterstitialAdDisplayedEvent() { InitAnalyticIfNeeded().SendInterstitialAdDisplayedEvent(); }
    static void LogRewardedAdCallEvent() { InitAnalyticIfNeeded().SendRewardedAdCallEvent(); }
    static void LogRewardedAdApiCalledEvent() { InitAnalyticIfNeeded().SendRewardedAdApiCalledEvent(); }
    static void LogRewardedAdDisplayedEvent() { InitAnalyticIfNeeded().SendRewardedAdDisplayedEvent(); }
    static void LogRewardedAdCompleteEvent() { InitAnalyticIfNeeded().SendRewardedAdCompleteEvent(); }
    static void LogLevelAchievedEvent(int level, int score) {
        InitAnalyticIfNeeded().SendLevelAchievedEvent(level, score);
    }
    static void LogAchievementUnlockedEvent(int contentID, int level) {
        InitAnalyticIfNeeded().SendAchievementUnlockedEvent(contentID, level);
    }
    static void LogBonusClaimedEvent(const std::string& bonusType) {
        InitAnalyticIfNeeded().SendBonusClaimedEvent(bonusType);
    }
    // These two are defined in the source file because they need OrbisServices, which this header
    // therefore does not have to include.
    static void LogAdShowMinorCustomEvent(const std::string& adType, const std::string& where);
    static void LogAdShowCustomEvent(const std::string& adType, int level, LevelDifficulty difficulty,
                                     const std::string& where);
    static void LogAdOpenCustomEvent(const std::string& adType) {
        InitAnalyticIfNeeded().SendAdOpenCustomEvent(adType);
    }
    static void LogAdCompleteCustomEvent(const std::string& adType) {
        InitAnalyticIfNeeded().SendAdCompleteCustomEvent(adType);
    }
    static void LogLevelPassCustomEvent(int level, LevelDifficulty difficulty) {
        InitAnalyticIfNeeded().SendLevelPassCustomEvent(level, difficulty);
    }
    static void LogLevelFailCustomEvent(int level, LevelDifficulty difficulty) {
        InitAnalyticIfNeeded().SendLevelFailCustomEvent(level, difficulty);
    }

private:
    // New operations should go through this accessor and not through _analytic, which is null
    // until the first event.
    static ILogAnalytic& InitAnalyticIfNeeded();
    // Owned here for the whole run and destroyed with the other statics at program exit.
    static std::unique_ptr<ILogAnalytic> _analytic;
};

}  // namespace Orbis
