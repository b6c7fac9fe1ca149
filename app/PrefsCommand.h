#pragma once
// `tansy prefs ...`: look at and change the saved-data store from a shell.
#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// args are the words after "prefs". "--data-dir DIR" may appear anywhere (before a "--"
// that ends options) and opens the store in ResolveDataDir(DIR); without it an already
// open file store is used, else the default data folder is opened.
// Commands: list | get KEY | set KEY TEXT | set-int KEY N | delete KEY | recover [FILE] | help.
// Returns 0 on success, 1 when the key is missing, 2 on bad usage, 3 when the store has a
// problem (said on err). It never sets a damaged store aside: that is the game's call.
int RunPrefsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace app
