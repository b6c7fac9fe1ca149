/*
 * Unpacks an optional property value into one wanted kind without converting: the text "true" read
 * through AsBool gives the fallback.
 */
#include "game/services/ReflectionUtils.h"

namespace Orbis {

std::optional<std::string> AsText(const std::optional<PropertyValue>& v) {
    if (v)
        if (const auto* s = std::get_if<std::string>(&*v)) return *s;
    return std::nullopt;
}

// A stored false is a value, so it wins over a fallback of true.
bool AsBool(const std::optional<PropertyValue>& v, bool fallback) {
    if (v)
        if (const auto* b = std::get_if<bool>(&*v)) return *b;
    return fallback;
}

BannerPosition AsPosition(const std::optional<PropertyValue>& v, BannerPosition fallback) {
    if (v)
        if (const auto* p = std::get_if<BannerPosition>(&*v)) return *p;
    return fallback;
}

}  // namespace Orbis
