#include "tools/SceneLint.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFile.h"

namespace tools {
namespace fs = std::filesystem;

std::vector<std::string> ListScenes() {
    std::vector<std::string> out;
    const fs::path root = fs::path(eng::Resources::AssetRoot()) / "scenes";
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); ++it) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        fs::path rel = fs::relative(it->path(), root);
        rel.replace_extension();
        if (rel.extension() == ".walk") continue;  // a chapter's walkthrough, not a scene
        out.push_back(rel.generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<LintProblem> LintScenes(const std::vector<std::string>& scenes) {
    std::vector<LintProblem> problems;
    for (const auto& name : scenes) {
        // A fresh engine per scene, so one scene's persistent objects do not hide another's faults.
        eng::Engine engine;
        eng::SceneFile::InstallSceneResolver();
        std::vector<std::string> errors;
        const int sink = eng::Log::AddSink([&errors](eng::LogLevel level, const std::string& text) {
            if (level == eng::LogLevel::Error) errors.push_back(text);
        });
        // A few frames too, so faults found in Start and the first updates count.
        if (engine.LoadSceneNow(name))
            for (int i = 0; i < 3; ++i) engine.Step(1.0 / 60.0);
        eng::Log::RemoveSink(sink);
        for (auto& e : errors) problems.push_back({name, e});
    }
    return problems;
}

}  // namespace tools
