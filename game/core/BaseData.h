#pragma once
// Base of the two saved records. A record is a behaviour whose serialized fields (its Describe
// table) are stored whole, as compact JSON, under its store key.
#include <string>

#include "engine/core/Component.h"

namespace eng {
struct FieldTableData;
}

class BaseData : public eng::Behaviour {
public:
    std::string prefString;  // store key; not serialized
    // A malformed record is copied under prefString + this before the defaults replace it.
    static constexpr const char* kCorruptSuffix = ".corrupt";

    // Loads the record from the store: defaults when the key was never written, defaults saved
    // over malformed text (kept under the backup key, with two error lines), then CheckAppendData.
    virtual void Init();
    // Sets the defaults; the base has none.
    virtual void ResetData() {}

protected:
    // Repairs a loaded record; the base has nothing to repair.
    virtual void CheckAppendData() {}
    // Writes the whole record under prefString.
    void Save();

private:
    // The field table of the concrete record (registered component type).
    const eng::FieldTableData& Fields() const;
};
