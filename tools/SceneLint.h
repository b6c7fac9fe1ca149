#pragma once
// Checks every scene file under assets/scenes: each must load with no error line (types,
// fields and references all resolve). `tansy lint` runs it; so do the tests.
#include <string>
#include <vector>

namespace tools {

struct LintProblem {
    std::string scene;
    std::string message;
};

// All scene names found under assets/scenes ("_Game/Scenes/Chapter 1" keeps its folders).
std::vector<std::string> ListScenes();
std::vector<LintProblem> LintScenes(const std::vector<std::string>& scenes);

}  // namespace tools
