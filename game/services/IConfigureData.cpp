/*
 * Loads config resources as JSON objects and answers property lookups by name over a described
 * record. Loading passes three checks (text present, valid JSON, an object at the top), and each
 * failure logs one line and gives nullopt, so ReadConfigRecord leaves its record alone. Lookups
 * write a field to JSON through its table entry and judge its kind from that JSON, so a new record
 * type needs only its Describe.
 */
#include "game/services/IConfigureData.h"

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "game/services/OrbisServices.h"

namespace Orbis {

std::optional<eng::Json> LoadConfigObject(const std::string& resource) {
    OrbisServices::RegisterResourceFolder();
    const auto text = eng::Resources::LoadText(resource);
    if (!text) {
        ReportConfigError(resource, "the resource is missing");
        return std::nullopt;
    }
    eng::Json j;
    try {
        j = eng::ParseJson(*text);
    } catch (const eng::JsonError&) {
        // The parser's message quotes the text it stopped at, which may be part of a key.
        ReportConfigError(resource, "not valid JSON");
        return std::nullopt;
    }
    if (!j.is_object()) {
        ReportConfigError(resource, "not a JSON object");
        return std::nullopt;
    }
    return j;
}

void ReportConfigError(const std::string& resource, const std::string& why) {
    // Names the resource only: its text holds keys that must not reach the log.
    eng::Log::Errorf("[Orbis] Config resource '{}' could not be read ({}); its defaults stay in use", resource, why);
}

std::optional<std::string> AsText(const std::optional<PropertyValue>& v) {
    if (v)
        if (const auto* s = std::get_if<std::string>(&*v)) return *s;
    return std::nullopt;
}

// Kinds are not converted into one another: a text property holding "true" gives the fallback, not
// true.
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

namespace {

// The records hold text (none written as null), flags and the banner position (a number).
PropertyType KindOf(const eng::Json& j) {
    // The kind comes from the written JSON, not from the C++ type, so a number field with another
    // meaning would also be reported as a banner position. An absent text is written as null and
    // still counts as Text.
    if (j.is_boolean()) return PropertyType::Bool;
    if (j.is_number()) return PropertyType::BannerPosition;
    return PropertyType::Text;
}

std::optional<PropertyValue> ValueOf(const eng::Json& j) {
    switch (KindOf(j)) {
        case PropertyType::Bool:
            return PropertyValue(j.get<bool>());
        case PropertyType::BannerPosition:
            return PropertyValue(static_cast<BannerPosition>(j.get<int>()));
        case PropertyType::Text:
            break;
    }
    // Only null text is expected to end here: PropertiesOf still lists such a property, although
    // reading it gives no value.
    if (!j.is_string()) return std::nullopt;
    return PropertyValue(j.get<std::string>());
}

}  // namespace

std::vector<PropertyInfo> PropertiesOf(const eng::FieldTableData& table, const void* record) {
    std::vector<PropertyInfo> out;
    for (const eng::FieldInfo& f : table.fields) out.push_back({f.name, KindOf(f.write(record, nullptr))});
    return out;
}

std::optional<PropertyValue> PropertyValueOf(const eng::FieldTableData& table, const void* record,
                                             const std::string& propertyName) {
    const eng::FieldInfo* f = table.Find(propertyName);
    if (!f) return std::nullopt;
    return ValueOf(f->write(record, nullptr));
}

}  // namespace Orbis
