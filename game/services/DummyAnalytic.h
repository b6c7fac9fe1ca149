#pragma once
// A test back end: one log line per call, nothing sent.
#include "game/services/ILogAnalytic.h"

namespace Orbis {

class DummyAnalytic : public ILogAnalytic {
public:
    void SendLoginEvent() override;
    void SendCompleteSignUpEvent(const std::string& methodSignUp) override;
    void SendCompleteTutorialEvent(int tutorialID, bool success) override;
    void SendInterstitialAdCallEvent() override;
    void SendInterstitialAdApiCalledEvent() override;
    void SendInterstitialAdDisplayedEvent() override;
    void SendRewardedAdCallEvent() override;
    void SendRewardedAdApiCalledEvent() override;
    void SendRewardedAdDisplayedEvent() override;
    void SendRewardedAdCompleteEvent() override;
    void SendLevelAchievedEvent(int level, int score) override;
    void SendAchievementUnlockedEvent(int contentID, int level) override;
    void SendBonusClaimedEvent(const std::string& bonusType) override;
    void SendAdShowMinorCustomEvent(const std::string& adType, const std::string& where) override;
    void SendAdShowCustomEvent(const std::string& adType, int level, LevelDifficulty difficulty,
                               const std::string& where) override;
    void SendAdOpenCustomEvent(const std::string& adType) override;
    void SendAdCompleteCustomEvent(const std::string& adType) override;
    void SendLevelPassCustomEvent(int level, LevelDifficulty difficulty) override;
    void SendLevelFailCustomEvent(int level, LevelDifficulty difficulty) override;
};

}  // namespace Orbis
