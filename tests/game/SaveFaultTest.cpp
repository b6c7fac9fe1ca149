// The store under the faults a player's machine can throw at it: whatever the cause, the
// saved progress is there again once the cause is gone, and the player is told once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "TestWorld.h"
#include "engine/StoreFaultVfs.h"
#include "engine/StoreScratch.h"
#include "engine/core/Log.h"
#include "engine/data/Localization.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Text.h"
#include "game/ui/SaveNotice.h"

namespace {

namespace fs = std::filesystem;
using eng::Prefs;
using eng::StoreProblem;
using storetest::ScopedFaultVfs;
using storetest::StoreFaults;

// A 512 KiB disk of its own, mounted on dir (needs root); everything fails quietly
// without it, and the cases that need one fall back to the fault hook.
class SmallDisk {
public:
    explicit SmallDisk(const std::string& dir) : dir_(dir) {
        mounted_ = ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=512k") == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    // Writes a filler file until no byte is left.
    void Fill() {
        const int fd = ::open((dir_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        const std::string chunk(4096, 'f');
        while (::write(fd, chunk.data(), chunk.size()) > 0) {
        }
        const int err = errno;
        ::close(fd);
        ASSERT_EQ(err, ENOSPC);
    }
    void Free() { fs::remove(dir_ + "/filler"); }
    bool SetReadOnly(bool readOnly) {
        return ::mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | (readOnly ? MS_RDONLY : 0), "size=512k") == 0;
    }

private:
    std::string dir_;
    bool mounted_ = false;
};

// Holds the data folder's lock from a child process, as a second copy of the game would.
class LockHolder {
public:
    explicit LockHolder(const std::string& dir) {
        int ready[2];
        if (pipe(ready) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            const int fd = ::open((dir + "/prefs.lock").c_str(), O_RDWR | O_CREAT, 0644);
            const char ok = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 1 : 0;
            if (write(ready[1], &ok, 1) != 1) _exit(3);
            for (;;) pause();
        }
        close(ready[1]);
        char ok = 0;
        held_ = pid_ > 0 && read(ready[0], &ok, 1) == 1 && ok == 1;
        close(ready[0]);
    }
    ~LockHolder() { Release(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool held() const { return held_; }
    void Release() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool held_ = false;
};

// What a case works on: the data folder, and whichever means it used to make the fault.
struct Machine {
    std::string data;
    std::string db;
    std::unique_ptr<SmallDisk> disk;
    std::unique_ptr<ScopedFaultVfs> vfs;
    std::unique_ptr<LockHolder> lock;
    sqlite3* writer = nullptr;  // another program's connection, holding the write lock
    StoreProblem expected = StoreProblem::None;
};

struct FaultCase {
    const char* name;
    bool duringPlay;    // the fault comes after the store opened well
    bool readable;      // the saved progress can still be read while the fault lasts
    bool wantsOwnDisk;  // mount a small disk on the data folder first, where allowed
    // Makes the fault and sets m.expected; returns why the case cannot run here, or "".
    std::function<std::string(Machine& m)> make;
    std::function<void(Machine& m)> clear;
    friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

bool IsRoot() { return geteuid() == 0; }

std::string DiskFull(Machine& m) {
    m.expected = StoreProblem::DiskFull;
    if (m.disk && m.disk->mounted()) {
        m.disk->Fill();
    } else {
        StoreFaults faults;
        faults.diskFull = true;
        m.vfs->Set(faults);
    }
    return "";
}

void ClearDiskFull(Machine& m) {
    if (m.disk && m.disk->mounted())
        m.disk->Free();
    else
        m.vfs->Set({});
}

const FaultCase kCases[] = {
    {"DiskFullAtStart", false, true, true, DiskFull, ClearDiskFull},
    {"DiskFullWhilePlaying", true, true, true, DiskFull, ClearDiskFull},
    {"FileWithoutPermission", false, false, false,
     [](Machine& m) {
         m.expected = StoreProblem::NoPermission;
         // Root reads and writes whatever the mode bits say: refuse the open in the hook instead.
         if (IsRoot()) {
             StoreFaults faults;
             faults.failOpenOf = "/prefs.db";
             faults.openErrno = EACCES;
             m.vfs = std::make_unique<ScopedFaultVfs>(faults);
         } else {
             fs::permissions(m.db, fs::perms::none);
         }
         return std::string();
     },
     [](Machine& m) {
         m.vfs.reset();
         fs::permissions(m.db, fs::perms::owner_read | fs::perms::owner_write);
     }},
    {"ReadOnlyFolder", false, true, true,
     [](Machine& m) {
         if (m.disk && m.disk->mounted()) {
             m.expected = StoreProblem::ReadOnly;
             return m.disk->SetReadOnly(true) ? std::string() : std::string("cannot remount read-only");
         }
         if (IsRoot()) return std::string("root writes into read-only folders and cannot mount one here");
         m.expected = StoreProblem::ReadOnly;
         fs::permissions(m.data, fs::perms::owner_read | fs::perms::owner_exec);
         return std::string();
     },
     [](Machine& m) {
         if (m.disk && m.disk->mounted())
             m.disk->SetReadOnly(false);
         else
             fs::permissions(m.data, fs::perms::owner_all);
     }},
    {"FolderInPlaceOfTheLog", false, true, false,
     [](Machine& m) {
         m.expected = StoreProblem::WriteFailed;
         fs::create_directory(m.db + "-wal");
         return std::string();
     },
     [](Machine& m) { fs::remove(m.db + "-wal"); }},
    {"LockHeldByASecondCopy", false, true, false,
     [](Machine& m) {
         m.expected = StoreProblem::InUse;
         m.lock = std::make_unique<LockHolder>(m.data);
         return m.lock->held() ? std::string() : std::string("the child could not take the lock");
     },
     [](Machine& m) { m.lock->Release(); }},
    {"WriteLockHeldByAnotherProgram", true, true, false,
     [](Machine& m) {
         // Not a copy of the game (the folder lock keeps those out) but any program with the
         // file open: the save gives up at once instead of stalling the frame.
         m.expected = StoreProblem::InUse;
         if (sqlite3_open(m.db.c_str(), &m.writer) != SQLITE_OK) return std::string("cannot open the file");
         return sqlite3_exec(m.writer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK
                    ? std::string()
                    : std::string("cannot take the write lock");
     },
     [](Machine& m) {
         sqlite3_exec(m.writer, "ROLLBACK", nullptr, nullptr, nullptr);
         sqlite3_close(m.writer);
         m.writer = nullptr;
     }},
};

// What a notice on screen shows on its first frame, then once its time is up, and what a
// second notice (the next scene's) shows.
struct Told {
    std::string first, later, nextScene;
};

Told Notice() {
    test::TestWorld w(0.5);
    auto* text = w.Create("SaveNotice")->AddComponent<eng::Text>();
    auto* notice = text->gameObject().AddComponent<SaveNotice>();
    notice->text = text;
    w.Step();
    Told told;
    told.first = notice->Shown();
    w.Run(notice->showSeconds + 1);
    told.later = notice->Shown();
    auto* text2 = w.Create("NextScene")->AddComponent<eng::Text>();
    auto* notice2 = text2->gameObject().AddComponent<SaveNotice>();
    notice2->text = text2;
    w.Step(3);
    told.nextScene = notice2->Shown();
    return told;
}

class SaveFaultTest : public ::testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override {
        Prefs::Close();
        SaveNotice::ForgetTold();
        eng::Localization::SetLanguage("English");
        m.data = (scratch.Path() / "data").string();
        m.db = m.data + "/prefs.db";
        fs::create_directories(m.data);
        if (GetParam().wantsOwnDisk) m.disk = std::make_unique<SmallDisk>(m.data);
        // Without a disk of its own the case runs through the fault hook, which must be in
        // place before the store opens to reach its connection.
        if (m.disk && !m.disk->mounted()) m.vfs = std::make_unique<ScopedFaultVfs>(StoreFaults{});
    }
    void TearDown() override {
        Prefs::Close();
        if (m.disk && m.disk->mounted()) m.disk->SetReadOnly(false);
        fs::permissions(m.data, fs::perms::owner_all);
    }

    storetest::ScratchDir scratch;
    Machine m;
};

TEST_P(SaveFaultTest, ProgressSurvivesAndThePlayerIsToldOnce) {
    const FaultCase& c = GetParam();
    Prefs::Open(m.data);
    Prefs::SetString("PlayerData", "progress-1");
    if (!c.duringPlay) Prefs::Close();
    const std::string stored = storetest::ReadBytes(m.db);

    const std::string skip = c.make(m);
    if (!skip.empty()) {
        c.clear(m);
        GTEST_SKIP() << skip;
    }
    eng::LogCapture log;
    if (!c.duringPlay) Prefs::Open(m.data);
    Prefs::SetString("PlayerData", "progress-2");  // the save the fault stops

    const eng::StoreStatus status = Prefs::Status();
    EXPECT_EQ(status.problem, m.expected) << eng::StoreProblemName(status.problem) << ": " << status.reason;
    EXPECT_FALSE(status.saving);
    EXPECT_EQ(status.file, m.db);
    // The game plays on with what it wrote, in memory.
    EXPECT_EQ(Prefs::GetString("PlayerData"), "progress-2");
    const bool logged = std::any_of(log.Lines().begin(), log.Lines().end(), [&](const eng::LogCapture::Line& l) {
        return l.level == eng::LogLevel::Error && l.text.find(m.db) != std::string::npos &&
               l.text.find(eng::StoreProblemName(m.expected)) != std::string::npos;
    });
    EXPECT_TRUE(logged) << "no error line names " << m.db << " and '" << eng::StoreProblemName(m.expected) << "'";

    const Told told = Notice();
    EXPECT_EQ(told.first, eng::Localization::Get(SaveNotice::Term(m.expected)));
    EXPECT_FALSE(told.first.empty());
    EXPECT_EQ(told.later, "");
    EXPECT_EQ(told.nextScene, "") << "told twice";
    Prefs::Close();

    if (c.readable && !c.duringPlay) {
        // What the session could read was the saved progress, not an empty store.
        Prefs::Open(m.data);
        EXPECT_EQ(Prefs::GetString("PlayerData"), "progress-1");
        Prefs::Close();
    }

    c.clear(m);
    if (!c.duringPlay) {
        EXPECT_TRUE(storetest::ReadBytes(m.db) == stored) << "the store file was changed";
    }
    Prefs::Open(m.data);
    EXPECT_EQ(Prefs::Status().problem, StoreProblem::None) << Prefs::Status().reason;
    EXPECT_EQ(Prefs::GetString("PlayerData"), "progress-1");
    Prefs::SetString("PlayerData", "progress-3");  // saving is back
    Prefs::Close();
    Prefs::Open(m.data);
    EXPECT_EQ(Prefs::GetString("PlayerData"), "progress-3");
    for (const auto& e : fs::directory_iterator(m.data))
        EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << e.path();
}

// An empty store file is a truncated one: set aside like any damage, and the player is told.
TEST(SaveDamage, AnEmptyStoreIsSetAsideAndThePlayerIsTold) {
    storetest::ScratchDir dir;
    Prefs::Close();
    SaveNotice::ForgetTold();
    eng::Localization::SetLanguage("English");
    storetest::WriteBytes(dir.File("prefs.db"), "");
    Prefs::Open(dir.Str());
    const eng::StoreStatus status = Prefs::Status();
    EXPECT_EQ(status.problem, StoreProblem::Damaged);
    EXPECT_TRUE(status.saving);
    ASSERT_FALSE(status.setAside.empty());
    EXPECT_TRUE(fs::exists(status.setAside));
    EXPECT_EQ(fs::file_size(status.setAside), 0u);
    const Told told = Notice();
    EXPECT_EQ(told.first, eng::Localization::Get("save_problem_damaged"));
    EXPECT_FALSE(told.first.empty());
    EXPECT_EQ(told.nextScene, "");
    Prefs::Close();
}

INSTANTIATE_TEST_SUITE_P(Store, SaveFaultTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FaultCase>& p) { return std::string(p.param.name); });

}  // namespace
