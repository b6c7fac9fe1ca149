#pragma once
// Where the game keeps files that must outlive it (the prefs store among them).
#include <string>

namespace eng {

// overrideDir when it is not empty (returned as given); otherwise
// $XDG_DATA_HOME/<appFolder>/ when XDG_DATA_HOME is an absolute path (a relative one is
// ignored, as the XDG rules ask); otherwise $HOME/.local/share/<appFolder>/, taking the
// home folder from the user database when HOME is unset or empty. Nothing is created.
std::string ResolveDataDir(const std::string& overrideDir, const std::string& appFolder);

}  // namespace eng
