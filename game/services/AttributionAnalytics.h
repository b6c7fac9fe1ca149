#pragma once
// Our stand-in for the attribution analytics service: each event becomes one JSON line
//     {"event": NAME, "params": {KEY: VALUE, ...}, "time": "2026-01-31T19:45:00.123Z"}
// appended to analytics.jsonl in the data folder (where the saved-data store lives), written
// and flushed before the call returns. With the store in memory (tests, tools) no file is
// written; listeners of Sent() see every event either way.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"

namespace Orbis {

struct AnalyticsEvent {
    using Params = std::vector<std::pair<std::string, std::string>>;
    std::string name;
    bool hasParams = false;  // events of the funnel carry no map at all
    Params params;           // in the order they were given
    std::string time;        // ISO-8601, UTC
    // The line written to the file (no line break).
    std::string ToJsonLine() const;
};

class AttributionAnalytics {
public:
    static void SendEvent(const std::string& name);
    static void SendEvent(const std::string& name, const AnalyticsEvent::Params& params);

    static eng::Event<const AnalyticsEvent&>& Sent();
    // <data folder>/analytics.jsonl, or "" while the store is in memory.
    static std::string LogPath();

private:
    static void Deliver(AnalyticsEvent e);
};

}  // namespace Orbis
