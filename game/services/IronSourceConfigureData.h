#pragma once
// Configuration of the second ad mediation network, from the resource "ironsource_conf".
#include <optional>
#include <string>

#include "game/services/IConfigureData.h"

namespace Orbis {

// The resource's shape; keys the text lacks stay none, false and Top.
struct IronSourceData {
    std::optional<std::string> AndroidKey;
    std::optional<std::string> IOSKey;
    std::optional<std::string> AndroidAdmobAppID;
    std::optional<std::string> IOSAdmobAppID;
    bool UseBanner = false;
    ::Orbis::BannerPosition BannerPosition = ::Orbis::BannerPosition::Top;

    static void Describe(eng::TypeBuilder<IronSourceData>& t);
};

class IronSourceConfigureData : public RecordConfigureData<IronSourceData> {
public:
    // Sets the defaults (a bottom banner, the shipped keys), then reads "ironsource_conf".
    IronSourceConfigureData();

    void BindData() override { Bind("ironsource_conf"); }
};

}  // namespace Orbis
