// The log's level: the formatted variants skip lines no sink would see, and must follow every
// change of the level, up and down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

TEST(Log, FormattedLinesFollowTheMinimumLevelAsItChanges) {
    std::vector<std::string> seen;
    const int sink = eng::Log::AddSink([&](eng::LogLevel, const std::string& line) { seen.push_back(line); });
    const eng::LogLevel before = eng::Log::MinLevel();
    struct Case {
        eng::LogLevel min;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {eng::LogLevel::Error, {"error 1"}},
        {eng::LogLevel::Debug, {"debug 2", "info 2", "warning 2", "error 2"}},
        {eng::LogLevel::Warning, {"warning 3", "error 3"}},
        {eng::LogLevel::Info, {"info 4", "warning 4", "error 4"}},
    };
    int round = 0;
    for (const Case& c : cases) {
        ++round;
        eng::Log::SetMinLevel(c.min);
        seen.clear();
        eng::Log::Debugf("debug {}", round);
        eng::Log::Infof("info {}", round);
        eng::Log::Warningf("warning {}", round);
        eng::Log::Errorf("error {}", round);
        EXPECT_EQ(seen, c.expected) << "round " << round;
    }
    eng::Log::SetMinLevel(before);
    eng::Log::RemoveSink(sink);
}

}  // namespace
