#pragma once
// Configuration of the first ad mediation network, from the resource "max_conf".
#include <optional>
#include <string>

#include "game/services/IConfigureData.h"

namespace Orbis {

// The resource's shape; keys the text lacks stay none, false and Top.
struct MaxData {
    std::optional<std::string> SDKKey;
    std::optional<std::string> BannerAdUnitId;
    std::optional<std::string> InterstitialAdUnitId;
    std::optional<std::string> RewardedAdUnitId;
    std::optional<std::string> AndroidAdmobAppID;
    std::optional<std::string> IOSAdmobAppID;
    bool UseBanner = false;
    ::Orbis::BannerPosition BannerPosition = ::Orbis::BannerPosition::Top;

    static void Describe(eng::TypeBuilder<MaxData>& t);
};

class MaxConfigureData : public RecordConfigureData<MaxData> {
public:
    // Sets the defaults (a bottom banner, the shipped ad application identifier), then reads
    // "max_conf".
    MaxConfigureData();

    void BindData() override { Bind("max_conf"); }
};

}  // namespace Orbis
