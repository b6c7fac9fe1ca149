#pragma once
// The analytics vocabulary as one table: for each event, the back-end operation that sends it,
// the event name and parameter keys the outside service expects (a wire format), and the line
// the test back end logs. Back ends read the table; nothing else lists the events.
#include <string>
#include <vector>

#include "game/services/LevelDifficulty.h"

namespace Orbis {

enum class AnalyticsEventId {
    Login,
    CompleteSignUp,
    CompleteTutorial,
    InterstitialAdCall,
    InterstitialAdApiCalled,
    InterstitialAdDisplayed,
    RewardedAdCall,
    RewardedAdApiCalled,
    RewardedAdDisplayed,
    RewardedAdComplete,
    LevelAchieved,
    AchievementUnlocked,
    BonusClaimed,
    AdShowMinorCustom,
    AdShowCustom,
    AdOpenCustom,
    AdCompleteCustom,
    LevelPassCustom,
    LevelFailCustom,
};

struct AnalyticsEventSpec {
    const char* operation;  // the back-end operation, as the test back end names it
    // The service's event name; {0}, {1}... stand for the arguments. custom: it also takes
    // the game's event prefix.
    const char* name;
    bool custom;
    std::vector<std::string> keys;  // the parameter key of each argument, in order
    bool withVersion;               // app_version follows the arguments
    const char* dummyText;          // the test back end's line after the operation; {n} as above

    static const AnalyticsEventSpec& Of(AnalyticsEventId id);
};

// Arguments as the events carry them.
std::string EventText(int value);
std::string EventText(bool value);  // "True" or "False"
inline std::string EventText(LevelDifficulty d) { return DifficultyText(d); }

// The pattern with {0}, {1}... replaced by the arguments.
std::string FillEventPattern(const char* pattern, const std::vector<std::string>& args);

}  // namespace Orbis
