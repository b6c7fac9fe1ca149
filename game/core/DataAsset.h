#pragma once
// Designer data assets (chapter descriptions, item meshes): JSON files under assets/, each one
// object whose members are the record's fields, read through the record's field table.
//
//   ChapterInforSO info;
//   DataAsset::Load("chapters/Chapter 1", info);   // assets/chapters/Chapter 1.json
//
// Files are written by hand, so an unknown member is an error rather than silently skipped.
// On any failure one error line names the file and the reason, and `out` is left as it was.
#include <string>
#include <utility>

#include "engine/data/Json.h"

class DataAsset {
public:
    template <typename T>
    static bool Load(const std::string& name, T& out) {
        const std::string path = LocatePath(name);
        return !path.empty() && LoadFile(path, out);
    }
    template <typename T>
    static bool LoadFile(const std::string& path, T& out) {
        T read{};
        if (!ReadInto(path, eng::FieldTable<T>(), &read)) return false;
        out = std::move(read);
        return true;
    }

private:
    static std::string LocatePath(const std::string& name);
    static bool ReadInto(const std::string& path, const eng::FieldTableData& fields, void* record);
};
