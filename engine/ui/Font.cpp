#include "engine/ui/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"

namespace eng {
namespace {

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

bool BakeOne(const std::vector<unsigned char>& data, float size, Font::Bake& out) {
    std::vector<stbtt_packedchar> chars;
    size_t total = 0;
    for (const Range& r : kRanges) total += static_cast<size_t>(r.count);
    chars.resize(total);
    for (int w = 256, h = 256; w <= 4096; (w <= h ? w : h) *= 2) {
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
            pr.chardata_for_range = chars.data() + offset;
            offset += static_cast<size_t>(r.count);
            ranges.push_back(pr);
        }
        const int ok = stbtt_PackFontRanges(&pc, data.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
        stbtt_PackEnd(&pc);
        if (!ok) continue;  // did not fit: try a bigger atlas

        out.size = size;
        out.texture = Texture::Create(w, h, "font_" + std::to_string(static_cast<int>(size)));
        for (size_t i = 0; i < alpha.size(); ++i) {
            uint8_t* px = out.texture->pixels.data() + i * 4;
            px[0] = px[1] = px[2] = 255;
            px[3] = alpha[i];
        }
        out.texture->MarkChanged();
        size_t index = 0;
        for (const Range& r : kRanges) {
            for (int c = 0; c < r.count; ++c, ++index) {
                float x = 0, y = 0;
                stbtt_aligned_quad q;
                stbtt_GetPackedQuad(chars.data(), w, h, static_cast<int>(index), &x, &y, &q, 0);
                Font::Glyph g;
                g.p0 = {q.x0, q.y0};
                g.p1 = {q.x1, q.y1};
                g.uv = {q.s0, q.t0, q.s1, q.t1};
                g.advance = x;
                out.glyphs[static_cast<char32_t>(r.first + c)] = g;
            }
        }
        return true;
    }
    return false;
}

}  // namespace

std::shared_ptr<Font> Font::Load(const std::string& path, const std::vector<float>& sizes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Errorf("Font '{}' could not be opened", path);
        return nullptr;
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        Log::Errorf("Font '{}' is not a TrueType font", path);
        return nullptr;
    }
    auto font = std::make_shared<Font>();
    font->path_ = path;
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    const float em = stbtt_ScaleForMappingEmToPixels(&info, 1.f);
    font->ascent_ = static_cast<float>(asc) * em;
    font->descent_ = static_cast<float>(desc) * em;
    font->lineGap_ = static_cast<float>(gap) * em;
    std::vector<float> order = sizes;
    std::sort(order.begin(), order.end());
    for (float s : order) {
        if (s <= 0) continue;
        Bake b;
        if (!BakeOne(data, s, b)) {
            Log::Errorf("Font '{}' could not be baked at {} px", path, s);
            continue;
        }
        font->bakes_.push_back(std::move(b));
    }
    if (font->bakes_.empty()) return nullptr;
    return font;
}

std::shared_ptr<Font> Font::Default() {
    auto& slot = DefaultSlot();
    if (slot) return slot;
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
