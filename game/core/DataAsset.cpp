/*
 * Resolves asset names to paths and reads a JSON file into a record, reporting failure as an empty
 * path or false.
 */
#include "game/core/DataAsset.h"

#include "engine/core/Log.h"
#include "engine/data/Resources.h"

std::string DataAsset::LocatePath(const std::string& name) {
    const std::string path = eng::Resources::Locate(name);
    if (path.empty()) eng::Log::Errorf("Data asset '{}' not found under {}", name, eng::Resources::AssetRoot());
    return path;
}

bool DataAsset::ReadInto(const std::string& path, const eng::FieldTableData& fields, void* record) {
    if (path.empty()) return false;
    const auto text = eng::Resources::ReadFile(path);
    if (!text) return false;
    try {
        eng::LoadContext ctx;
        ctx.strict = true;
        // Fields may already be written when a later one throws, so the record passed in should be
        // a scratch one, as in LoadFile.
        ReadFields(fields, record, eng::ParseJson(*text), &ctx, "");
    } catch (const eng::JsonError& e) {
        eng::Log::Errorf("Data asset '{}': {}", path, e.what());
        return false;
    }
    return true;
}
