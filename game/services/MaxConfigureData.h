#pragma once
// Configuration of the first ad mediation network, from the resource "max_conf".
#include <optional>
#include <string>

#include "game/services/IConfigureData.h"

namespace Orbis {

// The resource's shape; keys the text lacks stay none, false and 0 (Top).
struct MaxData {
    std::optional<std::string> SDKKey;
    std::optional<std::string> BannerAdUnitId;
    std::optional<std::string> InterstitialAdUnitId;
    std::optional<std::string> RewardedAdUnitId;
    std::optional<std::string> AndroidAdmobAppID;
    std::optional<std::string> IOSAdmobAppID;
    bool UseBanner = false;
    int BannerPosition = 0;

    static void Describe(eng::TypeBuilder<MaxData>& t);
};

class MaxConfigureData : public IConfigureData {
public:
    std::optional<std::string> SDKKey;
    std::optional<std::string> BannerAdUnitId;
    std::optional<std::string> InterstitialAdUnitId;
    std::optional<std::string> RewardedAdUnitId;
    std::optional<std::string> AndroidAdmobAppID;
    std::optional<std::string> IOSAdmobAppID;
    bool UseBanner = true;
    ::Orbis::BannerPosition BannerPosition = ::Orbis::BannerPosition::Bottom;

    // Sets the defaults, then reads "max_conf".
    MaxConfigureData();

    void BindData() override;
    void StoreData() override {}
    std::vector<PropertyInfo> GetProperties() const override;
    std::optional<PropertyValue> GetPropertyValue(const std::string& propertyName) const override;

    static const PropertyTable<MaxConfigureData>& Properties();
};

}  // namespace Orbis
