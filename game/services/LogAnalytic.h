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
    static void LogLoginEvent();
    static void LogCompleteSignUpEvent(const std::string& methodSignUp);
    static void LogCompleteTutorialEvent(int tutorialID, bool success);
    static void LogInterstitialAdCallEvent();
    static void LogInterstitialAdApiCalledEvent();
    static void LogInterstitialAdDisplayedEvent();
    static void LogRewardedAdCallEvent();
    static void LogRewardedAdApiCalledEvent();
    static void LogRewardedAdDisplayedEvent();
    static void LogRewardedAdCompleteEvent();
    static void LogLevelAchievedEvent(int level, int score);
    static void LogAchievementUnlockedEvent(int contentID, int level);
    static void LogBonusClaimedEvent(const std::string& bonusType);
    static void LogAdShowMinorCustomEvent(const std::string& adType, const std::string& where);
    static void LogAdShowCustomEvent(const std::string& adType, int level, LevelDifficulty difficulty,
                                     const std::string& where);
    static void LogAdOpenCustomEvent(const std::string& adType);
    static void LogAdCompleteCustomEvent(const std::string& adType);
    static void LogLevelPassCustomEvent(int level, LevelDifficulty difficulty);
    static void LogLevelFailCustomEvent(int level, LevelDifficulty difficulty);

private:
    static ILogAnalytic& InitAnalyticIfNeeded();
    static std::unique_ptr<ILogAnalytic> _analytic;
};

}  // namespace Orbis
