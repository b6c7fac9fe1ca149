// The real binary from an empty data folder: boot, home, and the saved records it leaves.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "RunTansy.h"
#include "app/Boot.h"
#include "engine/store/Prefs.h"

namespace {

using test::RunTansy;

// Only a path under the temp directory, tagged "boot"; the constructor creates no folder, so
// whatever opens the store has to.
struct DataDir : test::TempDataDir {
    DataDir() : test::TempDataDir("boot") {}
};

// Compared byte for byte, so key order and spacing count. Only stage 0 starts unlocked, and the
// text equals test::SaveAtQuest(0).
const std::string kFreshPlayer =
    R"({"currentChapter":0,"currentQuest":0,"isRatedGame":false,"playTimes":0,"stageData":[)"
    R"({"stage":0,"isUnlock":true,"isCleared":false},{"stage":1,"isUnlock":false,"isCleared":false},)"
    R"({"stage":2,"isUnlock":false,"isCleared":false},{"stage":3,"isUnlock":false,"isCleared":false}],)"
    R"("itemCollected":[]})";

TEST(Boot, FreshStartReachesHomeAndSavesTheDefaultRecords) {
    DataDir d;
    const test::TansyRun run = RunTansy("--headless --frames 120 " + d.arg());
    ASSERT_EQ(run.code, 0) << run.out;
    const size_t boot = run.out.find("Loaded scene 'Boot'");
    const size_t home = run.out.find("Loaded scene 'Home'");
    // Both must be found before their order is compared: npos is the largest size_t, so a missing
    // Home would otherwise pass as coming after Boot.
    ASSERT_NE(boot, std::string::npos) << run.out;
    ASSERT_NE(home, std::string::npos) << run.out;
    EXPECT_LT(boot, home);
    EXPECT_EQ(run.out.find("[error]"), std::string::npos) << run.out;

    // A second process reads the record, so it must have outlived the first run. The newline is
    // added by the command.
    EXPECT_EQ(RunTansy("prefs get PlayerData " + d.arg()).out, kFreshPlayer + "\n");
    EXPECT_EQ(
        RunTansy("prefs get PlayerSetting " + d.arg()).out,
        R"({"isBGMusicAllowed":true,"isSFXAllowed":true,"isVibrateAllowed":true,"isReview":false,"isCaptionAllowed":true,)"
        R"("isInvertY":false,"isControlsHelpShown":false,"touchLookSensitivity":1.0,"mouseLookSensitivity":1.0,)"
        R"("musicVolume":1.0,"effectsVolume":1.0,"frameRate":60.0,"buttonSize":1.0})"
        "\n");
}

TEST(Boot, MalformedPlayerRecordIsReportedReplacedAndPlayGoesOn) {
    DataDir d;
    // The JSON breaks off after a comma; exit code 0 shows that `prefs set` stores text without
    // parsing it.
    ASSERT_EQ(RunTansy("prefs set PlayerData '{\"currentChapter\":2,' " + d.arg()).code, 0);
    ASSERT_EQ(RunTansy("prefs set PlayerSetting '{\"isBGMusicAllowed\":false}' " + d.arg()).code, 0);
    const test::TansyRun run = RunTansy("--headless --frames 120 " + d.arg());
    ASSERT_EQ(run.code, 0) << run.out;
    const size_t first = run.out.find("Error On Load PlayerPrefs...\n");
    ASSERT_NE(first, std::string::npos) << run.out;
    // Searching from the first message on also checks the order of the two.
    const size_t second = run.out.find("Error : ", first);
    ASSERT_NE(second, std::string::npos) << run.out;
    // Cut at the line's end, so a "parse error" printed further down cannot satisfy this.
    EXPECT_NE(run.out.substr(second, run.out.find('\n', second) - second).find("parse error"), std::string::npos)
        << "the reader's own message follows";
    EXPECT_NE(run.out.find("Loaded scene 'Home'"), std::string::npos) << run.out;
    EXPECT_EQ(RunTansy("prefs get PlayerData " + d.arg()).out, kFreshPlayer + "\n");
    // The record holds one field of many, so saving it again would show up as added fields.
    EXPECT_EQ(RunTansy("prefs get PlayerSetting " + d.arg()).out, "{\"isBGMusicAllowed\":false}\n")
        << "the other record is only read";
}

// A booted game writes its store through when paused, before a phone may kill it.
TEST(Boot, PausingTheGameWritesTheStoreThroughToItsFile) {
    DataDir d;
    app::Options options;
    options.headless = true;
    options.dataDir = d.path.string();
    {
        // Booted inside the test process, so the file can be measured while the store is still
        // open. The inner scope destroys the game before DataDir removes the folder.
        app::Boot boot(options);
        eng::Prefs::SetInt("flushed", 7);
        const auto wal = d.path / "prefs.db-wal";
        // Proves the write is still waiting in the write-ahead log; with an empty log the check
        // after the pause would prove nothing.
        ASSERT_GT(std::filesystem::file_size(wal), 0u);
        boot.engine().SetApplicationPaused(true);
        EXPECT_EQ(std::filesystem::file_size(wal), 0u);
    }
}

}  // namespace
