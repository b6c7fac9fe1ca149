#include "engine/data/FileCache.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"

namespace eng {
namespace {

constexpr char kMagic[8] = {'T', 'N', 'S', 'Y', 'C', 'A', 'C', '1'};

// magic, key, length, checksum of the bytes that follow
struct Header {
    char magic[8];
    uint64_t key;
    uint64_t length;
    uint64_t checksum;
};

// FNV-1a over 64-bit words, then the tail bytes: eight times faster than bytewise over megabytes,
// and a damaged or cut-short entry still shows.
uint64_t Checksum(std::string_view bytes) {
    uint64_t h = 14695981039346656037ull;
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t word = 0;
        std::memcpy(&word, bytes.data() + i, 8);
        h = (h ^ word) * 1099511628211ull;
    }
    for (; i < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
    return h;
}

std::string& FolderSlot() {
    static std::string folder;
    return folder;
}

}  // namespace

void FileCache::SetFolder(std::string folder) { FolderSlot() = std::move(folder); }

const std::string& FileCache::Folder() { return FolderSlot(); }

uint64_t FileCache::Hash(std::string_view bytes, uint64_t seed) {
    uint64_t h = seed;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

namespace {

// Opens the entry and checks its header against the key; the body's length, or nothing.
std::optional<uint64_t> OpenEntry(const std::string& name, uint64_t key, std::ifstream& in, Header& h) {
    in.open(std::filesystem::path(FileCache::Folder()) / name, std::ios::binary);
    if (!in) return std::nullopt;
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h) || std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 ||
        h.key != key)
        return std::nullopt;
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    if (end < 0 || static_cast<uint64_t>(end) - sizeof h != h.length) return std::nullopt;
    in.seekg(sizeof h);
    return h.length;
}

// One read of the whole body: entries run to megabytes (a music track's samples).
bool ReadBody(const std::string& name, std::ifstream& in, const Header& h, char* out, size_t length) {
    if (!in.read(out, static_cast<std::streamsize>(length)) || Checksum(std::string_view(out, length)) != h.checksum) {
        Log::Debugf("Cache entry '{}' is damaged; made afresh", name);
        return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> FileCache::Load(const std::string& name, uint64_t key) {
    if (Folder().empty()) return std::nullopt;
    std::ifstream in;
    Header h{};
    const auto length = OpenEntry(name, key, in, h);
    if (!length) return std::nullopt;
    std::string bytes(*length, '\0');
    if (!ReadBody(name, in, h, bytes.data(), bytes.size())) return std::nullopt;
    return bytes;
}

bool FileCache::LoadInto(const std::string& name, uint64_t key, void* out, size_t length) {
    if (Folder().empty()) return false;
    std::ifstream in;
    Header h{};
    const auto stored = OpenEntry(name, key, in, h);
    return stored && *stored == length && ReadBody(name, in, h, static_cast<char*>(out), length);
}

bool FileCache::Store(const std::string& name, uint64_t key, std::string_view bytes) {
    if (Folder().empty()) return false;
    const std::filesystem::path path = std::filesystem::path(Folder()) / name;
    // One scratch name an entry: a run killed mid-write leaves at most one stray file, which the
    // next write of that entry replaces. Two writers at once mix it at worst, and the checksum
    // turns that into a miss.
    std::filesystem::path scratch = path;
    scratch += ".tmp";
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.key = key;
    h.length = bytes.size();
    h.checksum = Checksum(bytes);
    {
        std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            Log::Debugf("Cache entry '{}' could not be written to {}", name, Folder());
            std::filesystem::remove(scratch, ec);
            return false;
        }
    }
    std::filesystem::rename(scratch, path, ec);
    if (ec) {
        Log::Debugf("Cache entry '{}' could not be put in place: {}", name, ec.message());
        std::filesystem::remove(scratch, ec);
        return false;
    }
    return true;
}

}  // namespace eng
