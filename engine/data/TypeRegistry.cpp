/*
 * Keeps component types in two process-wide maps, one from short name to TypeInfo and one from C++
 * type to that name. Add fills both, and a lookup by type finds the name first, then the entry.
 */
#include "engine/data/TypeRegistry.h"

#include "engine/core/Log.h"

namespace eng {
namespace {

struct Tables {
    std::map<std::string, TypeInfo> byName;
    std::map<std::type_index, std::string> byType;
};

// Built on first use, since registrations run as static initialisers in other source files, whose
// order is not fixed.
Tables& T() {
    static Tables t;
    return t;
}

}  // namespace

std::string TypeRegistry::ShortName(const std::string& q) {
    const size_t c = q.rfind("::");
    return c == std::string::npos ? q : q.substr(c + 2);
}

bool TypeRegistry::Add(TypeInfo info) {
    auto& t = T();
    if (auto it = t.byName.find(info.name); it != t.byName.end() && it->second.type != info.type) {
        Log::Errorf("Two component types are registered as '{}'; name one with ENG_REGISTER_COMPONENT_NAMED",
                    info.name);
        return false;
    }
    // Name and type are read here before the next line moves info away.
    t.byType[info.type] = info.name;
    t.byName[info.name] = std::move(info);
    return true;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) {
    auto& t = T();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : &it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    auto& t = T();
    auto it = t.byType.find(type);
    return it == t.byType.end() ? nullptr : Find(it->second);
}

const std::map<std::string, TypeInfo>& TypeRegistry::All() { return T().byName; }

}  // namespace eng
