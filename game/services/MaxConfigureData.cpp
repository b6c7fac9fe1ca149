#include "game/services/MaxConfigureData.h"

#include "game/services/ConfigureDefaults.h"

namespace Orbis {

void MaxData::Describe(eng::TypeBuilder<MaxData>& t) {
    t.Field("SDKKey", &MaxData::SDKKey)
        .Field("BannerAdUnitId", &MaxData::BannerAdUnitId)
        .Field("InterstitialAdUnitId", &MaxData::InterstitialAdUnitId)
        .Field("RewardedAdUnitId", &MaxData::RewardedAdUnitId)
        .Field("AndroidAdmobAppID", &MaxData::AndroidAdmobAppID)
        .Field("IOSAdmobAppID", &MaxData::IOSAdmobAppID)
        .Field("UseBanner", &MaxData::UseBanner)
        .Field("BannerPosition", &MaxData::BannerPosition);
}

MaxConfigureData::MaxConfigureData() {
    const ConfigureDefaults d = ConfigureDefaults::Load();
    AndroidAdmobAppID = d.AdApplicationId;
    IOSAdmobAppID = d.AdApplicationId;
    BindData();
}

void MaxConfigureData::BindData() {
    MaxData r;
    if (!ReadConfigRecord("max_conf", r)) return;
    // Every field is copied, also those the text lacked: a resource without UseBanner turns
    // the banner off, one without a key leaves it none.
    SDKKey = r.SDKKey;
    BannerAdUnitId = r.BannerAdUnitId;
    InterstitialAdUnitId = r.InterstitialAdUnitId;
    RewardedAdUnitId = r.RewardedAdUnitId;
    AndroidAdmobAppID = r.AndroidAdmobAppID;
    IOSAdmobAppID = r.IOSAdmobAppID;
    UseBanner = r.UseBanner;
    BannerPosition = static_cast<::Orbis::BannerPosition>(r.BannerPosition);
}

const PropertyTable<MaxConfigureData>& MaxConfigureData::Properties() {
    using C = MaxConfigureData;
    static const PropertyTable<C> table = {
        TextProperty<C>("SDKKey", &C::SDKKey),
        TextProperty<C>("BannerAdUnitId", &C::BannerAdUnitId),
        TextProperty<C>("InterstitialAdUnitId", &C::InterstitialAdUnitId),
        TextProperty<C>("RewardedAdUnitId", &C::RewardedAdUnitId),
        TextProperty<C>("AndroidAdmobAppID", &C::AndroidAdmobAppID),
        TextProperty<C>("IOSAdmobAppID", &C::IOSAdmobAppID),
        BoolProperty<C>("UseBanner", &C::UseBanner),
        PositionProperty<C>("BannerPosition", &C::BannerPosition),
    };
    return table;
}

std::vector<PropertyInfo> MaxConfigureData::GetProperties() const {
    return ReflectionUtils::GetProperties<MaxConfigureData>();
}

std::optional<PropertyValue> MaxConfigureData::GetPropertyValue(const std::string& propertyName) const {
    return ReflectionUtils::GetPropertyValue(*this, propertyName);
}

}  // namespace Orbis
