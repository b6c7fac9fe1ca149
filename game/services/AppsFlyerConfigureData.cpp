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
    DevKey = d.DeveloperKey;
    IOSAppID = d.AppNumber;
    BindData();
}

void AppsFlyerConfigureData::BindData() {
    AppsFlyerData r;
    if (!ReadConfigRecord("appsflyer_conf", r)) return;
    DevKey = r.DevKey;
    IOSAppID = r.IOSAppID;
    ApplyToPrefab = r.ApplyToPrefab;
}

const PropertyTable<AppsFlyerConfigureData>& AppsFlyerConfigureData::Properties() {
    using C = AppsFlyerConfigureData;
    static const PropertyTable<C> table = {
        TextProperty<C>("DevKey", &C::DevKey),
        TextProperty<C>("IOSAppID", &C::IOSAppID),
        BoolProperty<C>("ApplyToPrefab", &C::ApplyToPrefab),
    };
    return table;
}

std::vector<PropertyInfo> AppsFlyerConfigureData::GetProperties() const {
    return ReflectionUtils::GetProperties<AppsFlyerConfigureData>();
}

std::optional<PropertyValue> AppsFlyerConfigureData::GetPropertyValue(const std::string& propertyName) const {
    return ReflectionUtils::GetPropertyValue(*this, propertyName);
}

}  // namespace Orbis
