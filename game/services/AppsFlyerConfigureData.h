#pragma once
// Configuration of the attribution analytics service, from the resource "appsflyer_conf".
#include <optional>
#include <string>

#include "game/services/IConfigureData.h"

namespace Orbis {

// The resource's shape; keys the text lacks stay none and false.
struct AppsFlyerData {
    std::optional<std::string> DevKey;
    std::optional<std::string> IOSAppID;
    bool ApplyToPrefab = false;

    static void Describe(eng::TypeBuilder<AppsFlyerData>& t);
};

class AppsFlyerConfigureData : public RecordConfigureData<AppsFlyerData> {
public:
    // Sets the defaults (applied to the prefab, the shipped keys), then reads "appsflyer_conf".
    AppsFlyerConfigureData();

    void BindData() override { Bind("appsflyer_conf"); }
};

}  // namespace Orbis
