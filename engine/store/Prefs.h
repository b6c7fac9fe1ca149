#pragma once
// Saved data that outlives the process: settings, progress flags, counters.
// A key holds either a string or an int; the two kinds never convert into each other.
//
// Game code goes through the static Prefs calls, which act on one process-wide current
// store. Until Prefs::Open is called (and again after Prefs::Close) that store lives in
// memory only, so headless tests and tools can use Prefs without touching any file.
//
// Every write is committed when the call returns: it outlives the process being killed at
// once, and outlives a power cut once synced (at a pause flush, at close, or when the log
// fills). Only proven damage (not a database, empty, or a failed integrity check) sets a
// store file aside, and a fresh one is started. Any other failure (no space, no permission,
// read-only, in use, an I/O error), at open or at a later write, leaves the file as it is:
// the store goes on in memory from what it could read, nothing more is saved until the game
// closes, and Status() says why, so the game can tell the player. No call throws: failures
// are logged and reads fall back to the default.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

enum class PrefKind { None, String, Int };

// Why the store is not saving, or what happened to it at open.
enum class StoreProblem {
    None,
    DiskFull,      // no space left on the device
    NoPermission,  // the file or its folder may not be written
    ReadOnly,      // a read-only file, folder or device
    InUse,         // another copy of the game holds the data folder (or the file's lock)
    WriteFailed,   // any other I/O failure, such as a folder where a file belongs
    Damaged,       // the file is not a usable store: set aside (saving goes on), or left be
};
const char* StoreProblemName(StoreProblem problem);

struct StoreStatus {
    StoreProblem problem = StoreProblem::None;
    bool saving = true;    // false: changes last only until the process ends
    std::string file;      // the store file the status is about; empty in memory
    std::string reason;    // what failed, in SQLite's or the system's words
    std::string setAside;  // where a damaged store was moved, if it was
};

struct PrefsOpenOptions {
    // Move a damaged store aside and start afresh (the game), or leave it and report (tools).
    bool setAsideDamage = true;
    // Another process owns the store: read a copy, never write the file.
    bool heldElsewhere = false;
};

struct PrefEntry {
    std::string key;
    PrefKind kind = PrefKind::None;
    std::string text;  // set for String
    int number = 0;    // set for Int
};

class PrefsStore {
public:
    // An empty store in memory.
    PrefsStore();
    // The store in the file at path, created if missing. If the file cannot be written,
    // the store runs in memory on a copy of what could be read (see Status).
    explicit PrefsStore(const std::string& path, const PrefsOpenOptions& options = {});
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    bool HasKey(const std::string& key) const;
    PrefKind KindOf(const std::string& key) const;
    std::string GetString(const std::string& key, const std::string& def = "") const;
    int GetInt(const std::string& key, int def = 0) const;
    // Writes return false (and log why) when the change could not be stored.
    bool SetString(const std::string& key, const std::string& value);
    bool SetInt(const std::string& key, int value);
    bool DeleteKey(const std::string& key);
    std::vector<std::string> Keys() const;   // sorted byte-wise
    std::vector<PrefEntry> Entries() const;  // sorted like Keys
    // Moves every committed write from the write-ahead log into the store file and empties
    // the log, so the file alone holds everything (before the application may be killed in
    // the background). True when done or nothing needs doing (in memory).
    bool Flush();

    bool InMemory() const;
    const std::string& Path() const;  // file in use; empty when in memory
    StoreStatus Status() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class Prefs {
public:
    // Makes <dir>/prefs.db the current store, creating dir if needed, and holds the
    // folder's lock (<dir>/prefs.lock) until Close: when another process holds it, the store
    // is a read-only copy with the InUse status. setAsideDamage as in PrefsOpenOptions.
    static void Open(const std::string& dir, bool setAsideDamage = true);
    // Closes the current file store; the current store is then a fresh, empty one in memory.
    static void Close();
    // Open and Close must not run while another thread uses the reference returned here.
    static PrefsStore& Current();

    static bool HasKey(const std::string& key);
    static std::string GetString(const std::string& key, const std::string& def = "");
    static void SetString(const std::string& key, const std::string& value);
    static int GetInt(const std::string& key, int def = 0);
    static void SetInt(const std::string& key, int value);
    static void DeleteKey(const std::string& key);
    static std::vector<std::string> Keys();
    static bool Flush();
    static StoreStatus Status();
    // Called after every write (or flush) that reached the current store's file, outside the
    // store's lock; a browser copies the data folder to its lasting storage then.
    static void SetCommitListener(std::function<void()> listener);
};

}  // namespace eng
