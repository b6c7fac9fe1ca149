#include "game/services/IronSourceConfigureData.h"

#include "game/services/ConfigureDefaults.h"

namespace Orbis {

void IronSourceData::Describe(eng::TypeBuilder<IronSourceData>& t) {
    t.Field("AndroidKey", &IronSourceData::AndroidKey)
        .Field("IOSKey", &IronSourceData::IOSKey)
        .Field("AndroidAdmobAppID", &IronSourceData::AndroidAdmobAppID)
        .Field("IOSAdmobAppID", &IronSourceData::IOSAdmobAppID)
        .Field("UseBanner", &IronSourceData::UseBanner)
        .Field("BannerPosition", &IronSourceData::BannerPosition);
}

IronSourceConfigureData::IronSourceConfigureData() {
    const ConfigureDefaults d = ConfigureDefaults::Load();
    AndroidKey = d.NetworkAppKey;
    IOSKey = d.NetworkAppKey;
    AndroidAdmobAppID = d.AdApplicationId;
    IOSAdmobAppID = d.AdApplicationId;
    BindData();
}

void IronSourceConfigureData::BindData() {
    IronSourceData r;
    if (!ReadConfigRecord("ironsource_conf", r)) return;
    AndroidKey = r.AndroidKey;
    IOSKey = r.IOSKey;
    AndroidAdmobAppID = r.AndroidAdmobAppID;
    IOSAdmobAppID = r.IOSAdmobAppID;
    UseBanner = r.UseBanner;
    BannerPosition = static_cast<::Orbis::BannerPosition>(r.BannerPosition);
}

const PropertyTable<IronSourceConfigureData>& IronSourceConfigureData::Properties() {
    using C = IronSourceConfigureData;
    static const PropertyTable<C> table = {
        TextProperty<C>("AndroidKey", &C::AndroidKey),
        TextProperty<C>("IOSKey", &C::IOSKey),
        TextProperty<C>("AndroidAdmobAppID", &C::AndroidAdmobAppID),
        TextProperty<C>("IOSAdmobAppID", &C::IOSAdmobAppID),
        BoolProperty<C>("UseBanner", &C::UseBanner),
        PositionProperty<C>("BannerPosition", &C::BannerPosition),
    };
    return table;
}

std::vector<PropertyInfo> IronSourceConfigureData::GetProperties() const {
    return ReflectionUtils::GetProperties<IronSourceConfigureData>();
}

std::optional<PropertyValue> IronSourceConfigureData::GetPropertyValue(const std::string& propertyName) const {
    return ReflectionUtils::GetPropertyValue(*this, propertyName);
}

}  // namespace Orbis
