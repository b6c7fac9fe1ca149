/*
 * Holds the one shared analytics back end and makes it, an AppsFlyerLogAnalytic, when the first
 * event is logged, so nothing is built before then.
 */
#include "game/services/LogAnalytic.h"

#include "game/services/AppsFlyerLogAnalytic.h"
#include "game/services/OrbisServices.h"

namespace Orbis {

std::unique_ptr<ILogAnalytic> LogAnalytic::_analytic;

// Another back end, such as DummyAnalytic, would be chosen here alone. The reference stays valid
// between calls because the pointer is not reset once set.
ILogAnalytic& LogAnalytic::InitAnalyticIfNeeded() {
    if (!_analytic) _analytic = std::make_unique<AppsFlyerLogAnalytic>();
    return *_analytic;
}

// Only the two ad-show events normalise their placement; every other argument passes as given.
void LogAnalytic::LogAdShowMinorCustomEvent(const std::string& adType, const std::string& where) {
    InitAnalyticIfNeeded().SendAdShowMinorCustomEvent(adType, OrbisServices::ValidateEventName(where));
}
void LogAnalytic::LogAdShowCustomEvent(const std::string& adType, int level, LevelDifficulty difficulty,
                                       const std::string& where) {
    InitAnalyticIfNeeded().SendAdShowCustomEvent(adType, level, difficulty, OrbisServices::ValidateEventName(where));
}

}  // namespace Orbis
