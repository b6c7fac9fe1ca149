/*
 * Reads the shared default identifiers through the same field-table path as the SDK
 * configurations; a failed read is logged there and comes back to the caller as an untouched,
 * empty record.
 */
#include "game/services/ConfigureDefaults.h"

#include "game/services/IConfigureData.h"

namespace Orbis {

void ConfigureDefaults::Describe(eng::TypeBuilder<ConfigureDefaults>& t) {
    t.Field("AdApplicationId", &ConfigureDefaults::AdApplicationId)
        .Field("NetworkAppKey", &ConfigureDefaults::NetworkAppKey)
        .Field("DeveloperKey", &ConfigureDefaults::DeveloperKey)
        .Field("AppNumber", &ConfigureDefaults::AppNumber);
}

ConfigureDefaults ConfigureDefaults::Load() {
    ConfigureDefaults d;
    ReadConfigRecord("orbis_defaults", d);
    return d;
}

}  // namespace Orbis
