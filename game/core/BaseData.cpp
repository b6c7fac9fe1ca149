#include "game/core/BaseData.h"

#include <exception>
#include <typeindex>

#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/data/TypeRegistry.h"
#include "engine/store/Prefs.h"

const eng::FieldTableData& BaseData::Fields() const {
    static const eng::FieldTableData kNone;
    const eng::TypeInfo* info = eng::TypeRegistry::Find(std::type_index(typeid(*this)));
    if (!info || !info->fields) {
        eng::Log::Errorf("Saved record '{}' has no registered field table; nothing is stored", prefString);
        return kNone;
    }
    return *info->fields;
}

void BaseData::Init() {
    if (eng::Prefs::GetString(prefString).empty()) ResetData();
    try {
        const eng::Json j = eng::ParseJson(eng::Prefs::GetString(prefString));
        if (!j.is_object()) throw eng::JsonError("expected a JSON object");
        // The table's accessors expect the concrete record, not this base sub-object.
        eng::ReadFields(Fields(), dynamic_cast<void*>(this), j, nullptr, "");
    } catch (const std::exception& e) {
        // The defaults are saved over the bad text; keep a copy for support to recover by hand.
        eng::Prefs::SetString(prefString + kCorruptSuffix, eng::Prefs::GetString(prefString));
        ResetData();
        eng::Log::Error("Error On Load PlayerPrefs...");
        eng::Log::Error(std::string("Error : ") + e.what());
    }
    CheckAppendData();
}

void BaseData::Save() {
    const eng::Json j = eng::WriteFields(Fields(), dynamic_cast<const void*>(this), nullptr);
    eng::Prefs::SetString(prefString, j.dump());
}
