#pragma once
// The linter's fall check: in a scene with a player, every surface the player can stand on must
// lie, seen from above, inside one kill volume (a DeathItem trigger) below it, so walking off
// any of its edges ends in death rather than in an endless fall.
#include <string>
#include <vector>

#include "tools/SceneLint.h"

namespace eng {
class Engine;
}

namespace tools {

void CheckKillVolumes(eng::Engine& engine, const std::string& file, std::vector<LintProblem>& out);

}  // namespace tools
