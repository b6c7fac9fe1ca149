/*
 * Funnels the named analytics operations into one virtual call, so a back end has a single method
 * to write. The named operations are non-virtual and keep no state: each picks an event id,
 * converts numbers, flags and difficulties with EventText, and passes strings on unchanged.
 * Arguments are matched to the event's keys by position alone, so the order inside the braces must
 * follow the key order in the vocabulary.
 */
#pragma once
// The analytics back-end contract. A back end implements Send, which takes any event of the
// vocabulary (AnalyticsEvents.h) with its arguments as text; the named operations are the
// vocabulary's calls, each turning its arguments into text for its event.
#include <string>
#include <vector>

#include "game/services/AnalyticsEvents.h"
#include "game/services/LevelDifficulty.h"

namespace Orbis {

class ILogAnalytic {
public:
    // Virtual because LogAnalytic owns its back end through a unique_ptr to this base and destroys
    // it that way.
    virtual ~ILogAnalytic() = default;
    // args: one per key of the event, in order.
    virtual void Send(AnalyticsEventId id, const std::vector<std::string>& args) = 0;

    using Id = AnalyticsEventId;
    // An event without keys sends an empty list; DummyAnalytic then logs the operation name alone.
    void SendLoginEvent() { Send(Id::Login, {}); }
    void SendCompleteSignUpEvent(const std::string& methodSignUp) { Send(Id::CompleteSignUp, {methodSignUp}); }
    void SendCompleteTutorialEvent(int tutorialID, bool success) {
        Send(Id::CompleteTutorial, {EventText(tutorialID), EventText(success)});
    }
    void SendInterstitialAdCallEvent() { Send(Id::InterstitialAdCall, {}); }
    void SendInterstitialAdApiCalledEvent() { Send(Id::InterstitialAdApiCalled, {}); }
    void SendInterstitialAdDisplayedEvent() { Send(Id::InterstitialAdDisplayed, {}); }
    void SendRewardedAdCallEvent() { Send(Id::RewardedAdCall, {}); }
    void SendRewardedAdApiCalledEvent() { Send(Id::RewardedAdApiCalled, {}); }
    void SendRewardedAdDisplayedEvent() { Send(Id::RewardedAdDisplayed, {}); }
    void SendRewardedAdCompleteEvent() { Send(Id::RewardedAdComplete, {}); }
    // Level goes first here but second in the achievement event below. Both arguments are ints, so
    // the compiler would not notice a swap.
    void SendLevelAchievedEvent(int level, int score) { Send(Id::LevelAchieved, {EventText(level), EventText(score)}); }
    void SendAchievementUnlockedEvent(int contentID, int level) {
        Send(Id::AchievementUnlocked, {EventText(contentID), EventText(level)});
    }
    void SendBonusClaimedEvent(const std::string& bonusType) { Send(Id::BonusClaimed, {bonusType}); }
    void SendAdShowMinorCustomEvent(const std::string& adType, const std::string& where) {
        Send(Id::AdShowMinorCustom, {adType, where});
    }
    // The placement is sent exactly as given; LogAnalytic normalises it before calling, so a
    // direct caller must do that itself.
    void SendAdShowCustomEvent(const std::string& adType, int level, LevelDifficulty difficulty,
                               const std::string& where) {
        Send(Id::AdShowCustom, {adType, EventText(level), EventText(difficulty), where});
    }
    void SendAdOpenCustomEvent(const std::string& adType) { Send(Id::AdOpenCustom, {adType}); }
    void SendAdCompleteCustomEvent(const std::string& adType) { Send(Id::AdCompleteCustom, {adType}); }
    void SendLevelPassCustomEvent(int level, LevelDifficulty difficulty) {
        Send(Id::LevelPassCustom, {EventText(level), EventText(difficulty)});
    }
    void SendLevelFailCustomEvent(int level, LevelDifficulty difficulty) {
        Send(Id::LevelFailCustom, {EventText(level), EventText(difficulty)});
    }
};

}  // namespace Orbis
