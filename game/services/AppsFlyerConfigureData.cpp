/*
 * Fills the record in layers: the shared defaults go in first and BindData then reads the resource
 * over them, so that call has to stay last.
 */
#include "game/services/AppsFlyerConfigureData.h"

#include "game/services/ConfigureDefaults.h"

namespace Orbis {

void AppsFlyerData::Describe(eng::TypeBuilder<AppsFlyerData>& t) {
    t.Field("DevKey", &AppsFlyerData::DevKey)
        .Field("IOSAppID", &AppsFlyerData::IOSAppID)
        .Field("ApplyToPrefab", &AppsFlyerData::ApplyToPrefab);
}

AppsFlyerConfigureData::AppsFlyerConfigureData() {
    const ConfigureDefaults d = ConfigureDefaults::Load();
    ApplyToPrefab = true;
    DevKey = d.DeveloperKey;
    IOSAppID = d.AppNumber;
    BindData();
}

}  // namespace Orbis
