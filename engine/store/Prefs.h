#pragma once
// Saved data that outlives the process: settings, progress flags, counters.
// A key holds either a string or an int; the two kinds never convert into each other.
//
// Game code goes through the static Prefs calls, which act on one process-wide current
// store. Until Prefs::Open is called (and again after Prefs::Close) that store lives in
// memory only, so headless tests and tools can use Prefs without touching any file.
//
// Every write is on disk when the call returns; a store file that is damaged or not a
// database is moved aside (never deleted) and a fresh one is started. No call throws:
// failures are logged and reads fall back to the default.
#include <memory>
#include <string>
#include <vector>

namespace eng {

enum class PrefKind { None, String, Int };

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
    // The store in the file at path, created if missing. If the file cannot be used even
    // after moving a damaged one aside, the store runs in memory (see InMemory).
    explicit PrefsStore(const std::string& path);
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

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class Prefs {
public:
    // Makes <dir>/prefs.db the current store, creating dir if needed.
    static void Open(const std::string& dir);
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
};

}  // namespace eng
