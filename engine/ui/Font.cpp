/*
 * Bakes a TrueType file into one coverage atlas per requested size and serves glyph lookups from
 * them. Load reads the file, then takes the bakes from FileCache or has PackOne rasterise them and
 * stores the result through ToBytes. Both ways yield Packed values, which ToBake moves into
 * textures. Bakes stay in ascending size because BakeFor takes the first that is large enough. The
 * default font sits in one static slot that Default fills on demand and SetDefault replaces.
 */
#include "engine/ui/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/data/FileCache.h"
#include "engine/data/Resources.h"

namespace eng {
namespace {

// A run of consecutive code points: first 0x20 with count 0x5F covers 0x20 to 0x7E. The table
// below is not part of the cache key, so editing it calls for a new kBakeVersion.
struct Range {
    int first, count;
};
// Printable ASCII, Latin-1, Latin Extended-A, Greek, Cyrillic, then single punctuation marks.
const Range kRanges[] = {{0x20, 0x5F}, {0xA0, 0x60}, {0x100, 0x80}, {0x370, 0x90}, {0x400, 0x100}, {0x2013, 2},
                         {0x2018, 2},  {0x201C, 2},  {0x2022, 1},   {0x2026, 1},   {0x20AC, 1},    {0x2190, 4}};

std::shared_ptr<Font>& DefaultSlot() {
    static std::shared_ptr<Font> f;
    return f;
}

// A bake before it becomes a texture: one byte of coverage a pixel.
struct Packed {
    float size = 0;
    int w = 0, h = 0;
    std::vector<unsigned char> alpha;
    std::vector<std::pair<char32_t, Font::Glyph>> glyphs;
};

// The area the packer needs at least: every glyph's box with its pixel of padding, as it
// measures them. No smaller atlas can hold them, so none is tried.
size_t GlyphArea(const stbtt_fontinfo& info, float size) {
    // Em scaling must match the STBTT_POINT_SIZE request in PackOne; scaling by pixel height would
    // measure different boxes.
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, size);
    size_t area = 0;
    for (const Range& r : kRanges)
        for (int c = 0; c < r.count; ++c) {
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetGlyphBitmapBoxSubpixel(&info, stbtt_FindGlyphIndex(&info, r.first + c), scale, scale, 0, 0, &x0,
                                            &y0, &x1, &y1);
            area += static_cast<size_t>(x1 - x0 + 1) * static_cast<size_t>(y1 - y0 + 1);
        }
    return area;
}

// Tries atlases of 256x256, 512x256, 512x512 and so on, doubling the smaller side up to 4096x4096.
// With a need of 100000 pixels the first (65536) is skipped and the second (131072) is tried.
// Returns false when even the largest cannot hold the glyphs.
bool PackOne(const std::vector<unsigned char>& data, const stbtt_fontinfo& info, float size, Packed& out) {
    std::vector<stbtt_packedchar> chars;
    size_t total = 0;
    for (const Range& r : kRanges) total += static_cast<size_t>(r.count);
    chars.resize(total);
    const size_t need = GlyphArea(info, size);
    for (int w = 256, h = 256; w <= 4096; (w <= h ? w : h) *= 2) {
        if (static_cast<size_t>(w) * static_cast<size_t>(h) < need) continue;
        std::vector<unsigned char> alpha(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, alpha.data(), w, h, 0, 1, nullptr)) return false;
        std::vector<stbtt_pack_range> ranges;
        size_t offset = 0;
        for (const Range& r : kRanges) {
            stbtt_pack_range pr{};
            pr.font_size = STBTT_POINT_SIZE(size);
            pr.first_unicode_codepoint_in_range = r.first;
            pr.num_chars = r.count;
            // The range writes into its own slice of chars, which was sized up front and must not
            // reallocate while these pointers are in use.
            pr.chardata_for_range = chars.data() + offset;
            offset += static_cast<size_t>(r.count);
            ranges.push_back(pr);
        }
        const int ok = stbtt_PackFontRanges(&pc, data.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
        stbtt_PackEnd(&pc);
        if (!ok) continue;  // did not fit: try a bigger atlas

        out.size = size;
        out.w = w;
        out.h = h;
        out.alpha = std::move(alpha);
        out.glyphs.clear();
        size_t index = 0;
        for (const Range& r : kRanges) {
            for (int c = 0; c < r.count; ++c, ++index) {
                float x = 0, y = 0;
                stbtt_aligned_quad q;
                // The pen starts at 0, 0, so the quad comes out relative to the baseline origin
                // and x ends up holding the advance. The final 0 keeps fractional offsets instead
                // of snapping the quad to whole pixels.
                stbtt_GetPackedQuad(chars.data(), w, h, static_cast<int>(index), &x, &y, &q, 0);
                Font::Glyph g;
                g.p0 = {q.x0, q.y0};
                g.p1 = {q.x1, q.y1};
                g.uv = {q.s0, q.t0, q.s1, q.t1};
                g.advance = x;
                out.glyphs.emplace_back(static_cast<char32_t>(r.first + c), g);
            }
        }
        return true;
    }
    return false;
}

Font::Bake ToBake(Packed&& p) {
    Font::Bake out;
    out.size = p.size;
    // The coverage bytes become the pixels as they are: no cleared image to copy them into.
    out.texture = std::make_shared<Texture>();
    Texture& t = *out.texture;
    t.name = "font_" + std::to_string(static_cast<int>(p.size));
    t.format = TextureFormat::Alpha8;
    t.width = p.w;
    t.height = p.h;
    t.pixels = std::move(p.alpha);
    t.MarkChanged();
    for (const auto& [cp, g] : p.glyphs) out.glyphs[cp] = g;
    return out;
}

// The cached form of a font's bakes, in order: size, width, height, glyph count, the glyphs
// (code point, quad, uv, advance), then the coverage bytes.
template <typename T>
void Put(std::string& out, const T& v) {
    // Raw memory in the build's own layout and byte order: a changed Glyph struct makes older
    // entries unreadable, so it needs a new kBakeVersion too.
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}
template <typename T>
bool Take(std::string_view& in, T& v) {
    if (in.size() < sizeof v) return false;
    std::memcpy(&v, in.data(), sizeof v);
    in.remove_prefix(sizeof v);
    return true;
}

std::string ToBytes(const std::vector<Packed>& bakes) {
    std::string out;
    for (const Packed& p : bakes) {
        Put(out, p.size);
        Put(out, p.w);
        Put(out, p.h);
        Put(out, static_cast<uint32_t>(p.glyphs.size()));
        for (const auto& [cp, g] : p.glyphs) {
            Put(out, static_cast<uint32_t>(cp));
            Put(out, g);
        }
        out.append(reinterpret_cast<const char*>(p.alpha.data()), p.alpha.size());
    }
    return out;
}

// Reads bakes until the input is used up, as no bake count is stored. Empty input gives false, and
// a failure midway can leave earlier bakes in the vector, so Load clears it before baking.
bool FromBytes(std::string_view in, std::vector<Packed>& bakes) {
    bakes.clear();
    while (!in.empty()) {
        Packed p;
        uint32_t count = 0;
        if (!Take(in, p.size) || !Take(in, p.w) || !Take(in, p.h) || !Take(in, count)) return false;
        // The side limit equals PackOne's largest atlas. A glyph takes more than one byte, so a
        // count above the bytes left is certainly damaged and is refused before the loop.
        if (p.w < 1 || p.h < 1 || p.w > 4096 || p.h > 4096 || count > in.size()) return false;
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t cp = 0;
            Font::Glyph g;
            if (!Take(in, cp) || !Take(in, g)) return false;
            p.glyphs.emplace_back(static_cast<char32_t>(cp), g);
        }
        const size_t pixels = static_cast<size_t>(p.w) * static_cast<size_t>(p.h);
        if (in.size() < pixels) return false;
        p.alpha.assign(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(pixels));
        in.remove_prefix(pixels);
        bakes.push_back(std::move(p));
    }
    return !bakes.empty();
}

// Raised whenever a change alters what a bake holds, so older cached bakes are not used.
constexpr int kBakeVersion = 1;

}  // namespace

std::shared_ptr<Font> Font::Load(const std::string& path, const std::vector<float>& sizes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Errorf("Font '{}' could not be opened", path);
        return nullptr;
    }
    // One read: a stream iterator takes the file a character at a time, a few ms for a font.
    in.seekg(0, std::ios::end);
    // A failed tellg gives -1, which becomes an empty buffer and ends in the error below.
    const std::streamoff size = in.tellg();
    in.seekg(0);
    std::vector<unsigned char> data(size > 0 ? static_cast<size_t>(size) : 0);
    if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()))) data.clear();
    // The info keeps a pointer into data, so data must outlive the PackOne calls further down.
    stbtt_fontinfo info;
    if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        Log::Errorf("Font '{}' is not a TrueType font", path);
        return nullptr;
    }
    auto font = std::make_shared<Font>();
    font->path_ = path;
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    // Scale for a 1 pixel em, which turns font units into fractions: 1901 units of a 2048 unit em
    // give about 0.928.
    const float em = stbtt_ScaleForMappingEmToPixels(&info, 1.f);
    font->ascent_ = static_cast<float>(asc) * em;
    font->descent_ = static_cast<float>(desc) * em;
    font->lineGap_ = static_cast<float>(gap) * em;
    // Sorting gives BakeFor its ascending order and makes {64, 16, 32} and {16, 32, 64} share a
    // cache key.
    std::vector<float> order = sizes;
    std::sort(order.begin(), order.end());
    // Packing every size takes longer than the rest of a start: bakes are kept in the cache,
    // keyed by the font file and the sizes.
    std::string keyText = std::to_string(kBakeVersion);
    for (float s : order) keyText += " " + std::to_string(s);
    const uint64_t key = FileCache::Hash(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()),
                                         FileCache::Hash(keyText));
    const std::string entry = "fonts/" + std::filesystem::path(path).stem().string() + ".atlas";
    std::vector<Packed> packed;
    const auto cached = FileCache::Load(entry, key);
    if (!cached || !FromBytes(*cached, packed)) {
        packed.clear();
        for (float s : order) {
            if (s <= 0) continue;
            Packed p;
            if (!PackOne(data, info, s, p)) {
                Log::Errorf("Font '{}' could not be baked at {} px", path, s);
                continue;
            }
            packed.push_back(std::move(p));
        }
        if (!packed.empty()) FileCache::Store(entry, key, ToBytes(packed));
    }
    for (Packed& p : packed) font->bakes_.push_back(ToBake(std::move(p)));
    // BakeFor calls back() on this list, so Load returns null rather than a font without bakes.
    if (font->bakes_.empty()) return nullptr;
    return font;
}

std::shared_ptr<Font> Font::Default() {
    auto& slot = DefaultSlot();
    if (slot) return slot;
    // One attempt per process: after a failed load, later calls return null without touching the
    // disk until SetDefault fills the slot.
    static bool tried = false;
    if (tried) return nullptr;
    tried = true;
    const std::string bundled = Resources::AssetRoot() + "/fonts/DejaVuSans.ttf";
    const std::string system = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::error_code ec;
    slot = Load(std::filesystem::exists(bundled, ec) ? bundled : system);
    return slot;
}

void Font::SetDefault(std::shared_ptr<Font> font) { DefaultSlot() = std::move(font); }

// With bakes of 16, 32 and 64, a request for 20 gets 32 and one for 100 gets 64, to be enlarged.
// The reference points into this font, which must outlive it.
const Font::Bake& Font::BakeFor(float pixelSize) const {
    for (const Bake& b : bakes_)
        if (b.size >= pixelSize) return b;
    return bakes_.back();
}

const Font::Glyph* Font::Find(const Bake& bake, char32_t cp) {
    auto it = bake.glyphs.find(cp);
    if (it != bake.glyphs.end()) return &it->second;
    it = bake.glyphs.find(U'?');
    return it == bake.glyphs.end() ? nullptr : &it->second;
}

}  // namespace eng
