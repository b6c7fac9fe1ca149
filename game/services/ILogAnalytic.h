#pragma once
// The analytics back-end contract: one call per event of the kit's vocabulary.
#include <string>

#include "game/services/LevelDifficulty.h"

namespace Orbis {

class ILogAnalytic {
public:
    virtual ~ILogAnalytic() = default;
    virtual void SendLoginEvent() = 0;
    virtual void SendCompleteSignUpEvent(const std::string& methodSignUp) = 0;
    virtual void SendCompleteTutorialEvent(int tutorialID, bool success) = 0;
    virtual void SendInterstitialAdCallEvent() = 0;
    virtual void SendInterstitialAdApiCalledEvent() = 0;
    virtual void SendInterstitialAdDisplayedEvent() = 0;
    virtual void SendRewardedAdCallEvent() = 0;
    virtual void SendRewardedAdApiCalledEvent() = 0;
    virtual void SendRewardedAdDisplayedEvent() = 0;
    virtual void SendRewardedAdCompleteEvent() = 0;
    virtual void SendLevelAchievedEvent(int level, int score) = 0;
    virtual void SendAchievementUnlockedEvent(int contentID, int level) = 0;
    virtual void SendBonusClaimedEvent(const std::string& bonusType) = 0;
    virtual void SendAdShowMinorCustomEvent(const std::string& adType, const std::string& where) = 0;
    virtual void SendAdShowCustomEvent(const std::string& adType, int level, LevelDifficulty difficulty,
                                       const std::string& where) = 0;
    virtual void SendAdOpenCustomEvent(const std::string& adType) = 0;
    virtual void SendAdCompleteCustomEvent(const std::string& adType) = 0;
    virtual void SendLevelPassCustomEvent(int level, LevelDifficulty difficulty) = 0;
    virtual void SendLevelFailCustomEvent(int level, LevelDifficulty difficulty) = 0;
};

}  // namespace Orbis
