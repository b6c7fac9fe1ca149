#include "game/services/DummyAnalytic.h"

#include "engine/core/Log.h"

namespace Orbis {

using eng::Log;

void DummyAnalytic::SendLoginEvent() { Log::Info("[Dummy] SendLoginEvent"); }
void DummyAnalytic::SendCompleteSignUpEvent(const std::string& methodSignUp) {
    Log::Info("[Dummy] SendCompleteSignUpEvent - SignUpMethod: " + methodSignUp);
}
void DummyAnalytic::SendCompleteTutorialEvent(int tutorialID, bool success) {
    Log::Infof("[Dummy] SendCompleteTutorialEvent - TutorialID: {}, Success: {}", tutorialID,
               success ? "True" : "False");
}
void DummyAnalytic::SendInterstitialAdCallEvent() { Log::Info("[Dummy] SendInterstitialAdCallEvent"); }
void DummyAnalytic::SendInterstitialAdApiCalledEvent() { Log::Info("[Dummy] SendInterstitialAdApiCalledEvent"); }
void DummyAnalytic::SendInterstitialAdDisplayedEvent() { Log::Info("[Dummy] SendInterstitialAdDisplayedEvent"); }
void DummyAnalytic::SendRewardedAdCallEvent() { Log::Info("[Dummy] SendRewardedAdCallEvent"); }
void DummyAnalytic::SendRewardedAdApiCalledEvent() { Log::Info("[Dummy] SendRewardedAdApiCalledEvent"); }
void DummyAnalytic::SendRewardedAdDisplayedEvent() { Log::Info("[Dummy] SendRewardedAdDisplayedEvent"); }
void DummyAnalytic::SendRewardedAdCompleteEvent() { Log::Info("[Dummy] SendRewardedAdCompleteEvent"); }
void DummyAnalytic::SendLevelAchievedEvent(int level, int score) {
    Log::Infof("[Dummy] SendLevelAchievedEvent - Level: {}, Score: {}", level, score);
}
void DummyAnalytic::SendAchievementUnlockedEvent(int contentID, int level) {
    Log::Infof("[Dummy] SendAchievementUnlockedEvent - ContentID: {}, Level: {}", contentID, level);
}
void DummyAnalytic::SendBonusClaimedEvent(const std::string& bonusType) {
    Log::Info("[Dummy] SendBonusClaimedEvent - BonusType: " + bonusType);
}
void DummyAnalytic::SendAdShowMinorCustomEvent(const std::string& adType, const std::string& where) {
    Log::Info("[Dummy] SendAdShowMinorCustomEvent - AdType: " + adType + ",  Where: " + where);
}
void DummyAnalytic::SendAdShowCustomEvent(const std::string& adType, int level, LevelDifficulty difficulty,
                                          const std::string& where) {
    Log::Infof("[Dummy] SendAdShowCustomEvent - AdType: {}, Level: {}, Difficulty: {}, Where: {}", adType, level,
               DifficultyText(difficulty), where);
}
void DummyAnalytic::SendAdOpenCustomEvent(const std::string& adType) {
    Log::Info("[Dummy] SendAdOpenCustomEvent - AdType: " + adType);
}
void DummyAnalytic::SendAdCompleteCustomEvent(const std::string& adType) {
    Log::Info("[Dummy] SendAdCompleteCustomEvent - AdType: " + adType);
}
void DummyAnalytic::SendLevelPassCustomEvent(int level, LevelDifficulty difficulty) {
    Log::Infof("[Dummy] SendLevelPassCustomEvent - Level {}, Difficulty: {}", level, DifficultyText(difficulty));
}
void DummyAnalytic::SendLevelFailCustomEvent(int level, LevelDifficulty difficulty) {
    Log::Infof("[Dummy] SendLevelFailCustomEvent - Level {}, Difficulty: {}", level, DifficultyText(difficulty));
}

}  // namespace Orbis
