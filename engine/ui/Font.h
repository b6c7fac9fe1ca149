#pragma once
// A TrueType font baked into glyph atlases at a few sizes; text picks the smallest bake at
// least as large as it draws (else the largest) and scales it, so both small labels and big
// titles stay sharp. Covers Latin, Latin-1, Latin Extended-A, Greek, Cyrillic and common
// punctuation; other characters draw as '?'.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace eng {

class Font {
public:
    struct Glyph {
        Vec2 p0, p1;  // quad corners from the pen on the baseline, y down, bake pixels
        Vec4 uv;      // u0, v0, u1, v1 in the bake's atlas
        float advance = 0;
    };
    struct Bake {
        float size = 0;  // em size in pixels
        std::shared_ptr<Texture> texture;
        std::unordered_map<char32_t, Glyph> glyphs;
    };

    // Null and an error line when the file cannot be read or is no font.
    static std::shared_ptr<Font> Load(const std::string& path, const std::vector<float>& sizes = {16, 32, 64});
    // DejaVu Sans: assets/fonts/DejaVuSans.ttf, else the system copy. Loaded once.
    static std::shared_ptr<Font> Default();
    static void SetDefault(std::shared_ptr<Font> font);

    const Bake& BakeFor(float pixelSize) const;
    // The glyph of a bake, or of '?' when the font lacks it (null only if both are missing).
    static const Glyph* Find(const Bake& bake, char32_t codepoint);
    // Vertical metrics as fractions of the em size: ascent above the baseline (positive),
    // descent below it (negative), and the gap between lines.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineGap() const { return lineGap_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::vector<Bake> bakes_;  // ascending size
    float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0;
};

}  // namespace eng
