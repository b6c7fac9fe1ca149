/*
 * Turns an analytics event into one log line: the operation's name, then the event's filled-in
 * text when there are arguments.
 */
#include "game/services/DummyAnalytic.h"

#include "engine/core/Log.h"

namespace Orbis {

void DummyAnalytic::Send(AnalyticsEventId id, const std::vector<std::string>& args) {
    const AnalyticsEventSpec& e = AnalyticsEventSpec::Of(id);
    std::string line = std::string("[Dummy] ") + e.operation;
    if (!args.empty()) line += " - " + FillEventPattern(e.dummyText, args);
    eng::Log::Info(line);
}

}  // namespace Orbis
