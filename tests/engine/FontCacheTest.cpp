// Baked glyph atlases are kept in the data folder's cache: a later load reads the same bakes
// back, and a damaged entry is baked again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "RunTansy.h"
#include "engine/data/FileCache.h"
#include "engine/ui/Font.h"

namespace {

const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Compares what two fonts hand out at the same requested sizes: the chosen bake, its texture
// pixels and a few glyphs. The ASSERT lines keep null pointers from being followed; they leave
// this helper only, and the calling test goes on.
void ExpectSameBakes(const eng::Font& a, const eng::Font& b, const char* when) {
    for (const float size : {8.f, 20.f}) {
        const eng::Font::Bake& x = a.BakeFor(size);
        const eng::Font::Bake& y = b.BakeFor(size);
        EXPECT_EQ(x.size, y.size) << when;
        ASSERT_TRUE(x.texture && y.texture) << when;
        EXPECT_EQ(x.texture->width, y.texture->width) << when;
        EXPECT_EQ(x.texture->height, y.texture->height) << when;
        EXPECT_EQ(x.texture->pixels, y.texture->pixels) << when;
        ASSERT_EQ(x.glyphs.size(), y.glyphs.size()) << when;
        // Plain Latin, a letter with a descender, a Cyrillic letter and the ellipsis, so glyphs
        // outside ASCII are compared too.
        for (const char32_t cp : {U'A', U'g', U'\u0416', U'\u2026'}) {
            const eng::Font::Glyph* gx = eng::Font::Find(x, cp);
            const eng::Font::Glyph* gy = eng::Font::Find(y, cp);
            ASSERT_TRUE(gx && gy) << when;
            EXPECT_EQ(gx->uv, gy->uv) << when;
            EXPECT_EQ(gx->p0, gy->p0) << when;
            EXPECT_EQ(gx->advance, gy->advance) << when;
        }
    }
}

}  // namespace

TEST(FontCache, CachedBakesMatchFreshOnesAndDamageBakesAgain) {
    if (!std::filesystem::exists(kFont)) GTEST_SKIP() << "no system DejaVu Sans";
    const std::vector<float> sizes{10, 24};
    eng::FileCache::SetFolder("");
    // The reference is loaded before the cache points at the temporary folder, so it cannot come
    // from the entry tested below.
    const auto fresh = eng::Font::Load(kFont, sizes);
    ASSERT_TRUE(fresh);

    test::TempDataDir dir("fontcache");
    eng::FileCache::SetFolder(dir.path.string());
    const auto first = eng::Font::Load(kFont, sizes);
    ASSERT_TRUE(first);
    // The entry is named after the font file without its extension, in a "fonts" folder of the
    // cache.
    const std::filesystem::path entry = dir.path / "fonts" / "DejaVuSans.atlas";
    ASSERT_TRUE(std::filesystem::exists(entry));
    const auto size = std::filesystem::file_size(entry);
    ExpectSameBakes(*fresh, *first, "baked and stored");
    ExpectSameBakes(*fresh, *eng::Font::Load(kFont, sizes), "read from the cache");

    // Cutting the file to a third leaves its beginning intact, so the loader has to notice that
    // the rest is gone.
    std::filesystem::resize_file(entry, size / 3);
    const auto mended = eng::Font::Load(kFont, sizes);
    ASSERT_TRUE(mended);
    ExpectSameBakes(*fresh, *mended, "after damage");
    EXPECT_EQ(std::filesystem::file_size(entry), size) << "stored whole again";

    // Other sizes do not match the cached pair's key: baked afresh, not the pair scaled.
    const auto other = eng::Font::Load(kFont, {12});
    ASSERT_TRUE(other);
    // A bake taken from the cached pair would report 10 or 24 here.
    EXPECT_EQ(other->BakeFor(12).size, 12.f);
    // The folder is a static setting and would otherwise stay in force for the tests that run
    // after this one.
    eng::FileCache::SetFolder("");
}
