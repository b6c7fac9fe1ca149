#pragma once
// `tansy walk SCENE [--data-dir DIR]`: plays the chapter; 0 when the win panel opens.
#include <string>
#include <vector>

namespace app {

int RunWalk(const std::vector<std::string>& args);

}  // namespace app
