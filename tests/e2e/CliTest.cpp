#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct Result {
    int code = -1;
    std::string out;
};

Result RunTansy(const std::string& args) {
    Result r;
    const std::string cmd = std::string(TANSY_BINARY) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

struct TempDir {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tansy-cli-" + std::to_string(::getpid()) + "-" + std::to_string(rand()));
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string str() const { return "'" + path.string() + "'"; }
};

struct CliCase {
    const char* name;
    const char* args;
    int code;
    const char* outputPart;
};

class CliTable : public ::testing::TestWithParam<CliCase> {};

TEST_P(CliTable, ExitCodeAndMessage) {
    TempDir d;
    const Result r = RunTansy(std::string(GetParam().args) + " --data-dir " + d.str());
    EXPECT_EQ(r.code, GetParam().code) << r.out;
    EXPECT_NE(r.out.find(GetParam().outputPart), std::string::npos) << r.out;
}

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
    EXPECT_EQ(RunTansy("prefs set Greeting 'hello there' --data-dir " + d.str()).code, 0);
    const Result r = RunTansy("prefs get Greeting --data-dir " + d.str());
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "hello there\n");
}

}  // namespace

namespace {

TEST(Cli, PressScheduleErrorsStopTheRun) {
    TempDir d;
    Result r = RunTansy("--headless --frames 5 --press Start@ --data-dir " + d.str());
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find("--press"), std::string::npos) << r.out;
    r = RunTansy("--headless --frames 60 --dt 0.05 --press NoSuchButton@1 --data-dir " + d.str());
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("NoSuchButton"), std::string::npos) << r.out;
}

}  // namespace
