/*
 * Works out the data folder's path through a chain of fallbacks: the override, the XDG variable,
 * the home folder, and last the working directory.
 */
#include "engine/store/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

std::string EnvOrEmpty(const char* name) {
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string HomeDir() {
    std::string home = EnvOrEmpty("HOME");
    if (!home.empty()) return home;
    // Services and some launchers start us without HOME.
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    // A user without an entry gives 0 with found null, so both are checked. pw_dir points into
    // buf; the returned string copies it before buf goes.
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir) return found->pw_dir;
    return {};
}

// "<base>/<appFolder>/" with exactly one separator at each joint.
std::string Under(const fs::path& base, const std::string& appFolder) { return (base / appFolder / "").string(); }

}  // namespace

std::string ResolveDataDir(const std::string& overrideDir, const std::string& appFolder) {
    if (!overrideDir.empty()) return overrideDir;
    const std::string xdg = EnvOrEmpty("XDG_DATA_HOME");
    if (!xdg.empty() && fs::path(xdg).is_absolute()) return Under(xdg, appFolder);
    const std::string home = HomeDir();
    if (home.empty()) {
        Log::Warningf("data dir: no home folder known; using ./{}/", appFolder);
        return Under(".", appFolder);
    }
    return Under(fs::path(home) / ".local" / "share", appFolder);
}

}  // namespace eng
