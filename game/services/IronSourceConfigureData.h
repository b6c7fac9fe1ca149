#pragma once
// Configuration of the second ad mediation network, from the resource "ironsource_conf".
#include <optional>
#include <string>

#include "game/services/IConfigureData.h"

namespace Orbis {

struct IronSourceData {
    std::optional<std::string> AndroidKey;
    std::optional<std::string> IOSKey;
    std::optional<std::string> AndroidAdmobAppID;
    std::optional<std::string> IOSAdmobAppID;
    bool UseBanner = false;
    int BannerPosition = 0;

    static void Describe(eng::TypeBuilder<IronSourceData>& t);
};

class IronSourceConfigureData : public IConfigureData {
public:
    std::optional<std::string> AndroidKey;
    std::optional<std::string> IOSKey;
    std::optional<std::string> AndroidAdmobAppID;
    std::optional<std::string> IOSAdmobAppID;
    bool UseBanner = true;
    ::Orbis::BannerPosition BannerPosition = ::Orbis::BannerPosition::Bottom;

    // Sets the defaults, then reads "ironsource_conf".
    IronSourceConfigureData();

    void BindData() override;
    void StoreData() override {}
    std::vector<PropertyInfo> GetProperties() const override;
    std::optional<PropertyValue> GetPropertyValue(const std::string& propertyName) const override;

    static const PropertyTable<IronSourceConfigureData>& Properties();
};

}  // namespace Orbis
