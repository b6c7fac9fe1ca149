#pragma once
// Data worth keeping between runs (rendered sounds, baked glyph atlases) in the data folder's
// cache. Each entry has a name and a key, the hash of what it was made from and of the code
// that made it: an entry with another key, a length or checksum that does not match, or that
// cannot be read is a miss, and the caller makes the data afresh and stores it again. Entries
// are written to a scratch file and renamed into place, so a run killed mid-write leaves the
// old entry or none. With no folder set (tests, tools) nothing is kept.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class FileCache {
public:
    static void SetFolder(std::string folder);  // "" turns the cache off
    static const std::string& Folder();
    // `name` is a relative path under the folder ("sounds/Alert.clip").
    static std::optional<std::string> Load(const std::string& name, uint64_t key);
    // The entry read straight into `out`, which it must fill exactly (`length` bytes): an entry
    // of another length is a miss. For large entries, which Load would copy once more. On a
    // miss `out` may hold anything.
    static bool LoadInto(const std::string& name, uint64_t key, void* out, size_t length);
    // False (and a debug line) when the entry could not be written; the run goes on without it.
    static bool Store(const std::string& name, uint64_t key, std::string_view bytes);
    // 64-bit FNV-1a; `seed` chains hashes (a code version, then the source text).
    static uint64_t Hash(std::string_view bytes, uint64_t seed = 14695981039346656037ull);
};

}  // namespace eng
