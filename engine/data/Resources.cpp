/*
 * Finds text files by short name under the asset root and the added folders, and reads them whole.
 * The root and folder list are process-wide state, and each lookup builds its folder paths afresh,
 * so a changed root also moves the relative folders added before it.
 */
#include "engine/data/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace eng {
namespace fs = std::filesystem;
namespace {

struct ResourceState {
    std::string root;
    std::vector<std::string> folders;
};

ResourceState& S() {
    static ResourceState s = [] {
        ResourceState r;
        const char* env = std::getenv("TANSY_ASSETS");
        r.root = (env && *env) ? env : TANSY_ASSET_DIR;
        return r;
    }();
    return s;
}

}  // namespace

const std::string& Resources::AssetRoot() { return S().root; }
void Resources::SetAssetRoot(const std::string& dir) { S().root = dir; }
void Resources::AddSearchFolder(const std::string& dir) { S().folders.push_back(dir); }

std::string Resources::Locate(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos) return "";
    std::vector<fs::path> folders{fs::path(S().root)};
    for (const auto& f : S().folders)
        folders.push_back(fs::path(f).is_absolute() ? fs::path(f) : fs::path(S().root) / f);
    for (const auto& folder : folders) {
        // The bare name is tried first, and one folder tries all three endings before the next:
        // "a.txt" in the root wins over "a.json" in an added folder.
        for (const char* ext : {"", ".json", ".txt"}) {
            const fs::path p = folder / (name + ext);
            std::error_code ec;
            if (fs::is_regular_file(p, ec)) return p.string();
        }
    }
    return "";
}

std::optional<std::string> Resources::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Errorf("Cannot read '{}'", path);
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A name that matches nothing gives nullopt without a log line, leaving the message to the caller;
// a failed open is logged by ReadFile.
std::optional<std::string> Resources::LoadText(const std::string& name) {
    const std::string path = Locate(name);
    if (path.empty()) return std::nullopt;
    return ReadFile(path);
}

}  // namespace eng
