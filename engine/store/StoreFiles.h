#pragma once
// The store file as a file: telling damage from a store, setting a damaged store aside
// ("<file>.corrupt-<stamp>[-N]", with its -wal and -shm), and bringing one back.
#include <string>
#include <vector>

namespace eng {

// How many set-aside stores are kept beside the store; older ones are deleted.
inline constexpr int kKeptSetAsideStores = 3;

// True for a file that cannot be a store as it stands: empty (a truncated store; a new store
// is never left empty) or not starting like an SQLite database. A missing file is not.
bool LooksDamaged(const std::string& file, std::string& why);

// Moves file and its -wal/-shm siblings to a free set-aside name, then deletes the oldest
// set-aside stores beyond kKeptSetAsideStores, never spare. Returns the new name, or empty
// (with why) if the file could not be moved: a stale -wal left beside a fresh store would be
// replayed into it, so that counts as a failure too.
std::string SetAside(const std::string& file, std::string& why, const std::string& spare = "");

// The set-aside stores of file, newest first.
std::vector<std::string> SetAsideStores(const std::string& file);

// Puts the set-aside store from back as file once it passes CheckStore; a store already at
// file is set aside first (its new name in replaced). Empty on success, else why not. The
// caller holds the folder's lock and has file closed.
std::string RestoreStore(const std::string& file, const std::string& from, std::string& replaced);

// Empty when file opens as a healthy store (read-only, nothing changed), else why not.
std::string CheckStore(const std::string& file);

}  // namespace eng
