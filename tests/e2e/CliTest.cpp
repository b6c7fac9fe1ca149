/*
 * Runs the binary with one command line at a time and checks its exit code and what it prints. In
 * these cases 0 is success, 2 a command line that is refused and 1 a run that fails on a press it
 * was given. Each test has its own data folder, so no stored state passes between them.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "RunTansy.h"

namespace {

using test::RunTansy;
using TempDir = test::TempDataDir;

struct CliCase {
    const char* name;
    const char* args;
    int code;
    // Looked for anywhere in standard output and error together, so a case does not say which
    // stream carries it.
    const char* outputPart;
};

class CliTable : public ::testing::TestWithParam<CliCase> {};

TEST_P(CliTable, ExitCodeAndMessage) {
    TempDir d;
    // The folder goes last, so a case's own arguments are read first.
    const test::TansyRun r = RunTansy(std::string(GetParam().args) + " --data-dir " + d.quoted());
    EXPECT_EQ(r.code, GetParam().code) << r.out;
    EXPECT_NE(r.out.find(GetParam().outputPart), std::string::npos) << r.out;
}

// The names become test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cli, CliTable,
    ::testing::Values(CliCase{"HeadlessRunsTheFirstScene", "--headless --frames 5", 0, "[info] Loaded scene 'Boot'"},
                      CliCase{"ChosenScene", "--headless --frames 2 --scene Home --dt 0.1", 0, "Loaded scene 'Home'"},
                      CliCase{"UnknownScene", "--headless --frames 2 --scene Nowhere", 2, "unknown scene 'Nowhere'"},
                      CliCase{"HeadlessNeedsFrames", "--headless", 2, "--headless needs --frames N"},
                      CliCase{"BadDt", "--headless --frames 3 --dt 0", 2, "--dt needs"},
                      CliCase{"UnknownOption", "--loud", 2, "unknown option '--loud'"},
                      CliCase{"Help", "--help", 0, "tansy prefs list|get KEY"}),
    [](const ::testing::TestParamInfo<CliCase>& i) { return std::string(i.param.name); });

TEST(Cli, PrefsWrittenByOneRunAreReadByTheNext) {
    TempDir d;
    // The value has a space, so the shell quotes must keep it one argument.
    EXPECT_EQ(RunTansy("prefs set Greeting 'hello there' --data-dir " + d.quoted()).code, 0);
    const test::TansyRun r = RunTansy("prefs get Greeting --data-dir " + d.quoted());
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "hello there\n");
}

}  // namespace

namespace {

TEST(Cli, PressScheduleErrorsStopTheRun) {
    TempDir d;
    test::TansyRun r = RunTansy("--headless --frames 5 --press Start@ --data-dir " + d.quoted());
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find("--press"), std::string::npos) << r.out;
    // 60 frames of 0.05 s make 3 s, long enough for the press at 1 to come due and miss its
    // button.
    r = RunTansy("--headless --frames 60 --dt 0.05 --press NoSuchButton@1 --data-dir " + d.quoted());
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("NoSuchButton"), std::string::npos) << r.out;
}

}  // namespace
