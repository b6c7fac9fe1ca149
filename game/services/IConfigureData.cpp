#include "game/services/IConfigureData.h"

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "game/services/OrbisServices.h"

namespace Orbis {

std::optional<eng::Json> LoadConfigObject(const std::string& resource) {
    OrbisServices::RegisterResourceFolder();
    const auto text = eng::Resources::LoadText(resource);
    if (!text) {
        ReportConfigError(resource, "the resource is missing");
        return std::nullopt;
    }
    eng::Json j;
    try {
        j = eng::ParseJson(*text);
    } catch (const eng::JsonError&) {
        // The parser's message quotes the text it stopped at, which may be part of a key.
        ReportConfigError(resource, "not valid JSON");
        return std::nullopt;
    }
    if (!j.is_object()) {
        ReportConfigError(resource, "not a JSON object");
        return std::nullopt;
    }
    return j;
}

void ReportConfigError(const std::string& resource, const std::string& why) {
    // Names the resource only: its text holds keys that must not reach the log.
    eng::Log::Errorf("[Orbis] Config resource '{}' could not be read ({}); its defaults stay in use", resource, why);
}

}  // namespace Orbis
