/*
 * Tells a usable store file from a damaged one and moves stores to and from set-aside names by
 * plain renames. AsideKey turns a set-aside name into a sortable stamp and number; SetAsideStores
 * sorts by that key, and SetAside uses it to choose the next name and to prune. RestoreStore runs
 * CheckStore first, then SetAside on the store in place, then its own renames. Nothing is
 * remembered between calls: the folder listing is the only record, so the name format written in
 * SetAside and read in AsideKey must change together.
 */
#include "engine/store/StoreFiles.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// symlink_status does not follow links, so a dangling link still counts as a taken name.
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

// Orders set-aside names by stamp, then by the -N that follows a stamp already taken.
// Empty stamp when name is not a set-aside name of prefix.
std::pair<std::string, long> AsideKey(const std::string& name, const std::string& prefix) {
    if (name.rfind(prefix, 0) != 0) return {};
    const std::string rest = name.substr(prefix.size());
    static constexpr size_t kStamp = 15;  // YYYYMMDD-HHMMSS
    if (rest.size() < kStamp) return {};
    for (size_t i = 0; i < kStamp; ++i)
        if (i == 8 ? rest[i] != '-' : (rest[i] < '0' || rest[i] > '9')) return {};
    // A bare stamp counts as number 1, so the next store of the same second, -2, sorts as newer.
    if (rest.size() == kStamp) return {rest, 1};
    // At most nine digits pass, so n fits even a 32-bit long. A stamp followed by -wal or -shm
    // gets past this line but fails the digit test below, which keeps siblings out of the list.
    if (rest[kStamp] != '-' || rest.size() == kStamp + 1 || rest.size() > kStamp + 10) return {};
    long n = 0;
    for (size_t i = kStamp + 1; i < rest.size(); ++i) {
        if (rest[i] < '0' || rest[i] > '9') return {};
        n = n * 10 + (rest[i] - '0');
    }
    return {rest.substr(0, kStamp), n};
}

void RemoveWithSiblings(const std::string& file) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file + suffix, ec);
}

}  // namespace

bool LooksDamaged(const std::string& file, std::string& why) {
    static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with its NUL
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;  // missing, or unreadable: opening it tells which
    char head[sizeof kMagic] = {};
    in.read(head, sizeof head);
    const auto got = in.gcount();
    if (got == 0) {
        why = "the file is empty";
        return true;
    }
    // A file of 1 to 15 bytes is too short for the header. Damage further in is not seen here;
    // CheckStore finds that with quick_check.
    if (got < static_cast<std::streamsize>(sizeof head) || std::memcmp(head, kMagic, sizeof head) != 0) {
        why = "not a database";
        return true;
    }
    return false;
}

std::vector<std::string> SetAsideStores(const std::string& file) {
    const fs::path path(file);
    const std::string prefix = path.filename().string() + ".corrupt-";
    std::vector<std::pair<std::pair<std::string, long>, std::string>> found;
    std::error_code ec;
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    // An error ends the scan, and what was found so far is still sorted and returned.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        auto key = AsideKey(name, prefix);
        if (!key.first.empty()) found.emplace_back(std::move(key), it->path().string());
    }
    // Fixed-width stamps sort by time as text, but the suffix must compare as a number: -10 is
    // newer than -9.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> out;
    for (auto& f : found) out.push_back(std::move(f.second));
    return out;
}

std::string SetAside(const std::string& file, std::string& why, const std::string& spare) {
    const std::string stamp = Stamp();
    const std::string base = file + ".corrupt-" + stamp;
    // Past the highest number this second has used, never into a gap pruning left: the
    // newest must sort newest, or it would be the next one deleted.
    long n = 0;
    const std::string prefix = fs::path(file).filename().string() + ".corrupt-";
    for (const auto& taken : SetAsideStores(file)) {
        const auto key = AsideKey(fs::path(taken).filename().string(), prefix);
        if (key.first == stamp) n = std::max(n, key.second);
    }
    // With only the bare stamp taken, n is 1 and the name ends in -2; with -2 and -5 taken it ends
    // in -6.
    std::string aside = n == 0 ? base : base + "-" + std::to_string(n + 1);
    // Siblings are tested too, since a leftover -wal under the new name would be taken for the
    // moved store's own log.
    while (PathExists(aside) || PathExists(aside + "-wal") || PathExists(aside + "-shm"))
        aside = base + "-" + std::to_string(++n + 1);

    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        why = "cannot move " + file + " to " + aside + ": " + ec.message();
        return {};
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string from = file + suffix;
        if (!PathExists(from)) continue;
        fs::rename(from, aside + suffix, ec);
        if (ec) {
            why = "cannot move " + from + " to " + aside + suffix + ": " + ec.message();
            return {};
        }
    }
    const auto kept = SetAsideStores(file);
    // The list is newest first, so with five stores indexes 3 and 4 are deleted; spare stays even
    // when that leaves more than the limit.
    for (size_t i = kKeptSetAsideStores; i < kept.size(); ++i) {
        if (kept[i] == spare) continue;
        Log::Infof("prefs: deleting the old set-aside store {}", kept[i]);
        RemoveWithSiblings(kept[i]);
    }
    return aside;
}

std::string RestoreStore(const std::string& file, const std::string& from, std::string& replaced) {
    replaced.clear();
    // Checked before anything moves, so a bad from leaves the present store where it is.
    if (std::string why = CheckStore(from); !why.empty()) return why;
    std::error_code ec;
    if (PathExists(file)) {
        std::string why;
        // from is spared: it may well be the oldest of the set-aside stores.
        replaced = SetAside(file, why, from);
        if (replaced.empty()) return why;
    }
    // The -wal goes along because it may hold commits that are not yet in the main file.
    for (const char* suffix : {"", "-wal"}) {
        if (!PathExists(from + suffix)) continue;
        fs::rename(from + suffix, file + suffix, ec);
        if (ec) return "cannot move " + from + suffix + " to " + file + suffix + ": " + ec.message();
    }
    fs::remove(from + "-shm", ec);  // a shared-memory index is rebuilt from the log
    return {};
}

std::string CheckStore(const std::string& file) {
    std::string why;
    if (!PathExists(file)) return "no such file";
    if (LooksDamaged(file, why)) return why;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    // Puts the first column of the first row in result. A statement without a row leaves rc at
    // SQLITE_DONE and so counts as failed.
    auto query = [&](const char* sql, std::string& result) {
        sqlite3_stmt* s = nullptr;
        rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        if (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            result = t ? t : "";
            rc = SQLITE_OK;
        }
        sqlite3_finalize(s);
        return rc == SQLITE_OK;
    };
    std::string result;
    // quick_check reports damage as rows of text, so a query that succeeds is not enough: the text
    // must be ok. The last query names the columns, so a sound database without our table fails in
    // prepare, while an empty prefs table passes with a count of 0.
    if (rc != SQLITE_OK || !query("PRAGMA quick_check", result)) {
        why = sqlite3_errmsg(db);
    } else if (result != "ok") {
        why = "quick_check: " + result;
    } else if (!query("SELECT count(*) FROM (SELECT key, kind, text, num FROM prefs)", result)) {
        why = std::string("no prefs table of ours: ") + sqlite3_errmsg(db);
    }
    // Also needed after a failed open, which can still hand back a handle. why already holds its
    // own copy of the message.
    sqlite3_close_v2(db);
    return why;
}

}  // namespace eng
