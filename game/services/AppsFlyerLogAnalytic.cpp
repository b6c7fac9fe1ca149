#include "game/services/AppsFlyerLogAnalytic.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/services/AttributionAnalytics.h"
#include "game/services/OrbisServices.h"

namespace Orbis {
namespace {

// The running application's version; the build's own outside a run (tools).
std::string AppVersion() { return eng::Engine::TryGet() ? eng::Application::version() : std::string(TANSY_VERSION); }

}  // namespace

void AppsFlyerLogAnalytic::Send(AnalyticsEventId id, const std::vector<std::string>& args) {
    const AnalyticsEventSpec& e = AnalyticsEventSpec::Of(id);
    std::string name = FillEventPattern(e.name, args);
    if (e.custom) name = OrbisServices::EVENT_PREFIX + name;
    // The funnel events carry no parameter map at all, not an empty one.
    if (e.keys.empty()) {
        AttributionAnalytics::SendEvent(name);
        return;
    }
    AnalyticsEvent::Params params;
    for (size_t i = 0; i < e.keys.size() && i < args.size(); ++i) params.emplace_back(e.keys[i], args[i]);
    if (e.withVersion) params.emplace_back("app_version", AppVersion());
    AttributionAnalytics::SendEvent(name, params);
}

}  // namespace Orbis
