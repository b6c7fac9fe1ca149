#include "engine/store/Prefs.h"

#include <sqlite3.h>

#include <climits>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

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

// True for a non-empty file that does not start like an SQLite database (an empty file is
// a valid, empty database).
bool HasForeignHeader(const std::string& file) {
    static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with its NUL
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    char head[sizeof kMagic] = {};
    in.read(head, sizeof head);
    const auto got = in.gcount();
    return got > 0 && (got < static_cast<std::streamsize>(sizeof head) || std::memcmp(head, kMagic, sizeof head) != 0);
}

bool PathExists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

std::string Stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Moves file and its -wal/-shm siblings to a free "<file>.corrupt-<stamp>[-N]" name.
// Returns the new name, or empty if the file could not be moved. A stale -wal left
// beside a fresh database would be replayed into it, so that counts as a failure too.
std::string SetAside(const std::string& file) {
    const std::string base = file + ".corrupt-" + Stamp();
    std::string aside = base;
    for (int n = 2; PathExists(aside) || PathExists(aside + "-wal") || PathExists(aside + "-shm"); ++n)
        aside = base + "-" + std::to_string(n);

    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        Log::Errorf("prefs: cannot move damaged store {} to {}: {}", file, aside, ec.message());
        return {};
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string from = file + suffix;
        if (!PathExists(from)) continue;
        fs::rename(from, aside + suffix, ec);
        if (ec) {
            Log::Errorf("prefs: cannot move {} to {}: {}", from, aside + suffix, ec.message());
            return {};
        }
    }
    return aside;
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
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* all = nullptr;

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

    static OpenOutcome Classify(int rc) {
        switch (rc & 0xff) {
            case SQLITE_BUSY:
            case SQLITE_LOCKED:
            case SQLITE_NOMEM:
            case SQLITE_FULL:
            case SQLITE_READONLY:
                return OpenOutcome::Failed;
            default:
                return OpenOutcome::Damaged;
        }
    }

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

    // Opens file (":memory:" for none) and makes sure it is a usable prefs store.
    // On failure the connection is closed and why holds the reason.
    OpenOutcome TryOpen(const std::string& file, std::string& why) {
        const bool memory = file == ":memory:";
        int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        auto fail = [&](OpenOutcome outcome) {
            why = Error();
            CloseDb();
            return outcome;
        };
        if (rc != SQLITE_OK) return fail(Classify(rc));
        // Another copy of the game may hold the file for a moment; wait rather than fail.
        sqlite3_busy_timeout(db, 2000);

        // Nothing below may change the file until it is known to be ours: a damaged
        // store must be moved aside exactly as it was found.
        std::string result;
        if (!Pragma("PRAGMA quick_check", result, rc)) return fail(Classify(rc));
        if (result != "ok") {
            CloseDb();
            why = "quick_check: " + result;
            return OpenOutcome::Damaged;
        }
        if (!Pragma("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", result, rc))
            return fail(Classify(rc));
        if (result != "0") {
            // A prefs table of some other shape: not a store of ours.
            sqlite3_stmt* probe = nullptr;
            rc = sqlite3_prepare_v2(db, "SELECT key, kind, text, num FROM prefs", -1, &probe, nullptr);
            sqlite3_finalize(probe);
            if (rc != SQLITE_OK) return fail(OpenOutcome::Damaged);
        }
        if (!memory && sqlite3_db_readonly(db, "main") == 1) {
            CloseDb();
            why = "the file is read-only";
            return OpenOutcome::Failed;
        }
        if (!memory) {
            if (!Pragma("PRAGMA journal_mode=WAL", result, rc)) return fail(Classify(rc));
            if (result != "wal") Log::Warningf("prefs: {} runs in journal mode '{}', not wal", file, result);
        }
        // FULL syncs the log on every commit, so a write that returned survives power loss.
        if (!Exec("PRAGMA synchronous=FULL", rc)) return fail(Classify(rc));
        if (!Exec("CREATE TABLE IF NOT EXISTS prefs("
                  "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, text TEXT, num INTEGER)",
                  rc))
            return fail(Classify(rc));

        const std::pair<sqlite3_stmt**, const char*> statements[] = {
            {&get, "SELECT kind, text, num FROM prefs WHERE key = ?1"},
            {&put, "INSERT OR REPLACE INTO prefs(key, kind, text, num) VALUES(?1, ?2, ?3, ?4)"},
            {&del, "DELETE FROM prefs WHERE key = ?1"},
            {&all, "SELECT key, kind, text, num FROM prefs ORDER BY key"},
        };
        for (const auto& [stmt, sql] : statements) {
            rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
            if (rc != SQLITE_OK) return fail(Classify(rc));
        }
        return OpenOutcome::Ok;
    }

    void OpenMemory() {
        std::string why;
        path.clear();
        if (TryOpen(":memory:", why) != OpenOutcome::Ok) Log::Errorf("prefs: cannot open a store in memory: {}", why);
    }

    void OpenFile(const std::string& file) {
        std::string why;
        // Garbage is caught before SQLite sees it: opening it could reset a -wal beside it.
        OpenOutcome outcome = HasForeignHeader(file) ? OpenOutcome::Damaged : TryOpen(file, why);
        if (outcome == OpenOutcome::Damaged && why.empty()) why = "not a database";
        if (outcome == OpenOutcome::Damaged && PathExists(file)) {
            const std::string aside = SetAside(file);
            if (!aside.empty()) {
                Log::Errorf("prefs: store {} could not be used ({}); moved it to {} and started a fresh store", file,
                            why, aside);
                outcome = TryOpen(file, why);
            }
        }
        if (outcome == OpenOutcome::Ok) {
            path = file;
            return;
        }
        Log::Errorf("prefs: cannot open store {} ({}); saved data will not persist this session", file, why);
        OpenMemory();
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
    // this returns, or not applied at all.
    bool Write(sqlite3_stmt* s, const std::string& key, const char* what) {
        if (!s) return false;
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_DONE) return true;
        Log::Errorf("prefs: cannot {} '{}' in {}: {}", what, key, path.empty() ? "memory" : path, Error());
        return false;
    }
};

PrefsStore::PrefsStore() : impl_(std::make_unique<Impl>()) { impl_->OpenMemory(); }

PrefsStore::PrefsStore(const std::string& path) : impl_(std::make_unique<Impl>()) {
    try {
        impl_->OpenFile(path);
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
    sqlite3_stmt* s = impl_->put;
    if (!s) return false;
    StmtUse use(s);
    BindText(s, 1, key);
    sqlite3_bind_int(s, 2, kKindString);
    BindText(s, 3, value);
    sqlite3_bind_null(s, 4);
    return impl_->Write(s, key, "store");
}

bool PrefsStore::SetInt(const std::string& key, int value) {
    std::lock_guard lock(impl_->mutex);
    sqlite3_stmt* s = impl_->put;
    if (!s) return false;
    StmtUse use(s);
    BindText(s, 1, key);
    sqlite3_bind_int(s, 2, kKindInt);
    sqlite3_bind_null(s, 3);
    sqlite3_bind_int64(s, 4, value);
    return impl_->Write(s, key, "store");
}

bool PrefsStore::DeleteKey(const std::string& key) {
    std::lock_guard lock(impl_->mutex);
    sqlite3_stmt* s = impl_->del;
    if (!s) return false;
    StmtUse use(s);
    BindText(s, 1, key);
    return impl_->Write(s, key, "delete");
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

namespace {

struct CurrentStore {
    std::mutex mutex;
    std::unique_ptr<PrefsStore> store;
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

}  // namespace

void Prefs::Open(const std::string& dir) {
    auto& g = Global();
    std::lock_guard lock(g.mutex);
    g.store.reset();  // release the old file before the new one is checked
    try {
        std::error_code ec;
        if (!dir.empty()) fs::create_directories(dir, ec);
        if (ec) Log::Errorf("prefs: cannot create data folder {}: {}", dir, ec.message());
        g.store = std::make_unique<PrefsStore>((fs::path(dir) / "prefs.db").string());
    } catch (const std::exception& e) {
        Log::Errorf("prefs: cannot open a store in {}: {}", dir, e.what());
    }
}

void Prefs::Close() {
    auto& g = Global();
    std::lock_guard lock(g.mutex);
    g.store.reset();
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
    std::lock_guard lock(Global().mutex);
    CurrentLocked().SetString(key, value);
}

int Prefs::GetInt(const std::string& key, int def) {
    std::lock_guard lock(Global().mutex);
    return CurrentLocked().GetInt(key, def);
}

void Prefs::SetInt(const std::string& key, int value) {
    std::lock_guard lock(Global().mutex);
    CurrentLocked().SetInt(key, value);
}

void Prefs::DeleteKey(const std::string& key) {
    std::lock_guard lock(Global().mutex);
    CurrentLocked().DeleteKey(key);
}

std::vector<std::string> Prefs::Keys() {
    std::lock_guard lock(Global().mutex);
    return CurrentLocked().Keys();
}

bool Prefs::Flush() {
    std::lock_guard lock(Global().mutex);
    return CurrentLocked().Flush();
}

}  // namespace eng
