/*
 * Drives the prefs command in-process through app::RunPrefsCommand, with string streams in place
 * of the terminal, and checks exit code, output text and what is left on disk. The exit codes
 * asserted are 0 for success, 1 for a missing key, 2 for bad usage and 3 for a store that is
 * damaged, locked or not writable. Most tests work in a scratch folder passed as --data-dir and
 * then read prefs.db back through a separate PrefsStore or another command. The process-wide Prefs
 * store is shared state, so it has to be closed around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/PrefsCommand.h"
#include "engine/StoreFaultVfs.h"
#include "engine/StoreScratch.h"
#include "engine/store/FolderLock.h"
#include "engine/store/Prefs.h"
#include "engine/store/StoreFiles.h"

namespace {

using eng::Prefs;
using eng::PrefsStore;
using storetest::ScopedEnv;
using storetest::ScratchDir;
using Args = std::vector<std::string>;

struct Result {
    int code;
    std::string out;
    std::string err;
};

class PrefsCommandTest : public ::testing::Test {
protected:
    // A command given no --data-dir works on whatever store is open, so one left open by an
    // earlier test would change which file it touches.
    void SetUp() override { Prefs::Close(); }
    void TearDown() override { Prefs::Close(); }

    static Result RunRaw(const Args& args) {
        std::ostringstream out, err;
        const int code = app::RunPrefsCommand(args, out, err);
        return {code, out.str(), err.str()};
    }
    // The command with "--data-dir <scratch>" in front.
    Result Run(Args args) const {
        // args is a by-value copy, so inserting here leaves the caller's list alone. An empty list
        // becomes just the option and its folder, with no command after it.
        args.insert(args.begin(), {"--data-dir", dir.Str()});
        return RunRaw(args);
    }

    ScratchDir dir;
};

TEST_F(PrefsCommandTest, SetThenGetPrintsTheValueExactly) {
    EXPECT_EQ(Run({"set", "player.name", "  Ada Lovelace "}).code, 0);
    const Result got = Run({"get", "player.name"});
    EXPECT_EQ(got.code, 0);
    EXPECT_EQ(got.out, "  Ada Lovelace \n");
    EXPECT_EQ(got.err, "");

    // A value starting with a single dash must be taken as the number, not mistaken for an option.
    EXPECT_EQ(Run({"set-int", "volume", "-40"}).code, 0);
    EXPECT_EQ(Run({"get", "volume"}).out, "-40\n");

    // The command closed the store it opened, and the values are in the file.
    EXPECT_TRUE(Prefs::Current().InMemory());
    // Reading through a new store object shows the values came from the file and not from state
    // kept by the command.
    PrefsStore store(dir.File("prefs.db"));
    EXPECT_EQ(store.GetString("player.name"), "  Ada Lovelace ");
    EXPECT_EQ(store.GetInt("volume"), -40);
}

TEST_F(PrefsCommandTest, ListIsSortedTabSeparatedAndEscaped) {
    // Keys are written in the order b, a, c so that sorted output differs from insertion order.
    // The tab, the newline and the backslash all need escaping, or one entry could spill over into
    // extra fields or lines.
    ASSERT_EQ(Run({"set", "b.text", "two\twords\nand a line"}).code, 0);
    ASSERT_EQ(Run({"set-int", "a.count", "5"}).code, 0);
    ASSERT_EQ(Run({"set", "c.path", "C:\\saves"}).code, 0);
    const Result listed = Run({"list"});
    EXPECT_EQ(listed.code, 0);
    EXPECT_EQ(listed.out,
              "a.count\tint\t5\n"
              "b.text\tstring\ttwo\\twords\\nand a line\n"
              "c.path\tstring\tC:\\\\saves\n");
    // get still prints the raw value.
    EXPECT_EQ(Run({"get", "b.text"}).out, "two\twords\nand a line\n");
}

TEST_F(PrefsCommandTest, EmptyStoreListsNothing) {
    const Result listed = Run({"list"});
    EXPECT_EQ(listed.code, 0);
    EXPECT_EQ(listed.out, "");
}

TEST_F(PrefsCommandTest, MissingKeysExitOne) {
    const Result got = Run({"get", "nope"});
    EXPECT_EQ(got.code, 1);
    // Nothing goes to out, so a script can tell a missing key from a stored value by the output as
    // well as by the code.
    EXPECT_EQ(got.out, "");
    EXPECT_EQ(got.err, "no such key: nope\n");

    const Result deleted = Run({"delete", "nope"});
    EXPECT_EQ(deleted.code, 1);
    EXPECT_EQ(deleted.err, "no such key: nope\n");
}

TEST_F(PrefsCommandTest, DeleteRemovesTheKey) {
    ASSERT_EQ(Run({"set-int", "k", "1"}).code, 0);
    ASSERT_EQ(Run({"set", "other", "x"}).code, 0);
    EXPECT_EQ(Run({"delete", "k"}).code, 0);
    EXPECT_EQ(Run({"get", "k"}).code, 1);
    EXPECT_EQ(Run({"list"}).out, "other\tstring\tx\n");
}

TEST_F(PrefsCommandTest, SetIntRejectsWhatIsNotAnInt) {
    // The last two are one past each end of a 32-bit int: 2147483647 + 1 and -2147483648 - 1. The
    // space before 7 matters because the usual C parsers skip leading blanks, and 12x because they
    // stop quietly at the x.
    for (const char* bad : {"abc", "12x", "", "1.5", " 7", "0x10", "2147483648", "-2147483649"}) {
        const Result r = Run({"set-int", "n", bad});
        EXPECT_EQ(r.code, 2) << '"' << bad << '"';
        EXPECT_NE(r.err.find("set-int needs a whole number"), std::string::npos) << r.err;
    }
    EXPECT_EQ(Run({"get", "n"}).code, 1);  // nothing was written

    // The lowest int itself is accepted, so the range check must not be one too strict.
    ASSERT_EQ(Run({"set-int", "n", "-2147483648"}).code, 0);
    EXPECT_EQ(Run({"get", "n"}).out, "-2147483648\n");
}

TEST_F(PrefsCommandTest, BadUsageExitsTwoWithUsage) {
    // Each list goes through Run, which adds a valid folder, so the only thing wrong is the
    // command or its argument count.
    const std::vector<Args> cases = {
        {},
        {"frobnicate"},
        {"get"},
        {"get", "a", "b"},
        {"set", "k"},
        {"set", "k", "v", "extra"},
        {"set-int", "k"},
        {"delete"},
        {"list", "extra"},
    };
    for (const auto& args : cases) {
        const Result r = Run(args);
        EXPECT_EQ(r.code, 2) << ::testing::PrintToString(args);
        EXPECT_NE(r.err.find("usage:"), std::string::npos) << ::testing::PrintToString(args);
        EXPECT_EQ(r.out, "");
    }
    // RunRaw is needed here: the option is the last word and must have no folder after it.
    const Result noDir = RunRaw({"list", "--data-dir"});
    EXPECT_EQ(noDir.code, 2);
    EXPECT_NE(noDir.err.find("--data-dir needs a folder"), std::string::npos);

    // Usage errors do not create the store.
    EXPECT_FALSE(std::filesystem::exists(dir.File("prefs.db")));
}

TEST_F(PrefsCommandTest, HelpPrintsUsageToOut) {
    // Asked-for help is a success on out, whereas the usage text after a mistake goes to err with
    // code 2.
    const Result r = RunRaw({"help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("usage:"), std::string::npos);
}

TEST_F(PrefsCommandTest, DataDirMayComeAnywhereAndDoubleDashEndsOptions) {
    // The first --data-dir takes the next word as its folder. After the bare -- the second one is
    // plain text, leaving set, flag and the value "--data-dir".
    EXPECT_EQ(RunRaw({"set", "flag", "--data-dir", dir.Str(), "--", "--data-dir"}).code, 0);
    const Result got = RunRaw({"get", "flag", "--data-dir", dir.Str()});
    EXPECT_EQ(got.code, 0);
    EXPECT_EQ(got.out, "--data-dir\n");
}

TEST_F(PrefsCommandTest, WithoutDataDirUsesTheStoreTheCallerOpened) {
    // The test opens this store itself, so the command must neither replace it nor close it;
    // TearDown does the closing.
    Prefs::Open(dir.Str());
    EXPECT_EQ(RunRaw({"set", "k", "v"}).code, 0);
    EXPECT_FALSE(Prefs::Current().InMemory());  // still the caller's, still open
    EXPECT_EQ(Prefs::GetString("k"), "v");
}

TEST_F(PrefsCommandTest, WithoutDataDirOrOpenStoreUsesTheDefaultFolder) {
    // Pointing XDG_DATA_HOME at the scratch folder makes the default resolve to tansy-horror/
    // inside it and keeps the test away from the real user's preferences.
    ScopedEnv xdg("XDG_DATA_HOME", dir.Str());
    EXPECT_EQ(RunRaw({"set-int", "k", "3"}).code, 0);
    PrefsStore store(dir.File("tansy-horror/prefs.db"));
    EXPECT_EQ(store.GetInt("k"), 3);
}

TEST_F(PrefsCommandTest, UnopenableStoreExitsThreeAndSaysWhy) {
    // A plain file where the folder should be means no prefs.db can be created beneath it,
    // whatever rights the test runs with.
    const std::string blocker = dir.File("blocker");
    storetest::WriteBytes(blocker, "a file, not a folder");
    const Result r = RunRaw({"--data-dir", blocker, "set", "k", "v"});
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.err.find("the store " + blocker + "/prefs.db cannot be written"), std::string::npos) << r.err;
    EXPECT_EQ(storetest::ReadBytes(blocker), "a file, not a folder");
}

// A damaged store is reported, never moved: setting it aside is for the game to do and tell.
TEST_F(PrefsCommandTest, DamagedStoreIsReportedAndLeftWhereItIs) {
    for (const std::string& damage : {std::string(), std::string(5000, 'z')}) {
        for (const Args& args : {Args{"list"}, Args{"get", "k"}, Args{"set", "k", "v"}, Args{"delete", "k"}}) {
            // Rewritten on each pass, so every command meets the same damage whatever the one
            // before it did.
            storetest::WriteBytes(dir.File("prefs.db"), damage);
            const Result r = Run(args);
            const std::string what = ::testing::PrintToString(args) + " on " + std::to_string(damage.size()) + " bytes";
            EXPECT_EQ(r.code, 3) << what;
            EXPECT_NE(r.err.find("is damaged"), std::string::npos) << what << ": " << r.err;
            EXPECT_EQ(r.out, "") << what;
            // Compared as a boolean so that a failure does not print 5000 bytes.
            EXPECT_TRUE(storetest::ReadBytes(dir.File("prefs.db")) == damage) << what;
            for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
                EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << what;
        }
    }
}

TEST_F(PrefsCommandTest, FullDiskExitsThreeAndKeepsTheStore) {
    ASSERT_EQ(Run({"set", "k", "before"}).code, 0);
    storetest::StoreFaults full;
    full.diskFull = true;
    {
        // The fault covers only this block. The first set and the last get run outside it, so the
        // final read tests what the failed write left behind.
        storetest::ScopedFaultVfs disk(full);
        const Result r = Run({"set", "k", "after"});
        EXPECT_EQ(r.code, 3);
        EXPECT_NE(r.err.find("cannot be written (disk full"), std::string::npos) << r.err;
        // Shows the injected fault was really hit and the exit code did not come from some other
        // error.
        EXPECT_GT(disk.failures(), 0);
    }
    EXPECT_EQ(Run({"get", "k"}).out, "before\n");
}

TEST_F(PrefsCommandTest, StoreInUseIsReadButNotChanged) {
    ASSERT_EQ(Run({"set", "k", "before"}).code, 0);
    // Held until the test ends, so every command below finds the folder locked.
    eng::FolderLock otherCopy(dir.Str(), "prefs.lock");
    ASSERT_EQ(otherCopy.state(), eng::FolderLock::State::Held);

    const Result got = Run({"get", "k"});
    // The value is still printed, but the code is 3 and err explains why, so callers must not take
    // a nonzero code to mean that out is empty.
    EXPECT_EQ(got.code, 3);
    EXPECT_EQ(got.out, "before\n");
    EXPECT_NE(got.err.find("in use by another copy of the game"), std::string::npos) << got.err;
    const Result set = Run({"set", "k", "after"});
    EXPECT_EQ(set.code, 3);
    EXPECT_NE(set.err.find("in use"), std::string::npos) << set.err;
    // The lock is reported even though no such set-aside store exists.
    EXPECT_EQ(Run({"recover", "whatever"}).code, 3);
    PrefsStore store(dir.File("prefs.db"));
    EXPECT_EQ(store.GetString("k"), "before");
}

TEST_F(PrefsCommandTest, RecoverListsSetAsideStoresAndRestoresAHealthyOne) {
    EXPECT_EQ(Run({"recover"}).out, "no set-aside stores in " + dir.Str() + "\n");
    const std::string db = dir.File("prefs.db");
    // The healthy one is the oldest of three: restoring it must not prune it first.
    const std::string newest = db + ".corrupt-20250102-030405";
    const std::string damaged = db + ".corrupt-20230102-030405";
    const std::string healthy = db + ".corrupt-20220102-030405";
    {
        // The block closes this store before anything lists it or moves it.
        PrefsStore aside(healthy);
        aside.SetString("k", "from the set-aside store");
    }
    storetest::WriteBytes(damaged, "not a store at all");
    storetest::WriteBytes(newest, "");
    ASSERT_EQ(Run({"set", "k", "current"}).code, 0);

    // Entries come newest first by the time stamp in the name, each as path, tab and verdict.
    const Result listed = Run({"recover"});
    EXPECT_EQ(listed.code, 0);
    EXPECT_EQ(listed.out,
              newest + "\tdamaged: the file is empty\n" + damaged + "\tdamaged: not a database\n" + healthy + "\tok\n");

    // recover takes the bare file name here, not the full path that the listing prints. Refusing a
    // damaged store must leave the current one in place.
    const Result refused = Run({"recover", "prefs.db.corrupt-20230102-030405"});
    EXPECT_EQ(refused.code, 3);
    EXPECT_NE(refused.err.find("not a database"), std::string::npos) << refused.err;
    EXPECT_EQ(Run({"get", "k"}).out, "current\n");

    const Result restored = Run({"recover", "prefs.db.corrupt-20220102-030405"});
    EXPECT_EQ(restored.code, 0) << restored.err;
    EXPECT_EQ(Run({"get", "k"}).out, "from the set-aside store\n");
    EXPECT_FALSE(std::filesystem::exists(healthy));
    // The store it replaced was set aside in its turn, not lost.
    const auto aside = eng::SetAsideStores(db);
    // Still three: the healthy one moved out and the replaced store moved in. The latter is
    // stamped with the present time, so it sorts ahead of the 2025 one and is aside[0].
    ASSERT_EQ(aside.size(), 3u);
    EXPECT_NE(restored.out.find(aside[0]), std::string::npos) << restored.out;
    EXPECT_EQ(PrefsStore(aside[0]).GetString("k"), "current");
}

}  // namespace
