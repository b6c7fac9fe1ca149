#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Errors show in the output of a failing test; info lines are captured where a test checks them.
    eng::Log::SetMinLevel(eng::LogLevel::Warning);
    eng::Log::AddSink([](eng::LogLevel level, const std::string& text) {
        if (level >= eng::LogLevel::Warning) std::fprintf(stderr, "[%s] %s\n", eng::LogLevelName(level), text.c_str());
    });
    return RUN_ALL_TESTS();
}
