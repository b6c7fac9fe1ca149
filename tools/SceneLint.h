#pragma once
// `tansy lint`: checks every scene under assets/scenes and every prefab under assets/prefabs,
// each on its own. A file must load with no error line (types, fields and references resolve;
// required references are set) and its content must make sense:
//   - tags and layers are names from the tag and layer tables, enumeration values are names;
//   - translation keys exist in every language file, sound and sprite names exist;
//   - a chapter scene lists as many quests as its chapter file describes, and every object
//     that reports to a quest (collectables, holdables, machines, doors) is bound to one of them;
//   - in a scene with a player, every floor lies over a kill volume (KillVolumeLint.h);
//   - a walkthrough beside the scene names only objects the scene has.
// One problem per line, naming file, object and field.
#include <string>
#include <vector>

namespace tools {

struct LintProblem {
    std::string file;     // "scenes/Home", "prefabs/Props/Door"
    std::string message;  // "object 'A/B': component 'Door': field 'leaf': ..."
};

// All scene names found under assets/scenes ("_Game/Scenes/Chapter 1" keeps its folders).
std::vector<std::string> ListScenes();
// All prefab names found under assets/prefabs ("Props/Door").
std::vector<std::string> ListPrefabs();

std::vector<LintProblem> LintScenes(const std::vector<std::string>& scenes);
std::vector<LintProblem> LintPrefabs(const std::vector<std::string>& prefabs);
// Every scene and prefab of the asset root.
std::vector<LintProblem> LintAll();

// `tansy lint --names`: the layer names and, per component type, the value names of its
// enumeration fields, as JSON, for scripts that rewrite data from numbers to names:
// {"layers": {"3": "HandTarget"}, "components": {"Light": {"kind": {"1": "Point"}}}}
std::string NameTablesJson();

}  // namespace tools
