#pragma once
// The engine's log: info, warning, error and debug lines, delivered to every sink.
// Tests attach a LogCapture and read the lines back one by one.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Debug, Info, Warning, Error };

const char* LogLevelName(LogLevel level);

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Write(LogLevel level, std::string_view text);
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    template <typename... A>
    static void Infof(fmt::format_string<A...> f, A&&... a) {
        if (Dropped(LogLevel::Info)) return;
        Info(fmt::format(f, std::forward<A>(a)...));
    }
    template <typename... A>
    static void Errorf(fmt::format_string<A...> f, A&&... a) {
        if (Dropped(LogLevel::Error)) return;
        Error(fmt::format(f, std::forward<A>(a)...));
    }
    template <typename... A>
    static void Debugf(fmt::format_string<A...> f, A&&... a) {
        if (Dropped(LogLevel::Debug)) return;
        Debug(fmt::format(f, std::forward<A>(a)...));
    }
    template <typename... A>
    static void Warningf(fmt::format_string<A...> f, A&&... a) {
        if (Dropped(LogLevel::Warning)) return;
        Warning(fmt::format(f, std::forward<A>(a)...));
    }

    // Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Lines below this level reach no sink (Debug is off unless asked for).
    static void SetMinLevel(LogLevel level);
    static LogLevel MinLevel();
    // No sink would see a line of this level: the formatted variants skip formatting it.
    static bool Dropped(LogLevel level);
};

// Collects every line written while it lives (all levels, Debug included).
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    std::vector<std::string> Texts() const;
    bool Contains(std::string_view text) const;      // some line equals text
    bool ContainsPart(std::string_view part) const;  // some line contains part
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    int sink_ = 0;
    LogLevel previousMin_;
};

}  // namespace eng
