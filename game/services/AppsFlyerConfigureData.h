#pragma once
// Configuration of the attribution analytics service, from the resource "appsflyer_conf".
#include <optional>
#include <string>

#include "game/services/IConfigureData.h"

namespace Orbis {

struct AppsFlyerData {
    std::optional<std::string> DevKey;
    std::optional<std::string> IOSAppID;
    bool ApplyToPrefab = false;

    static void Describe(eng::TypeBuilder<AppsFlyerData>& t);
};

class AppsFlyerConfigureData : public IConfigureData {
public:
    std::optional<std::string> DevKey;
    std::optional<std::string> IOSAppID;
    bool ApplyToPrefab = true;

    // Sets the defaults, then reads "appsflyer_conf".
    AppsFlyerConfigureData();

    void BindData() override;
    void StoreData() override {}
    std::vector<PropertyInfo> GetProperties() const override;
    std::optional<PropertyValue> GetPropertyValue(const std::string& propertyName) const override;

    static const PropertyTable<AppsFlyerConfigureData>& Properties();
};

}  // namespace Orbis
