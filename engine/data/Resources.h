#pragma once
// Text resources by name from the asset folders. "max_conf" finds "max_conf.json" or
// "max_conf.txt" in any search folder (the asset root first, then folders added later).
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Resources {
public:
    // The asset root: TANSY_ASSETS in the environment, else the folder the build was made from.
    static const std::string& AssetRoot();
    static void SetAssetRoot(const std::string& dir);
    // Extra folders, relative to the asset root or absolute, searched after the root.
    static void AddSearchFolder(const std::string& dir);
    static std::optional<std::string> LoadText(const std::string& name);
    // Full path of a resource, or "" when none matches.
    static std::string Locate(const std::string& name);
    // The text of a file, or nullopt (a log line says why).
    static std::optional<std::string> ReadFile(const std::string& path);
};

}  // namespace eng
