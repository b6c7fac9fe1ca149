#pragma once
// The contract of the outside SDKs' configuration objects. Each loads its values from a JSON
// text resource shipped with the game ("max_conf", "ironsource_conf", "appsflyer_conf").
#include <optional>
#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "game/services/ReflectionUtils.h"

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

}  // namespace eng

namespace Orbis {

class IConfigureData {
public:
    virtual ~IConfigureData() = default;
    virtual void BindData() = 0;
    virtual void StoreData() = 0;  // nothing to write back while the game runs
    virtual std::vector<PropertyInfo> GetProperties() const = 0;
    virtual std::optional<PropertyValue> GetPropertyValue(const std::string& propertyName) const = 0;
};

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

}  // namespace Orbis
