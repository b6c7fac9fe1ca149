#pragma once
// `tansy walk SCENE [--script FILE] [--ads POLICY] [--data-dir DIR]`: plays the chapter; 0 when the
// win panel opens (or, for a script whose goal is "steps", when its last step is over).
#include <string>
#include <vector>

namespace app {

int RunWalk(const std::vector<std::string>& args);

}  // namespace app
