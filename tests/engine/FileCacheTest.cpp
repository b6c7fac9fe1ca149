// The cache of derived data: what is stored comes back under its key; anything else is a miss.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "RunTansy.h"
#include "engine/data/FileCache.h"

namespace {

// Points the cache at a temporary folder for the life of the object. The folder is a static
// setting, so two of these must not overlap. The destructor body changes the setting before the
// base class's destructor runs, while path still exists.
struct CacheFolder : test::TempDataDir {
    CacheFolder() : test::TempDataDir("cache") { eng::FileCache::SetFolder(path.string()); }
    ~CacheFolder() { eng::FileCache::SetFolder(""); }
    std::filesystem::path Entry(const std::string& name) const { return path / name; }
};

// Damages a stored entry: reads the whole file, lets the callback edit the bytes, and writes the
// result over the old content.
void Rewrite(const std::filesystem::path& file, const std::function<void(std::string&)>& change) {
    std::string bytes;
    {
        // The inner scope closes the reader before the same file is opened for writing. Binary
        // mode keeps line ends and other bytes as they are.
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    change(bytes);
    // The temporary stream is closed at the end of this statement, so a Load straight after sees
    // the full change.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

TEST(FileCache, StoredBytesComeBackUnderTheirKeyOnly) {
    CacheFolder c;
    // The explicit length of 9 matters: a plain C string would stop at the zero byte and keep only
    // the first letter.
    const std::string bytes("a\0b\xff tail", 9);
    ASSERT_TRUE(eng::FileCache::Store("sounds/x.clip", 7, bytes));
    EXPECT_EQ(eng::FileCache::Load("sounds/x.clip", 7), bytes);
    EXPECT_FALSE(eng::FileCache::Load("sounds/x.clip", 8)) << "another key is another source";
    EXPECT_FALSE(eng::FileCache::Load("sounds/y.clip", 7));
    // A newer entry replaces the old one whole.
    ASSERT_TRUE(eng::FileCache::Store("sounds/x.clip", 8, "new"));
    EXPECT_EQ(eng::FileCache::Load("sounds/x.clip", 8), "new");
    // A name has one entry, whatever the key, so storing under key 8 also removes what key 7 could
    // read.
    EXPECT_FALSE(eng::FileCache::Load("sounds/x.clip", 7));
}

// Read straight into the caller's buffer, only when the entry fills it exactly.
TEST(FileCache, LoadIntoTakesAnEntryOfTheBuffersLengthOnly) {
    CacheFolder c;
    ASSERT_TRUE(eng::FileCache::Store("e", 3, "abcd"));
    std::string into(4, '.');
    EXPECT_TRUE(eng::FileCache::LoadInto("e", 3, into.data(), into.size()));
    EXPECT_EQ(into, "abcd");
    // One byte less and one byte more than the stored four.
    for (const size_t length : {3u, 5u}) {
        std::string other(length, '.');
        EXPECT_FALSE(eng::FileCache::LoadInto("e", 3, other.data(), other.size())) << length;
    }
    EXPECT_FALSE(eng::FileCache::LoadInto("e", 4, into.data(), into.size())) << "another key";
    // The file keeps its length, so comparing sizes would not notice this; the content has to be
    // checked.
    Rewrite(c.Entry("e"), [](std::string& b) { b.back() = 'x'; });
    EXPECT_FALSE(eng::FileCache::LoadInto("e", 3, into.data(), into.size())) << "damaged";
}

TEST(FileCache, DamagedEntriesAreMisses) {
    const std::string bytes(200, 'q');
    const std::vector<std::pair<const char*, std::function<void(std::string&)>>> damage = {
        {"empty file", [](std::string& b) { b.clear(); }},
        {"header cut short", [](std::string& b) { b.resize(10); }},
        {"body cut short", [](std::string& b) { b.resize(b.size() - 1); }},
        {"body grown", [](std::string& b) { b += 'q'; }},
        {"a byte changed", [](std::string& b) { b[b.size() - 5] = 'r'; }},
        {"not a cache file", [](std::string& b) { b[0] = 'X'; }},
    };
    for (const auto& [what, change] : damage) {
        // A new CacheFolder in each round, so no case starts from the entry another one damaged.
        CacheFolder c;
        ASSERT_TRUE(eng::FileCache::Store("e", 1, bytes));
        Rewrite(c.Entry("e"), change);
        EXPECT_FALSE(eng::FileCache::Load("e", 1)) << what;
        // Storing again mends it.
        ASSERT_TRUE(eng::FileCache::Store("e", 1, bytes));
        EXPECT_EQ(eng::FileCache::Load("e", 1), bytes) << what;
    }
}

TEST(FileCache, WithoutAFolderOrAWritableOneNothingIsKept) {
    eng::FileCache::SetFolder("");
    EXPECT_FALSE(eng::FileCache::Store("e", 1, "x"));
    EXPECT_FALSE(eng::FileCache::Load("e", 1));

    CacheFolder c;
    std::filesystem::create_directories(c.path);
    // A plain file named "blocked" makes it impossible to create a folder of that name, which
    // fails whatever the user's permissions are.
    std::ofstream(c.path / "blocked") << "a file where a folder should be";
    EXPECT_FALSE(eng::FileCache::Store("blocked/e", 1, "x"));
    EXPECT_FALSE(eng::FileCache::Load("blocked/e", 1));
}

TEST(FileCache, HashChainsFromItsSeed) {
    EXPECT_EQ(eng::FileCache::Hash(""), 14695981039346656037ull);
    EXPECT_EQ(eng::FileCache::Hash("a"), 0xaf63dc4c8601ec8cull);  // the published FNV-1a value
    // Passing one hash as the seed of the next makes the result depend on both texts in order. An
    // FNV-1a step is an xor and a multiplication by an odd number, both reversible in 64 bits, so
    // different seeds cannot meet again over the same text.
    EXPECT_NE(eng::FileCache::Hash("text", eng::FileCache::Hash("1")),
              eng::FileCache::Hash("text", eng::FileCache::Hash("2")));
}
