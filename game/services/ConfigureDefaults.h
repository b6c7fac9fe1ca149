#pragma once
// The values the configuration objects hold before their resource is read: the ad
// application identifier, the second network's application key, the analytics developer key
// and the application number. They are deployment data, so they live in the resource
// "orbis_defaults" beside the config resources, never in code.
#include <optional>
#include <string>

#include "engine/data/Json.h"

namespace Orbis {

struct ConfigureDefaults {
    std::optional<std::string> AdApplicationId;  // prefix, 16-digit publisher, "~", 10-digit app
    std::optional<std::string> NetworkAppKey;    // 9 lower-case hex characters
    std::optional<std::string> DeveloperKey;     // 22 letters and digits
    std::optional<std::string> AppNumber;        // 10 digits

    static void Describe(eng::TypeBuilder<ConfigureDefaults>& t);

    // Read afresh on each call; a missing or malformed resource gives all none and an error line.
    static ConfigureDefaults Load();
};

}  // namespace Orbis
