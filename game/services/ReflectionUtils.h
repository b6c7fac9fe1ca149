#pragma once
// Property access by name for the configuration objects. Each class lists its public
// properties once, in declaration order, as (name, type, getter):
//
//     static const PropertyTable<MaxConfigureData>& Properties();   // in the .cpp
//     auto v = ReflectionUtils::GetPropertyValue(config, "UseBanner");  // optional<PropertyValue>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "game/services/BannerPosition.h"

namespace Orbis {

enum class PropertyType { Text, Bool, BannerPosition };

struct PropertyInfo {
    std::string name;
    PropertyType type = PropertyType::Text;
    bool operator==(const PropertyInfo&) const = default;
};

// What a property read gives: text, a bool or a banner position. A text property that holds
// no text reads as no value at all, like a property that does not exist.
using PropertyValue = std::variant<std::string, bool, BannerPosition>;

template <typename T>
struct PropertyEntry {
    PropertyInfo info;
    std::function<std::optional<PropertyValue>(const T&)> get;
};

template <typename T>
using PropertyTable = std::vector<PropertyEntry<T>>;

template <typename T, typename M>
PropertyEntry<T> TextProperty(const char* name, std::optional<std::string> M::*member) {
    return {{name, PropertyType::Text}, [member](const T& obj) -> std::optional<PropertyValue> {
                const auto& v = obj.*member;
                if (!v) return std::nullopt;
                return PropertyValue(*v);
            }};
}

template <typename T, typename M>
PropertyEntry<T> BoolProperty(const char* name, bool M::*member) {
    return {{name, PropertyType::Bool},
            [member](const T& obj) -> std::optional<PropertyValue> { return PropertyValue(obj.*member); }};
}

template <typename T, typename M>
PropertyEntry<T> PositionProperty(const char* name, BannerPosition M::*member) {
    return {{name, PropertyType::BannerPosition},
            [member](const T& obj) -> std::optional<PropertyValue> { return PropertyValue(obj.*member); }};
}

class ReflectionUtils {
public:
    template <typename T>
    static std::vector<PropertyInfo> GetProperties() {
        std::vector<PropertyInfo> out;
        for (const auto& e : T::Properties()) out.push_back(e.info);
        return out;
    }

    // Exact, case-sensitive name; no value when T has no such property.
    template <typename T>
    static std::optional<PropertyValue> GetPropertyValue(const T& obj, const std::string& propertyName) {
        for (const auto& e : T::Properties())
            if (e.info.name == propertyName) return e.get(obj);
        return std::nullopt;
    }
};

// Readers for callers that expect one kind; none or another kind gives `fallback`.
std::optional<std::string> AsText(const std::optional<PropertyValue>& v);
bool AsBool(const std::optional<PropertyValue>& v, bool fallback);
BannerPosition AsPosition(const std::optional<PropertyValue>& v, BannerPosition fallback);

}  // namespace Orbis
