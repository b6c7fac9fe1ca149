#pragma once
// Lays rich-text runs out in a box: word wrapping, explicit line breaks, line spacing and the
// nine alignments, with inline sprites as tall as the text. A pure function of its inputs,
// so the Text component can cache the result and tests can check lines directly.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/ui/RichText.h"

namespace eng {

class Font;
class SpriteSheet;

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextLayoutSettings {
    float pixelSize = 32;  // em size
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;  // multiplies the font's line height
    Vec2 box{0, 0};         // pixels; wrapping and alignment work in it
    Color color{1, 1, 1, 1};
    const SpriteSheet* sprites = nullptr;
};

struct TextQuad {
    // Where `color` came from, so a text whose colour changes (a fade) recolours its quads
    // instead of laying them out again: the markup, the settings' colour, or white with its alpha.
    enum class ColorFrom : uint8_t { Markup, Text, TextAlpha };
    Vec2 p0, p1;  // pixels from the box's top-left, y down
    Vec4 uv;
    Color color;
    const Texture* texture = nullptr;
    ColorFrom from = ColorFrom::Markup;
};

struct TextLine {
    std::string text;  // UTF-8 of the characters on the line (sprites as their tag)
    float width = 0;   // without trailing spaces
    float baseline = 0;
};

struct TextLayoutResult {
    std::vector<TextQuad> quads;
    std::vector<TextLine> lines;
    Vec2 size{0, 0};  // of the laid out block
};

TextLayoutResult LayoutText(const Font& font, const std::vector<RichRun>& runs, const TextLayoutSettings& settings);

// Decodes UTF-8; each malformed byte comes out as U+FFFD.
std::u32string DecodeUtf8(const std::string& s);

}  // namespace eng
