#include "engine/store/Prefs.h"

#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <exception>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/store/FolderLock.h"
#include "engine/store/StoreFiles.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Values of the kind column. Anything else (a hand-edited file) reads as neither kind.
constexpr int kKindString = 1;
constexpr int kKindInt = 2;

enum class OpenOutcome {
    Ok,
    Damaged,  // the file is unusable as it stands: move it aside and start afresh
    Failed,   // the file may be fine (busy, read-only, no space): leave it alone
};

// Only these codes prove the file itself is bad; every other failure may pass.
bool ProvesDamage(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }

StoreProblem ProblemFor(int rc, int sysErrno) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return StoreProblem::InUse;
        case SQLITE_FULL:
            return StoreProblem::DiskFull;
        default:
            break;
    }
    // The system's reason says more than SQLite's "disk I/O error" or "unable to open".
    switch (sysErrno) {
        case ENOSPC:
        case EDQUOT:
            return StoreProblem::DiskFull;
        case EACCES:
        case EPERM:
            return StoreProblem::NoPermission;
        case EROFS:
            return StoreProblem::ReadOnly;
        default:
            break;
    }
    if ((rc & 0xff) == SQLITE_READONLY) return StoreProblem::ReadOnly;
    if ((rc & 0xff) == SQLITE_PERM) return StoreProblem::NoPermission;
    return StoreProblem::WriteFailed;
}

// SQLite often reports only "unable to open database file", with the errno of its last
// retry; the folder and the file themselves tell the player's reason.
StoreProblem Diagnose(int rc, int sysErrno, const std::string& file) {
    const StoreProblem problem = ProblemFor(rc, sysErrno);
    if (problem != StoreProblem::WriteFailed) return problem;
    const fs::path parent = fs::path(file).parent_path();
    const std::string dir = parent.empty() ? "." : parent.string();
    struct statvfs disk {};
    if (::statvfs(dir.c_str(), &disk) == 0) {
        if (disk.f_flag & ST_RDONLY) return StoreProblem::ReadOnly;
        if (disk.f_bavail == 0) return StoreProblem::DiskFull;
    }
    for (const std::string& path : {dir, file}) {
        if (::access(path.c_str(), W_OK) == 0 || errno == ENOENT) continue;
        if (errno == EROFS) return StoreProblem::ReadOnly;
        if (errno == EACCES || errno == EPERM) return StoreProblem::NoPermission;
    }
    return StoreProblem::WriteFailed;
}

bool PathExists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// A file name as an SQLite URI ("file:..."), so query options can follow it.
std::string FileUri(const std::string& file, const char* query) {
    std::string uri = "file:";
    for (const char c : file) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
            uri += kHex[static_cast<unsigned char>(c) & 0xf];
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
}

void BindText(sqlite3_stmt* s, int index, const std::string& text) {
    sqlite3_bind_text64(s, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* s, int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    const int n = sqlite3_column_bytes(s, col);
    return p ? std::string(p, static_cast<size_t>(n)) : std::string();
}

PrefKind KindFromColumn(sqlite3_stmt* s, int col) {
    switch (sqlite3_column_int(s, col)) {
        case kKindString:
            return PrefKind::String;
        case kKindInt:
            return PrefKind::Int;
        default:
            return PrefKind::None;
    }
}

// Only values SetInt could have written count as ints.
bool ColumnInt(sqlite3_stmt* s, int col, int& out) {
    if (sqlite3_column_type(s, col) != SQLITE_INTEGER) return false;
    const sqlite3_int64 v = sqlite3_column_int64(s, col);
    if (v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

// Resets a shared statement on every exit path so the next call starts clean.
class StmtUse {
public:
    explicit StmtUse(sqlite3_stmt* s) : s_(s) {}
    ~StmtUse() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    StmtUse(const StmtUse&) = delete;
    StmtUse& operator=(const StmtUse&) = delete;

private:
    sqlite3_stmt* s_;
};

}  // namespace

struct PrefsStore::Impl {
    mutable std::mutex mutex;
    sqlite3* db = nullptr;
    std::string path;  // empty when in memory
    StoreStatus status;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* all = nullptr;
    // The last failure of TryOpen.
    int failRc = SQLITE_OK;
    int failErrno = 0;

    ~Impl() { CloseDb(); }

    void CloseDb() {
        for (sqlite3_stmt** s : {&get, &put, &del, &all}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        sqlite3_close_v2(db);
        db = nullptr;
    }

    const char* Error() const { return db ? sqlite3_errmsg(db) : "no database"; }

    bool Exec(const char* sql, int& rc) {
        rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        return rc == SQLITE_OK;
    }

    // Runs a one-row pragma and returns its first column.
    bool Pragma(const char* sql, std::string& result, int& rc) {
        sqlite3_stmt* s = nullptr;
        rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(s);
            if (rc == SQLITE_ROW) {
                result = ColumnText(s, 0);
                rc = SQLITE_OK;
            }
        }
        sqlite3_finalize(s);
        return rc == SQLITE_OK;
    }

    // Makes the table if it is missing and prepares the statements on db.
    bool Prepare(int& rc) {
        if (!Exec("CREATE TABLE IF NOT EXISTS prefs("
                  "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, text TEXT, num INTEGER)",
                  rc))
            return false;
        const std::pair<sqlite3_stmt**, const char*> statements[] = {
            {&get, "SELECT kind, text, num FROM prefs WHERE key = ?1"},
            {&put, "INSERT OR REPLACE INTO prefs(key, kind, text, num) VALUES(?1, ?2, ?3, ?4)"},
            {&del, "DELETE FROM prefs WHERE key = ?1"},
            {&all, "SELECT key, kind, text, num FROM prefs ORDER BY key"},
        };
        for (const auto& [stmt, sql] : statements) {
            rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
            if (rc != SQLITE_OK) return false;
        }
        return true;
    }

    // Builds an empty store beside file and renames it into place, so a store file is never
    // seen half made (an empty file would read as a truncated store).
    bool CreateFresh(const std::string& file, std::string& why) {
        const std::string temp = file + ".new";
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(temp + suffix, ec);
        int rc = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        std::string mode;
        bool ok = rc == SQLITE_OK && Pragma("PRAGMA journal_mode=WAL", mode, rc) && Prepare(rc);
        if (!ok) {
            failRc = rc;
            failErrno = db ? sqlite3_system_errno(db) : 0;
            why = Error();
        }
        CloseDb();  // the last connection's close folds the log into the file
        if (ok) {
            fs::rename(temp, file, ec);
            if (ec) {
                ok = false;
                failRc = SQLITE_CANTOPEN;
                failErrno = ec.value();
                why = "cannot rename " + temp + ": " + ec.message();
            }
        }
        if (!ok)
            for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(temp + suffix, ec);
        return ok;
    }

    // Opens file (":memory:" for none) and makes sure it is a usable prefs store.
    // On failure the connection is closed and why, failRc and failErrno hold the reason.
    OpenOutcome TryOpen(const std::string& file, std::string& why) {
        const bool memory = file == ":memory:";
        failRc = SQLITE_OK;
        failErrno = 0;
        auto fail = [&](int rc, bool damaged = false) {
            failRc = rc;
            failErrno = db ? sqlite3_system_errno(db) : 0;
            why = Error();
            CloseDb();
            return damaged || ProvesDamage(rc) ? OpenOutcome::Damaged : OpenOutcome::Failed;
        };
        if (!memory && !PathExists(file) && !CreateFresh(file, why)) return OpenOutcome::Failed;
        int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        // The folder lock keeps other copies of the game away; anything else holding the
        // file gets a moment, never long enough to stall a frame.
        sqlite3_busy_timeout(db, 5);

        // Nothing below may change the file until it is known to be ours: a damaged
        // store must be moved aside exactly as it was found.
        std::string result;
        if (!Pragma("PRAGMA quick_check", result, rc)) return fail(rc);
        if (result != "ok") {
            CloseDb();
            why = "quick_check: " + result;
            return OpenOutcome::Damaged;
        }
        if (!Pragma("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", result, rc))
            return fail(rc);
        if (result != "0") {
            // A prefs table of some other shape: not a store of ours.
            sqlite3_stmt* probe = nullptr;
            rc = sqlite3_prepare_v2(db, "SELECT key, kind, text, num FROM prefs", -1, &probe, nullptr);
            sqlite3_finalize(probe);
            if (rc != SQLITE_OK) return fail(rc, true);
        }
        if (!memory && sqlite3_db_readonly(db, "main") == 1) {
            CloseDb();
            failRc = SQLITE_READONLY;
            why = "the file is read-only";
            return OpenOutcome::Failed;
        }
        if (!memory) {
            if (!Pragma("PRAGMA journal_mode=WAL", result, rc)) return fail(rc);
            if (result != "wal") Log::Warningf("prefs: {} runs in journal mode '{}', not wal", file, result);
        }
        // NORMAL: a commit is in the log (the kernel's, if not yet the disk's) when it returns,
        // so it outlives the process being killed at any moment, and the file is never left
        // damaged. Syncing the disk waits for checkpoints (the pause flush, the close, a full
        // log), because a sync on every commit costs a frame tens of milliseconds on a busy
        // or slow disk.
        if (!Exec("PRAGMA synchronous=NORMAL", rc)) return fail(rc);
        if (!Prepare(rc)) return fail(rc);
        return OpenOutcome::Ok;
    }

    void OpenMemory() {
        CloseDb();
        std::string why;
        path.clear();
        if (TryOpen(":memory:", why) != OpenOutcome::Ok) Log::Errorf("prefs: cannot open a store in memory: {}", why);
    }

    // Replaces the connection with a copy of src in memory. False (nothing changed) when
    // src cannot be read whole.
    bool CopyIntoMemory(sqlite3* src) {
        sqlite3* mem = nullptr;
        if (sqlite3_open(":memory:", &mem) != SQLITE_OK) {
            sqlite3_close(mem);
            return false;
        }
        sqlite3_backup* backup = sqlite3_backup_init(mem, "main", src, "main");
        bool ok = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        if (backup) ok = sqlite3_backup_finish(backup) == SQLITE_OK && ok;
        if (!ok) {
            sqlite3_close(mem);
            return false;
        }
        CloseDb();
        db = mem;
        path.clear();
        int rc = SQLITE_OK;
        if (Prepare(rc)) return true;
        OpenMemory();
        return false;
    }

    // Goes on in memory with what can be read of file, without writing it: read-only when
    // its folder lets us, else the main file alone (a log we cannot share is left out).
    void OpenMemoryCopy(const std::string& file) {
        for (const char* query : {"mode=ro", "immutable=1"}) {
            sqlite3* src = nullptr;
            const std::string uri = FileUri(file, query);
            bool copied = false;
            if (sqlite3_open_v2(uri.c_str(), &src, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
                sqlite3_busy_timeout(src, 5);
                copied = CopyIntoMemory(src);
            }
            sqlite3_close_v2(src);
            if (copied) {
                Log::Infof("prefs: playing on with a copy of {} in memory", file);
                return;
            }
        }
        Log::Errorf("prefs: cannot read {} either; playing on with an empty store in memory", file);
        OpenMemory();
    }

    // From now on nothing is written to the file: it stays as it is, for the next start.
    void StopSaving(StoreProblem problem, const std::string& why) {
        status.problem = problem;
        status.saving = false;
        status.reason = why;
        Log::Errorf(
            "prefs: cannot save to {} ({}: {}); the file is kept as it is and nothing more is saved "
            "until the game closes",
            status.file, StoreProblemName(problem), why);
    }

    void OpenFile(const std::string& file, const PrefsOpenOptions& options) {
        status.file = file;
        if (options.heldElsewhere) {
            StopSaving(StoreProblem::InUse, "another copy of the game is using this data folder");
            OpenMemoryCopy(file);
            return;
        }
        std::string why;
        // Garbage is caught before SQLite sees it: opening it could reset a -wal beside it.
        OpenOutcome outcome = LooksDamaged(file, why) ? OpenOutcome::Damaged : TryOpen(file, why);
        if (outcome == OpenOutcome::Damaged) {
            status.problem = StoreProblem::Damaged;
            status.reason = why;
            if (!options.setAsideDamage) {
                status.saving = false;
                Log::Errorf("prefs: store {} is damaged ({}); left as it is", file, why);
                OpenMemory();
                return;
            }
            std::string moveWhy;
            const std::string aside = SetAside(file, moveWhy);
            if (aside.empty()) {
                status.saving = false;
                Log::Errorf("prefs: store {} is damaged ({}) and {}; nothing is saved until the game closes", file, why,
                            moveWhy);
                OpenMemory();
                return;
            }
            status.setAside = aside;
            Log::Errorf("prefs: store {} could not be used ({}); moved it to {} and started a fresh store", file, why,
                        aside);
            outcome = TryOpen(file, why);
        }
        if (outcome == OpenOutcome::Ok) {
            path = file;
            return;
        }
        StopSaving(outcome == OpenOutcome::Damaged ? StoreProblem::WriteFailed : Diagnose(failRc, failErrno, file),
                   why);
        OpenMemoryCopy(file);
    }

    // Runs the shared lookup for key; calls read(stmt) if the key exists.
    template <typename Read>
    bool Lookup(const std::string& key, Read&& read) const {
        if (!get) return false;
        StmtUse use(get);
        BindText(get, 1, key);
        const int rc = sqlite3_step(get);
        if (rc == SQLITE_ROW) {
            read(get);
            return true;
        }
        if (rc != SQLITE_DONE) Log::Errorf("prefs: cannot read '{}': {}", key, Error());
        return false;
    }

    // One statement in autocommit mode is one transaction: committed (and synced) before
    // this returns, or not applied at all. A file that refuses the write is left as it was
    // and the write goes to a copy in memory, so the game reads back what it wrote.
    template <typename Bind>
    bool Write(sqlite3_stmt* Impl::*which, const std::string& key, const char* what, Bind&& bind) {
        int rc = Step(this->*which, bind);
        if (rc == SQLITE_DONE) return status.saving;
        if (!path.empty()) {
            const std::string file = path;
            StopSaving(Diagnose(rc, sqlite3_system_errno(db), file), Error());
            if (!CopyIntoMemory(db)) OpenMemoryCopy(file);
            rc = Step(this->*which, bind);
            if (rc == SQLITE_DONE) return false;  // kept for this session only
        }
        Log::Errorf("prefs: cannot {} '{}' in memory: {}", what, key, Error());
        return false;
    }

    template <typename Bind>
    static int Step(sqlite3_stmt* s, Bind& bind) {
        if (!s) return SQLITE_MISUSE;
        StmtUse use(s);
        bind(s);
        return sqlite3_step(s);
    }
};

const char* StoreProblemName(StoreProblem problem) {
    switch (problem) {
        case StoreProblem::None:
            return "none";
        case StoreProblem::DiskFull:
            return "disk full";
        case StoreProblem::NoPermission:
            return "no permission";
        case StoreProblem::ReadOnly:
            return "read-only";
        case StoreProblem::InUse:
            return "in use";
        case StoreProblem::WriteFailed:
            return "write failed";
        case StoreProblem::Damaged:
            return "damaged";
    }
    return "unknown";
}

PrefsStore::PrefsStore() : impl_(std::make_unique<Impl>()) { impl_->OpenMemory(); }

PrefsStore::PrefsStore(const std::string& path, const PrefsOpenOptions& options) : impl_(std::make_unique<Impl>()) {
    try {
        impl_->OpenFile(path, options);
    } catch (const std::exception& e) {
        Log::Errorf("prefs: cannot open store {}: {}", path, e.what());
        impl_->CloseDb();
        impl_->OpenMemory();
    }
}

PrefsStore::~PrefsStore() = default;

bool PrefsStore::HasKey(const std::string& key) const {
    std::lock_guard lock(impl_->mutex);
    return impl_->Lookup(key, [](sqlite3_stmt*) {});
}

PrefKind PrefsStore::KindOf(const std::string& key) const {
    std::lock_guard lock(impl_->mutex);
    PrefKind kind = PrefKind::None;
    impl_->Lookup(key, [&](sqlite3_stmt* s) { kind = KindFromColumn(s, 0); });
    return kind;
}

std::string PrefsStore::GetString(const std::string& key, const std::string& def) const {
    std::lock_guard lock(impl_->mutex);
    std::string value = def;
    impl_->Lookup(key, [&](sqlite3_stmt* s) {
        if (KindFromColumn(s, 0) == PrefKind::String) value = ColumnText(s, 1);
    });
    return value;
}

int PrefsStore::GetInt(const std::string& key, int def) const {
    std::lock_guard lock(impl_->mutex);
    int value = def;
    impl_->Lookup(key, [&](sqlite3_stmt* s) {
        int n = 0;
        if (KindFromColumn(s, 0) == PrefKind::Int && ColumnInt(s, 2, n)) value = n;
    });
    return value;
}

bool PrefsStore::SetString(const std::string& key, const std::string& value) {
    std::lock_guard lock(impl_->mutex);
    return impl_->Write(&Impl::put, key, "store", [&](sqlite3_stmt* s) {
        BindText(s, 1, key);
        sqlite3_bind_int(s, 2, kKindString);
        BindText(s, 3, value);
        sqlite3_bind_null(s, 4);
    });
}

bool PrefsStore::SetInt(const std::string& key, int value) {
    std::lock_guard lock(impl_->mutex);
    return impl_->Write(&Impl::put, key, "store", [&](sqlite3_stmt* s) {
        BindText(s, 1, key);
        sqlite3_bind_int(s, 2, kKindInt);
        sqlite3_bind_null(s, 3);
        sqlite3_bind_int64(s, 4, value);
    });
}

bool PrefsStore::DeleteKey(const std::string& key) {
    std::lock_guard lock(impl_->mutex);
    return impl_->Write(&Impl::del, key, "delete", [&](sqlite3_stmt* s) { BindText(s, 1, key); });
}

std::vector<PrefEntry> PrefsStore::Entries() const {
    std::lock_guard lock(impl_->mutex);
    std::vector<PrefEntry> out;
    sqlite3_stmt* s = impl_->all;
    if (!s) return out;
    StmtUse use(s);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        PrefEntry e;
        e.key = ColumnText(s, 0);
        e.kind = KindFromColumn(s, 1);
        if (e.kind == PrefKind::String) e.text = ColumnText(s, 2);
        if (e.kind == PrefKind::Int && !ColumnInt(s, 3, e.number)) e.kind = PrefKind::None;
        out.push_back(std::move(e));
    }
    if (rc != SQLITE_DONE) Log::Errorf("prefs: cannot list keys: {}", impl_->Error());
    return out;
}

std::vector<std::string> PrefsStore::Keys() const {
    std::vector<std::string> keys;
    for (auto& e : Entries()) keys.push_back(std::move(e.key));
    return keys;
}

bool PrefsStore::Flush() {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->db || impl_->path.empty()) return true;
    const int rc = sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    Log::Errorf("prefs: cannot write the log of {} into the store: {}", impl_->path, impl_->Error());
    return false;
}

bool PrefsStore::InMemory() const { return impl_->path.empty(); }
const std::string& PrefsStore::Path() const { return impl_->path; }

StoreStatus PrefsStore::Status() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->status;
}

namespace {

struct CurrentStore {
    std::mutex mutex;
    std::unique_ptr<PrefsStore> store;
    std::unique_ptr<FolderLock> lock;  // released after the store is closed
    std::function<void()> onCommit;
};

CurrentStore& Global() {
    static CurrentStore current;
    return current;
}

// Caller holds Global().mutex.
PrefsStore& CurrentLocked() {
    auto& g = Global();
    if (!g.store) g.store = std::make_unique<PrefsStore>();
    return *g.store;
}

// A write on the current store; the commit listener hears of it once the lock is let go.
template <class Write>
bool WriteCurrent(Write&& write) {
    auto& g = Global();
    std::function<void()> tell;
    bool ok = false;
    {
        std::lock_guard lock(g.mutex);
        PrefsStore& store = CurrentLocked();
        ok = write(store);
        if (ok && !store.InMemory()) tell = g.onCommit;
    }
    if (tell) tell();
    return ok;
}

}  // namespace

void Prefs::Open(const std::string& dir, bool setAsideDamage) {
    auto& g = Global();
    std::lock_guard lock(g.mutex);
    g.store.reset();  // release the old file before the new one is checked
    g.lock.reset();
    try {
        std::error_code ec;
        if (!dir.empty()) fs::create_directories(dir, ec);
        if (ec) Log::Errorf("prefs: cannot create data folder {}: {}", dir, ec.message());
        g.lock = std::make_unique<FolderLock>(dir.empty() ? "." : dir, "prefs.lock");
        PrefsOpenOptions options;
        options.setAsideDamage = setAsideDamage;
        options.heldElsewhere = g.lock->state() == FolderLock::State::HeldByOther;
        if (g.lock->state() == FolderLock::State::Unavailable)
            Log::Warningf("prefs: cannot lock the data folder ({}); another copy of the game could share it",
                          g.lock->why());
        g.store = std::make_unique<PrefsStore>((fs::path(dir) / "prefs.db").string(), options);
    } catch (const std::exception& e) {
        Log::Errorf("prefs: cannot open a store in {}: {}", dir, e.what());
    }
}

void Prefs::Close() {
    auto& g = Global();
    std::lock_guard lock(g.mutex);
    g.store.reset();
    g.lock.reset();
}

PrefsStore& Prefs::Current() {
    std::lock_guard lock(Global().mutex);
    return CurrentLocked();
}

bool Prefs::HasKey(const std::string& key) {
    std::lock_guard lock(Global().mutex);
    return CurrentLocked().HasKey(key);
}

std::string Prefs::GetString(const std::string& key, const std::string& def) {
    std::lock_guard lock(Global().mutex);
    return CurrentLocked().GetString(key, def);
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    WriteCurrent([&](PrefsStore& s) { return s.SetString(key, value); });
}

int Prefs::GetInt(const std::string& key, int def) {
    std::lock_guard lock(Global().mutex);
    return CurrentLocked().GetInt(key, def);
}

void Prefs::SetInt(const std::string& key, int value) {
    WriteCurrent([&](PrefsStore& s) { return s.SetInt(key, value); });
}

void Prefs::DeleteKey(const std::string& key) {
    WriteCurrent([&](PrefsStore& s) { return s.DeleteKey(key); });
}

std::vector<std::string> Prefs::Keys() {
    std::lock_guard lock(Global().mutex);
    return CurrentLocked().Keys();
}

bool Prefs::Flush() {
    return WriteCurrent([](PrefsStore& s) { return s.Flush(); });
}

void Prefs::SetCommitListener(std::function<void()> listener) {
    std::lock_guard lock(Global().mutex);
    Global().onCommit = std::move(listener);
}

StoreStatus Prefs::Status() {
    std::lock_guard lock(Global().mutex);
    return CurrentLocked().Status();
}

}  // namespace eng
