/*
 * Fills the second ad network's configuration in two steps, defaults first and then the resource.
 * Describe ties each JSON key to its field.
 */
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
    UseBanner = true;
    // The qualified name is needed because the member BannerPosition hides the type of the same
    // name.
    BannerPosition = ::Orbis::BannerPosition::Bottom;
    AndroidKey = d.NetworkAppKey;
    IOSKey = d.NetworkAppKey;
    AndroidAdmobAppID = d.AdApplicationId;
    IOSAdmobAppID = d.AdApplicationId;
    // Must come last: a successful read replaces the whole record, so a text without "UseBanner"
    // gives false, while a failed read keeps the defaults above.
    BindData();
}

}  // namespace Orbis
