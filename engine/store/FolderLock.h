#pragma once
// An advisory lock on a data folder, held for as long as the object lives, so two copies of
// the game never write one store. The lock is a file ("<dir>/<name>") locked with flock: the
// kernel drops it when the process ends, however it ends, so a crash never leaves it stuck.
#include <string>

namespace eng {

class FolderLock {
public:
    enum class State {
        Held,         // ours until this object goes
        HeldByOther,  // another process holds it
        Unavailable,  // the lock file could not be opened (read-only or missing folder)
    };

    FolderLock(const std::string& dir, const std::string& name);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return state_; }
    const std::string& why() const { return why_; }  // set unless Held

private:
    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string why_;
};

}  // namespace eng
