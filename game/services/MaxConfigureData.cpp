/*
 * Fills the first ad network's configuration, defaults first and then the resource, with Describe
 * tying each JSON key to its field.
 */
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
    // Only the ad application identifiers have a shipped default; the SDK key and the three ad
    // unit ids stay none unless the resource supplies them.
    const ConfigureDefaults d = ConfigureDefaults::Load();
    UseBanner = true;
    BannerPosition = ::Orbis::BannerPosition::Bottom;
    AndroidAdmobAppID = d.AdApplicationId;
    IOSAdmobAppID = d.AdApplicationId;
    // Runs after the defaults because a successful read replaces all of them, and only a failed
    // one leaves them standing.
    BindData();
}

}  // namespace Orbis
