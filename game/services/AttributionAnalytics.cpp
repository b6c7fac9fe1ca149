/*
 * Stamps an event with the current UTC time, appends it to the log file as one JSON line, then
 * hands it to the listeners. Both SendEvent overloads only fill in the event; Deliver does the
 * rest.
 */
#include "game/services/AttributionAnalytics.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "game/services/OrbisServices.h"

namespace Orbis {
namespace {

std::string NowIso8601() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    // strftime stops at whole seconds, so the milliseconds are worked out separately and padded to
    // three digits: 7 ms becomes ".007".
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    return fmt::format("{}.{:03d}Z", buf, static_cast<int>(ms));
}

}  // namespace

std::string AnalyticsEvent::ToJsonLine() const {
    eng::Json j = eng::Json::object();
    j["event"] = name;
    eng::Json p = eng::Json::object();
    for (const auto& [k, v] : params) p[k] = v;
    j["params"] = std::move(p);
    j["time"] = time;
    // An indent of -1 keeps the object on one line, as the file format needs. The replace handler
    // substitutes invalid UTF-8, where the default one would throw.
    return j.dump(-1, ' ', false, eng::Json::error_handler_t::replace);
}

eng::Event<const AnalyticsEvent&>& AttributionAnalytics::Sent() {
    static eng::Event<const AnalyticsEvent&> sent;
    return sent;
}

std::string AttributionAnalytics::LogPath() {
    const std::string dir = OrbisServices::DataFolder();
    return dir.empty() ? "" : (std::filesystem::path(dir) / "analytics.jsonl").string();
}

void AttributionAnalytics::SendEvent(const std::string& name) {
    AnalyticsEvent e;
    e.name = name;
    Deliver(std::move(e));
}

void AttributionAnalytics::SendEvent(const std::string& name, const AnalyticsEvent::Params& params) {
    AnalyticsEvent e;
    e.name = name;
    e.hasParams = true;
    e.params = params;
    Deliver(std::move(e));
}

void AttributionAnalytics::Deliver(AnalyticsEvent e) {
    e.time = NowIso8601();
    const std::string path = LogPath();
    if (!path.empty()) {
        const std::string line = e.ToJsonLine() + "\n";
        std::FILE* f = std::fopen(path.c_str(), "ab");
        const bool ok = f && std::fwrite(line.data(), 1, line.size(), f) == line.size();
        // Buffered data may reach the disk only at fclose, so its result is checked too, and the
        // file is closed even after a short write.
        const bool closed = f && std::fclose(f) == 0;
        if (!ok || !closed) eng::Log::Errorf("[Analytics] Could not append the event '{}' to {}", e.name, path);
    }
    Sent().Invoke(e);
}

}  // namespace Orbis
