/*
 * Tests the SQLite-backed preferences store at three levels: PrefsStore objects on a given file,
 * the process-wide Prefs functions, and the PrefsFlush subsystem that reacts to the application
 * being paused. Many tests write in an inner block, let the store close and open the same file
 * again, so that what they read must have come from disk. Others damage the file, kill a writer or
 * look through a raw SQLite connection, then check what was kept, moved aside or logged. The last
 * part checks how the data folder is chosen from an override and the environment.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/StoreScratch.h"
#include "engine/core/Log.h"
#include "engine/store/DataDir.h"
#include "engine/store/Prefs.h"
#include "engine/store/PrefsFlush.h"
#include "engine/store/StoreFiles.h"

namespace {

namespace fs = std::filesystem;
using eng::PrefKind;
using eng::Prefs;
using eng::PrefsStore;
using storetest::ReadBytes;
using storetest::ScopedEnv;
using storetest::ScratchDir;
using storetest::WriteBytes;

// Every test starts and ends with the process-wide store back in memory.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override { Prefs::Close(); }
    void TearDown() override { Prefs::Close(); }

    std::string DbPath() const { return dir.File("prefs.db"); }

    // Files in dir whose names mark a store moved aside (not its -wal/-shm siblings).
    std::vector<std::string> AsideFiles() const {
        // Matches eight digits, six digits and an optional counter, as in
        // prefs.db.corrupt-20250102-030405-1. The whole name has to match, which is what leaves
        // out the sibling files.
        static const std::regex name(R"(prefs\.db\.corrupt-\d{8}-\d{6}(-\d+)?)");
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir.Path()))
            if (std::regex_match(e.path().filename().string(), name)) out.push_back(e.path().string());
        // Directory iteration has no defined order, so sorting keeps the results repeatable.
        std::sort(out.begin(), out.end());
        return out;
    }

    ScratchDir dir;
};

// Runs SQL on a raw connection, as another program would.
void RawExec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* msg = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg);
    // The message is copied and the connection closed before the assertion, because a failed
    // ASSERT returns from the function at once and would skip the cleanup.
    const std::string error = msg ? msg : "";
    sqlite3_free(msg);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << error;
}

// Returns the first column of the first row. A failed open, a failed prepare and an empty result
// all give "<no row>", while an SQL NULL gives "<null>", so a failing comparison shows which it
// was.
std::string RawQueryText(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string result = "<no row>";
    // Read-only, so a wrong path fails instead of creating an empty database there.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            // The text belongs to the statement and must be copied before sqlite3_finalize frees
            // it.
            result = t ? t : "<null>";
        }
        sqlite3_finalize(s);
    }
    // Runs after a failed open too, since SQLite usually hands back a handle even then.
    sqlite3_close(db);
    return result;
}

TEST_F(PrefsTest, ValuesSurviveCloseAndReopen) {
    {
        PrefsStore store(DbPath());
        ASSERT_FALSE(store.InMemory());
        EXPECT_EQ(store.Path(), DbPath());
        EXPECT_TRUE(store.SetString("player.name", "Ada"));
        EXPECT_TRUE(store.SetInt("audio.volume", 70));
    }
    // The first store has been destroyed by now, so these values can only come from the file.
    PrefsStore again(DbPath());
    EXPECT_EQ(again.GetString("player.name"), "Ada");
    EXPECT_EQ(again.GetInt("audio.volume"), 70);
    // Sorted by key: player.name was written first but comes second.
    EXPECT_EQ(again.Keys(), (std::vector<std::string>{"audio.volume", "player.name"}));
}

TEST_F(PrefsTest, StaticApiUsesTheOpenedFolderAndMemoryOtherwise) {
    // Neither folder level exists yet, so opening has to create both.
    const std::string sub = (dir.Path() / "nested" / "data").string();
    Prefs::Open(sub);  // creates the folders
    ASSERT_EQ(Prefs::Current().Path(), (fs::path(sub) / "prefs.db").string());
    Prefs::SetString("chapter", "cellar");
    Prefs::SetInt("deaths", 3);
    Prefs::Close();

    // Closed: a fresh in-memory store that knows nothing of the file.
    EXPECT_TRUE(Prefs::Current().InMemory());
    EXPECT_FALSE(Prefs::HasKey("chapter"));
    // Written only to memory; the check after reopening makes sure it did not leak into the file.
    Prefs::SetInt("scratch", 1);
    EXPECT_EQ(Prefs::GetInt("scratch"), 1);

    Prefs::Open(sub);
    EXPECT_EQ(Prefs::GetString("chapter"), "cellar");
    EXPECT_EQ(Prefs::GetInt("deaths"), 3);
    EXPECT_FALSE(Prefs::HasKey("scratch"));
    Prefs::DeleteKey("deaths");
    EXPECT_EQ(Prefs::Keys(), std::vector<std::string>{"chapter"});
}

TEST_F(PrefsTest, CommitListenerHearsEveryFileWriteAndCanReadTheStore) {
    std::vector<int> heard;  // the value of "n" each time the listener ran
    // The listener calls back into Prefs, so running it while the store's lock was held could
    // deadlock. A default of -1 would show up in the list if the value were not yet readable.
    Prefs::SetCommitListener([&] { heard.push_back(Prefs::GetInt("n", -1)); });
    Prefs::SetInt("n", 1);  // in memory: nothing to copy anywhere
    EXPECT_TRUE(heard.empty());

    Prefs::Open(dir.Path().string());
    Prefs::SetInt("n", 2);
    Prefs::SetString("s", "x");
    Prefs::DeleteKey("s");
    Prefs::Flush();
    // The lambda refers to a local vector while the listener is process-wide, so it has to be
    // removed before the test returns.
    Prefs::SetCommitListener(nullptr);
    Prefs::SetInt("n", 3);
    // Each write was committed before the listener ran, outside the store's lock.
    EXPECT_EQ(heard, (std::vector<int>{2, 2, 2, 2}));
}

TEST_F(PrefsTest, StringsAndIntsAreSeparateKinds) {
    PrefsStore store;
    store.SetInt("volume", 7);
    store.SetString("digits", "42");  // looks like a number, is still a string
    // Asking for the wrong kind gives the caller's default; nothing is converted, not even the
    // string "42".
    EXPECT_EQ(store.GetString("volume", "dflt"), "dflt");
    EXPECT_EQ(store.GetInt("digits", -1), -1);
    EXPECT_EQ(store.KindOf("volume"), PrefKind::Int);
    EXPECT_EQ(store.KindOf("digits"), PrefKind::String);
    EXPECT_EQ(store.KindOf("absent"), PrefKind::None);
    EXPECT_EQ(store.GetString("absent", "d"), "d");
    EXPECT_EQ(store.GetInt("absent", 9), 9);
    EXPECT_FALSE(store.HasKey("absent"));
}

TEST_F(PrefsTest, OverwriteReplacesValueAndKind) {
    {
        PrefsStore store(DbPath());
        store.SetString("k", "first");
        store.SetString("k", "second");
        EXPECT_EQ(store.GetString("k"), "second");
        store.SetInt("k", 5);  // a key holds one value, whatever its kind
    }
    PrefsStore store(DbPath());
    EXPECT_EQ(store.GetInt("k"), 5);
    // The old text must not remain readable behind the new int.
    EXPECT_EQ(store.GetString("k", "none"), "none");
    // One entry and not one per kind, so a key can never hold two values.
    EXPECT_EQ(store.Keys().size(), 1u);
}

TEST_F(PrefsTest, DeleteIsPersistentAndMissingKeysAreHarmless) {
    eng::LogCapture log;
    {
        PrefsStore store(DbPath());
        store.SetString("a", "1");
        store.SetInt("b", 2);
        EXPECT_TRUE(store.DeleteKey("a"));
        // Deleting a key that was never set counts as success, and the loop over the log below
        // checks that it is not reported as an error.
        EXPECT_TRUE(store.DeleteKey("never-set"));
        EXPECT_FALSE(store.HasKey("a"));
    }
    PrefsStore store(DbPath());
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("b"), 2);
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, eng::LogLevel::Error) << line.text;
}

TEST_F(PrefsTest, AwkwardKeysAndValuesRoundTrip) {
    // The quotes and the SQL fragment would break any statement built by pasting text together,
    // and the empty key is valid like any other. The NUL key needs its explicit length of 10,
    // because building a string from a plain literal would stop after "nul".
    const std::vector<std::string> keys = {
        "it's", "\"double\"",      "'); DROP TABLE prefs; --", "100%_like",
        "",     "tab\there\nline", "\xc3\xbcml\xc3\xa4ut",     std::string("nul\0inside", 10),
    };
    {
        PrefsStore store(DbPath());
        // The value repeats the key, so each entry is distinct and the awkward bytes are tested in
        // values as well.
        for (const auto& k : keys) ASSERT_TRUE(store.SetString(k, "v:" + k)) << k;
    }
    PrefsStore store(DbPath());
    for (const auto& k : keys) EXPECT_EQ(store.GetString(k, "<missing>"), "v:" + k) << k;
    auto sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(store.Keys(), sorted);    // byte order, the same as std::string's
    EXPECT_FALSE(store.HasKey("nul"));  // the key was not cut at its NUL
}

TEST_F(PrefsTest, IntLimitsRoundTrip) {
    const std::vector<int> values = {INT_MIN, -1, 0, 1, INT_MAX};
    {
        PrefsStore store(DbPath());
        for (const int v : values) store.SetInt("n" + std::to_string(v), v);
    }
    PrefsStore store(DbPath());
    // The default 12345 is not among the tested values, so a missing key cannot pass for a stored
    // one.
    for (const int v : values) EXPECT_EQ(store.GetInt("n" + std::to_string(v), 12345), v);
}

TEST_F(PrefsTest, WritesAreCommittedAtOnceInWalMode) {
    PrefsStore store(DbPath());
    store.SetString("seen", "by others");
    // A second connection sees the write while ours is still open: nothing is left pending.
    EXPECT_EQ(RawQueryText(DbPath(), "SELECT text FROM prefs WHERE key = 'seen'"), "by others");
    // WAL mode is recorded in the database file, which is why a separate connection reports it
    // too.
    EXPECT_EQ(RawQueryText(DbPath(), "PRAGMA journal_mode"), "wal");
}

TEST_F(PrefsTest, KilledWriterLeavesOldOrNewValue) {
    // The child uses this pipe to say that it has finished its writes for step 20. Without it the
    // kill could arrive before the store even exists.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // The parent opens the store only after the child is dead, since an SQLite connection must not
    // be carried across a fork.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        PrefsStore store(DbPath());
        // Has no normal end: the child leaves by SIGKILL, or by _exit, which skips the test
        // framework's own shutdown code. It must never fall through into the parent's checks.
        for (int i = 0;; ++i) {
            store.SetInt("counter", i);
            store.SetString("label", "value-" + std::to_string(i));
            if (i == 20) {
                const char byte = 1;
                if (write(ready[1], &byte, 1) != 1) _exit(3);
            }
        }
    }
    // With the parent's write end closed, read returns 0 if the child dies early instead of
    // waiting forever.
    close(ready[1]);
    char byte = 0;
    const ssize_t got = read(ready[0], &byte, 1);
    close(ready[0]);
    if (got == 1) usleep(20000);  // kill it mid-stream, at whatever point it has reached
    // Sent and waited for before any assertion, so that no endless writer is left running when a
    // check fails.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(got, 1) << "the writer stopped before it got going";
    ASSERT_TRUE(WIFSIGNALED(status));

    eng::LogCapture log;
    PrefsStore store(DbPath());
    EXPECT_FALSE(store.InMemory());
    EXPECT_FALSE(log.ContainsPart("corrupt"));
    const int counter = store.GetInt("counter", -1);
    // The byte was sent after step 20 was written, so a lower counter would mean a finished write
    // was lost.
    ASSERT_GE(counter, 20);
    // label is written after counter, so it is one step behind or level with it.
    const std::string label = store.GetString("label");
    // Killed between the two writes of step 37, the file holds counter 37 and label value-36;
    // killed after both, it holds value-37.
    EXPECT_TRUE(label == "value-" + std::to_string(counter) || label == "value-" + std::to_string(counter - 1))
        << "counter " << counter << ", label " << label;
}

// A backgrounded game may be killed with its write-ahead log never merged; once paused, the
// store file alone (copied without its -wal) must hold every write.
TEST_F(PrefsTest, PausingWritesTheLogIntoTheStoreFile) {
    test::TestWorld w;
    // This subsystem does the work on pause; the test itself never calls Flush.
    w.engine.AddSubsystem<eng::PrefsFlush>();
    Prefs::Open(dir.Str());
    ASSERT_FALSE(Prefs::Current().InMemory());
    Prefs::SetInt("chapter", 3);
    Prefs::SetString("name", "tansy");
    ScratchDir copies;
    // Copying under a new name leaves the log behind, so the opened copy sees only what is in the
    // main file. Each call needs its own name, because copy_file fails if the target exists.
    auto fileAlone = [&](const std::string& name) {
        fs::copy_file(DbPath(), copies.File(name));
        return std::make_unique<PrefsStore>(copies.File(name));
    };
    // Makes the later checks meaningful: if the writes were already in the main file, pausing
    // would prove nothing.
    ASSERT_FALSE(fileAlone("before.db")->HasKey("chapter")) << "the writes should still sit in the log";

    w.engine.SetApplicationPaused(true);
    // The log is cut to zero length and not just merged, so nothing is left waiting in it.
    EXPECT_EQ(fs::file_size(DbPath() + "-wal"), 0u);
    const auto after = fileAlone("after.db");
    EXPECT_EQ(after->GetInt("chapter"), 3);
    EXPECT_EQ(after->GetString("name"), "tansy");

    // Each pause takes the writes made since the last one.
    w.engine.SetApplicationPaused(false);
    Prefs::SetInt("chapter", 4);
    // New writes go to the log again, which shows that the second pause has something to merge.
    EXPECT_GT(fs::file_size(DbPath() + "-wal"), 0u);
    w.engine.SetApplicationPaused(true);
    EXPECT_EQ(fileAlone("again.db")->GetInt("chapter"), 4);
}

// A store file that is not a usable prefs database, with how to make it.
struct DamagedCase {
    const char* name;
    // Receives the path where prefs.db belongs and must leave the damaged file there, along with
    // any sibling files the case needs.
    std::function<void(const std::string& path)> make;
    // Makes the test framework print the short name in place of the raw bytes of the struct.
    friend void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }
};

class PrefsDamagedTest : public PrefsTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(PrefsDamagedTest, FileIsMovedAsideIntactAndAFreshStoreWorks) {
    GetParam().make(DbPath());
    // Taken before the store is opened, because afterwards this path holds the fresh replacement.
    const std::string original = ReadBytes(DbPath());
    const bool hadWal = fs::exists(DbPath() + "-wal");
    const std::string originalWal = hadWal ? ReadBytes(DbPath() + "-wal") : "";

    eng::LogCapture log;
    Prefs::Open(dir.Str());
    ASSERT_FALSE(Prefs::Current().InMemory());
    // Nothing is salvaged from the damaged file; the new store starts empty.
    EXPECT_TRUE(Prefs::Keys().empty());
    Prefs::SetString("fresh", "yes");
    Prefs::Close();

    const auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    // Compared as booleans: a store file is too long to print.
    EXPECT_TRUE(ReadBytes(aside[0]) == original) << "the moved file was changed";
    // The log has to travel with its database: without it the set-aside copy could lack writes,
    // and left behind it would sit beside a new store that it does not belong to.
    if (hadWal) {
        EXPECT_TRUE(ReadBytes(aside[0] + "-wal") == originalWal) << "its -wal was not moved intact";
    }
    const bool named = std::any_of(log.Lines().begin(), log.Lines().end(), [&](const eng::LogCapture::Line& l) {
        return l.level == eng::LogLevel::Error && l.text.find(DbPath()) != std::string::npos &&
               l.text.find(aside[0]) != std::string::npos;
    });
    EXPECT_TRUE(named) << "no error line names both " << DbPath() << " and " << aside[0];

    PrefsStore reopened(DbPath());
    EXPECT_EQ(reopened.GetString("fresh"), "yes");
}

// The last lambda turns each case name into part of the test name, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Prefs, PrefsDamagedTest,
    ::testing::Values(DamagedCase{"TruncatedToNothing", [](const std::string& path) { WriteBytes(path, ""); }},
                      DamagedCase{"GarbageBytes",
                                  [](const std::string& path) {
                                      // Adds up to 5590 bytes, longer than one 4096-byte page, so
                                      // the file is not rejected merely for being short.
                                      std::string junk;
                                      for (int i = 0; i < 300; ++i)
                                          junk += "not a database " + std::to_string(i) + "\n";
                                      WriteBytes(path, junk);
                                  }},
                      DamagedCase{"GarbageWithWalAndShm",
                                  [](const std::string& path) {
                                      WriteBytes(path, std::string(8192, '\x5a'));
                                      WriteBytes(path + "-wal", "old log bytes");
                                      WriteBytes(path + "-shm", std::string(64, '\x01'));
                                  }},
                      DamagedCase{"ForeignTableShape",
                                  [](const std::string& path) {
                                      // A valid SQLite database with a table of the right name but
                                      // the wrong columns, so only a check of the schema can
                                      // reject it.
                                      RawExec(path, "CREATE TABLE prefs(a, b); INSERT INTO prefs VALUES(1, 2);");
                                  }},
                      DamagedCase{
                          "DamagedPagesFailQuickCheck",
                          [](const std::string& path) {
                              // Our own schema, so only the page check can find the fault.
                              RawExec(
                                  path,
                                  "PRAGMA page_size=4096;"
                                  "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, text TEXT,"
                                  " num INTEGER);"
                                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)"
                                  " INSERT INTO prefs SELECT 'key' || i, 1, printf('%.200c', 'x'), NULL FROM n;");
                              std::string bytes = ReadBytes(path);
                              // 400 rows with 200 characters each fill far more than three pages,
                              // so page 2 is certain to exist and to be in use.
                              ASSERT_GT(bytes.size(), 3u * 4096);
                              // Page 1 holds the file header and the schema and stays intact. The
                              // file therefore opens and looks right until its other pages are
                              // checked.
                              std::fill(bytes.begin() + 4096, bytes.begin() + 2 * 4096, '\xab');  // page 2
                              WriteBytes(path, bytes);
                          }}),
    [](const ::testing::TestParamInfo<DamagedCase>& p) { return std::string(p.param.name); });

TEST_F(PrefsTest, SecondDamagedStoreGetsItsOwnAsideName) {
    // Both within the same second: the second move must not replace the first.
    for (const char* junk : {"first junk", "second junk"}) {
        // The filler is the first letter of the text, so the two files differ from the first byte:
        // 4096 times f, then 4096 times s. The second pass overwrites the fresh store made by the
        // first.
        WriteBytes(DbPath(), std::string(4096, junk[0]) + junk);
        PrefsStore store(DbPath());
        EXPECT_FALSE(store.InMemory());
    }
    const auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {ReadBytes(aside[0]), ReadBytes(aside[1])};
    // Compared as a sorted set of contents, since this test does not care which file got which
    // name.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{std::string(4096, 'f') + "first junk",
                                                  std::string(4096, 's') + "second junk"}));
}

TEST_F(PrefsTest, OnlyTheNewestThreeSetAsideStoresAreKept) {
    for (int i = 0; i < 5; ++i) {
        WriteBytes(DbPath(), "junk number " + std::to_string(i));
        PrefsStore store(DbPath());
        // The status still reports the damage although a fresh store has taken over, and saving
        // tells whether writes now reach the disk.
        EXPECT_EQ(store.Status().problem, eng::StoreProblem::Damaged);
        EXPECT_TRUE(store.Status().saving);
    }
    const auto kept = eng::SetAsideStores(DbPath());
    // Must hold before the loop below indexes the list. Of the junk files 0 to 4, numbers 4, 3 and
    // 2 remain in that order.
    ASSERT_EQ(kept.size(), 3u);
    // The folder is scanned separately to show that the older files were deleted and not just left
    // out of the list.
    EXPECT_EQ(AsideFiles().size(), 3u);
    // Newest first, and the two oldest are the ones gone.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ReadBytes(kept[static_cast<size_t>(i)]), "junk number " + std::to_string(4 - i));
}

TEST_F(PrefsTest, ToolsLeaveADamagedStoreWhereItIs) {
    WriteBytes(DbPath(), "");
    eng::PrefsOpenOptions tool;
    // With this off, the damage is reported as before but no fresh store replaces the file, so
    // saving is false and writes return false.
    tool.setAsideDamage = false;
    PrefsStore store(DbPath(), tool);
    EXPECT_EQ(store.Status().problem, eng::StoreProblem::Damaged);
    EXPECT_EQ(store.Status().reason, "the file is empty");
    EXPECT_FALSE(store.Status().saving);
    EXPECT_FALSE(store.SetString("k", "v"));
    EXPECT_TRUE(fs::exists(DbPath()));
    EXPECT_EQ(fs::file_size(DbPath()), 0u);
    EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(PrefsTest, AStoreKilledWhileBeingMadeIsNeverLeftEmpty) {
    // A new store is built beside its final name; a leftover half-made one is thrown away.
    WriteBytes(DbPath() + ".new", "");
    {
        PrefsStore store(DbPath());
        // The leftover does not count as damage, so the user gets no warning about it.
        EXPECT_EQ(store.Status().problem, eng::StoreProblem::None);
        // Checked while the store is still open: the main file already has content and does not
        // depend on its log or on a clean close.
        EXPECT_GT(fs::file_size(DbPath()), 0u);
    }
    EXPECT_FALSE(fs::exists(DbPath() + ".new"));
}

TEST_F(PrefsTest, UnusableFolderFallsBackToMemoryAndTouchesNothing) {
    // The data folder's place is taken by a file: nothing can be created under it.
    const std::string blocker = dir.File("blocker");
    WriteBytes(blocker, "keep me");
    eng::LogCapture log;
    // The failed open is logged with the path and leaves a working in-memory store behind, so
    // callers need no special handling.
    Prefs::Open(blocker);
    EXPECT_TRUE(Prefs::Current().InMemory());
    EXPECT_TRUE(log.ContainsPart(blocker));
    Prefs::SetInt("still", 1);  // the game goes on, without persistence
    EXPECT_EQ(Prefs::GetInt("still"), 1);
    EXPECT_EQ(ReadBytes(blocker), "keep me");
    // An unusable folder is not a damaged store, so nothing is moved aside.
    EXPECT_TRUE(AsideFiles().empty());
}

struct DataDirCase {
    const char* name;
    std::string overrideDir;
    // For both variables nullopt stands for one that is not set, which differs from an empty
    // string: set, but with nothing in it.
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    std::string expected;
    friend void PrintTo(const DataDirCase& c, std::ostream* os) { *os << c.name; }
};

class DataDirTest : public ::testing::TestWithParam<DataDirCase> {};

TEST_P(DataDirTest, Resolves) {
    const auto& c = GetParam();
    // Both variables are set for every case, so the result does not depend on the environment the
    // tests were started in.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(eng::ResolveDataDir(c.overrideDir, "tansy-horror"), c.expected);
}

// An override is returned exactly as given, with no application folder or slash added. Otherwise
// the order is XDG_DATA_HOME, then HOME with .local/share, each followed by tansy-horror/. A
// trailing slash must not be doubled, so /xdg and /xdg/ give the same result, while a relative or
// empty XDG value is passed over in favour of HOME.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataDirTest,
    ::testing::Values(DataDirCase{"OverrideWins", "/games/saves", "/xdg", "/home/u", "/games/saves"},
                      DataDirCase{"RelativeOverrideKept", "saves", "/xdg", "/home/u", "saves"},
                      DataDirCase{"XdgAbsolute", "", "/xdg", "/home/u", "/xdg/tansy-horror/"},
                      DataDirCase{"XdgTrailingSlash", "", "/xdg/", "/home/u", "/xdg/tansy-horror/"},
                      DataDirCase{"XdgRelativeIgnored", "", "rel/data", "/home/u",
                                  "/home/u/.local/share/tansy-horror/"},
                      DataDirCase{"XdgEmptyIgnored", "", "", "/home/u", "/home/u/.local/share/tansy-horror/"},
                      DataDirCase{"HomeOnly", "", std::nullopt, "/home/u", "/home/u/.local/share/tansy-horror/"}),
    [](const ::testing::TestParamInfo<DataDirCase>& p) { return std::string(p.param.name); });

// With both variables gone the home folder comes from the system's user records. It differs
// between machines, so only the form of the path is checked.
TEST(DataDirFallbackTest, NoHomeVariableUsesTheUserDatabase) {
    ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    ScopedEnv home("HOME", std::nullopt);
    const std::string resolved = eng::ResolveDataDir("", "tansy-horror");
    EXPECT_TRUE(fs::path(resolved).is_absolute()) << resolved;
    const std::string tail = "/.local/share/tansy-horror/";
    // The length test comes first because the subtraction is unsigned and would wrap around for a
    // shorter path. Being strictly longer also means that some home folder stands before the tail.
    const bool endsWithTail =
        resolved.size() > tail.size() && resolved.compare(resolved.size() - tail.size(), tail.size(), tail) == 0;
    EXPECT_TRUE(endsWithTail) << resolved;
}

}  // namespace
