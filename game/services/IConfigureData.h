#pragma once
// The contract of the outside SDKs' configuration objects. Each loads its values from a JSON
// text resource shipped with the game ("max_conf", "ironsource_conf", "appsflyer_conf").
// A configuration's values are one record with a field table (Describe); that table reads the
// resource and also answers the property lookups by name.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/data/Json.h"
#include "game/services/BannerPosition.h"

namespace eng {

// Text that may be absent: JSON null (or a missing key) is none, a string is text.
template <>
struct FieldCodec<std::optional<std::string>> {
    static Json Write(const std::optional<std::string>& v, SaveContext*) { return v ? Json(*v) : Json(nullptr); }
    static void Read(std::optional<std::string>& v, const Json& in, LoadContext*, const std::string& path) {
        if (in.is_null())
            v.reset();
        else if (in.is_string())
            v = in.get<std::string>();
        else
            ThrowFieldType(path, "a string or null", in);
    }
};

// The banner position is its number in the resources, read as any integer field is.
template <>
struct FieldCodec<Orbis::BannerPosition> {
    static Json Write(const Orbis::BannerPosition& v, SaveContext*) { return static_cast<int>(v); }
    static void Read(Orbis::BannerPosition& v, const Json& in, LoadContext* ctx, const std::string& path) {
        int n = 0;
        FieldCodec<int>::Read(n, in, ctx, path);
        v = static_cast<Orbis::BannerPosition>(n);
    }
};

}  // namespace eng

namespace Orbis {

// The kinds a configuration property has: the records hold only these.
enum class PropertyType { Text, Bool, BannerPosition };

struct PropertyInfo {
    std::string name;
    PropertyType type = PropertyType::Text;
    bool operator==(const PropertyInfo&) const = default;
};

// What a property read gives: text, a bool or a banner position. A text property that holds
// no text reads as no value at all, like a property that does not exist.
using PropertyValue = std::variant<std::string, bool, BannerPosition>;

class IConfigureData {
public:
    virtual ~IConfigureData() = default;
    virtual void BindData() = 0;
    virtual void StoreData() = 0;  // nothing to write back while the game runs
    virtual std::vector<PropertyInfo> GetProperties() const = 0;
    // Exact, case-sensitive name; no value when there is no such property.
    virtual std::optional<PropertyValue> GetPropertyValue(const std::string& propertyName) const = 0;
};

// Readers for callers that expect one kind; none or another kind gives `fallback`.
std::optional<std::string> AsText(const std::optional<PropertyValue>& v);
bool AsBool(const std::optional<PropertyValue>& v, bool fallback);
BannerPosition AsPosition(const std::optional<PropertyValue>& v, BannerPosition fallback);

// The properties of a field table, in its order, and one property's value.
std::vector<PropertyInfo> PropertiesOf(const eng::FieldTableData& table, const void* record);
std::optional<PropertyValue> PropertyValueOf(const eng::FieldTableData& table, const void* record,
                                             const std::string& propertyName);

// Reads a config resource into `record` by its field table. Keys the text lacks keep the
// record's zero values. Returns false, with an error line naming the resource, when the
// resource is missing or is not a JSON object of the record's shape.
template <typename Record>
bool ReadConfigRecord(const std::string& resource, Record& record);

// The resource's JSON object, or nullopt with the error line written.
std::optional<eng::Json> LoadConfigObject(const std::string& resource);
void ReportConfigError(const std::string& resource, const std::string& why);

template <typename Record>
bool ReadConfigRecord(const std::string& resource, Record& record) {
    const std::optional<eng::Json> j = LoadConfigObject(resource);
    if (!j) return false;
    try {
        Record parsed{};
        eng::ReadFields(eng::FieldTable<Record>(), &parsed, *j, nullptr, "");
        record = parsed;
        return true;
    } catch (const eng::JsonError& e) {
        ReportConfigError(resource, e.what());  // names a field and a JSON type, never a value
        return false;
    }
}

// A configuration whose values are the described Record. Binding replaces every value, also
// those the text lacks (they take the record's zero values); bad text changes nothing.
template <typename Record>
class RecordConfigureData : public IConfigureData, public Record {
public:
    std::vector<PropertyInfo> GetProperties() const override {
        return PropertiesOf(eng::FieldTable<Record>(), static_cast<const Record*>(this));
    }
    std::optional<PropertyValue> GetPropertyValue(const std::string& propertyName) const override {
        return PropertyValueOf(eng::FieldTable<Record>(), static_cast<const Record*>(this), propertyName);
    }
    void StoreData() override {}

protected:
    void Bind(const std::string& resource) {
        Record r;
        if (ReadConfigRecord(resource, r)) static_cast<Record&>(*this) = r;
    }
};

}  // namespace Orbis
