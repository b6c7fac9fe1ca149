#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>

namespace eng {
namespace {

struct LogState {
    // Lines may come from a worker thread (a clip made in the background); sinks are called one
    // line at a time. Recursive: a sink may log or remove itself.
    std::recursive_mutex mutex;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    LogLevel minLevel = LogLevel::Info;
    // minLevel, read without the lock by Dropped: a line that races a level change may be
    // formatted for nothing or dropped as it would have been a moment earlier.
    std::atomic<int> minLevelSeen{static_cast<int>(LogLevel::Info)};
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    const std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (level < s.minLevel) return;
    const std::string line(text);
    // A sink may remove itself while we deliver; iterate over a copy.
    const auto sinks = s.sinks;
    for (const auto& [id, sink] : sinks) sink(level, line);
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    const std::lock_guard<std::recursive_mutex> lock(s.mutex);
    const int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    const std::lock_guard<std::recursive_mutex> lock(State().mutex);
    auto& sinks = State().sinks;
    sinks.erase(std::remove_if(sinks.begin(), sinks.end(), [id](const auto& p) { return p.first == id; }), sinks.end());
}

void Log::SetMinLevel(LogLevel level) {
    const std::lock_guard<std::recursive_mutex> lock(State().mutex);
    State().minLevel = level;
    State().minLevelSeen.store(static_cast<int>(level), std::memory_order_relaxed);
}
bool Log::Dropped(LogLevel level) {
    return static_cast<int>(level) < State().minLevelSeen.load(std::memory_order_relaxed);
}
LogLevel Log::MinLevel() {
    const std::lock_guard<std::recursive_mutex> lock(State().mutex);
    return State().minLevel;
}

LogCapture::LogCapture() : previousMin_(Log::MinLevel()) {
    Log::SetMinLevel(LogLevel::Debug);
    sink_ = Log::AddSink([this](LogLevel level, const std::string& text) { lines_.push_back({level, text}); });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(sink_);
    Log::SetMinLevel(previousMin_);
}

std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (const auto& l : lines_) out.push_back(l.text);
    return out;
}

bool LogCapture::Contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; });
}

bool LogCapture::ContainsPart(std::string_view part) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& l) { return l.text.find(part) != std::string::npos; });
}

}  // namespace eng
