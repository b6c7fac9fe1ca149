/*
 * Turns styled runs into positioned quads in three passes. The first flattens the runs into one
 * list of items, each a character or a sprite with its advance in pixels. The second cuts that
 * list into lines, at newlines and where a line outgrows the box. The third aligns each line and
 * emits its quads. Lines are index ranges into the item list, so the list must not change once
 * breaking starts.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"
#include "engine/ui/SpriteSheet.h"

namespace eng {
namespace {

// One unit of layout: a sprite when `sprite` is set, otherwise the character `cp`. `utf8` keeps
// the source bytes, from which the text of each line is put together again.
struct Item {
    char32_t cp = 0;
    const Sprite* sprite = nullptr;
    Color color;
    TextQuad::ColorFrom from = TextQuad::ColorFrom::Markup;
    float advance = 0;
    std::string utf8;
};

bool IsSpace(const Item& it) { return !it.sprite && (it.cp == U' ' || it.cp == U'\t'); }

}  // namespace

// Reads one character at byte i and moves i past it; a malformed byte reads as U+FFFD.
static char32_t NextCodepoint(const std::string& s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the number of continuation bytes: 0xE2 has the top four bits
    // 0xE, so two follow. A stray continuation byte or an impossible lead gives -1.
    const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // A sequence cut off by the end of the string uses up one byte here, and its remaining bytes
    // are then read as malformed in their turn: E2 82 at the end gives two U+FFFD.
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return extra == 0 ? c : 0xFFFD;
    }
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k <= extra; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        // Step past the lead byte alone, as the byte that broke the sequence may start a valid
        // character.
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

std::u32string DecodeUtf8(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) out.push_back(NextCodepoint(s, i));
    return out;
}

TextLayoutResult LayoutText(const Font& font, const std::vector<RichRun>& runs, const TextLayoutSettings& st) {
    TextLayoutResult result;
    const Font::Bake& bake = font.BakeFor(st.pixelSize);
    // Glyph metrics are in the bake's own pixels; a bake of size 32 drawn at 48 gives k = 1.5.
    const float k = st.pixelSize / bake.size;
    const float ascent = font.ascent() * st.pixelSize;
    const float descent = font.descent() * st.pixelSize;  // negative
    const float textHeight = ascent - descent;
    const float lineHeight = (textHeight + font.lineGap() * st.pixelSize) * st.lineSpacing;

    // Flatten the runs into characters and sprites with their advances.
    std::vector<Item> items;
    // A newline keeps advance 0, a tab is as wide as four spaces, and a character without a glyph
    // takes no width but still appears in the line's text.
    auto addText = [&](const std::string& text, Color color, TextQuad::ColorFrom colorFrom) {
        for (size_t i = 0; i < text.size();) {
            const size_t from = i;
            const char32_t cp = NextCodepoint(text, i);
            Item it;
            it.cp = cp;
            it.color = color;
            it.from = colorFrom;
            if (cp != U'\n') {
                const Font::Glyph* g = Font::Find(bake, cp == U'\t' ? U' ' : cp);
                it.advance = g ? g->advance * k * (cp == U'\t' ? 4.f : 1.f) : 0;
            }
            it.utf8 = text.substr(from, i - from);
            items.push_back(std::move(it));
        }
    };
    for (const RichRun& run : runs) {
        const Color color = run.color.value_or(st.color);
        const auto from = run.color ? TextQuad::ColorFrom::Markup : TextQuad::ColorFrom::Text;
        if (run.kind == RichRun::Kind::Sprite) {
            const Sprite* s = st.sprites ? st.sprites->Get(run.sprite) : nullptr;
            if (!s) {
                addText(run.text, color, from);  // no such icon: show the tag as written
                continue;
            }
            Item it;
            it.sprite = s;
            // Icons take the text's tint only when the markup asked for a colour.
            it.color = run.color.value_or(Color(1, 1, 1, st.color.a));
            it.from = run.color ? TextQuad::ColorFrom::Markup : TextQuad::ColorFrom::TextAlpha;
            // Icons are one em tall and keep their proportions: a 64x32 sprite at pixelSize 40
            // advances 80. A sprite without height counts as square.
            const float aspect = s->size.y > 0 ? s->size.x / s->size.y : 1.f;
            it.advance = st.pixelSize * aspect;
            it.utf8 = run.text;
            items.push_back(std::move(it));
        } else {
            addText(run.text, color, from);
        }
    }

    // Break into lines: [begin, end) item ranges, spaces at a wrap point dropped.
    struct Span {
        size_t begin, end;
    };
    std::vector<Span> spans;
    // Without a positive width nothing would fit and each character would get a line of its own,
    // so such a box does not wrap.
    const bool wrap = st.wrap && st.box.x > 0;
    size_t lineBegin = 0;
    float width = 0;
    size_t lastBreak = SIZE_MAX;  // index of the space where the line may break
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (!it.sprite && it.cp == U'\n') {
            // The newline belongs to neither line. "a\n" gives [0,1) and then the empty [2,2), so
            // a trailing newline adds an empty line.
            spans.push_back({lineBegin, i});
            lineBegin = i + 1;
            width = 0;
            lastBreak = SIZE_MAX;
            continue;
        }
        // Spaces never start a new line themselves; they may hang past the edge. In a row of
        // spaces the last one is remembered.
        if (IsSpace(it)) {
            lastBreak = i;
            width += it.advance;
            continue;
        }
        // The small margin absorbs rounding when a text exactly fills its box. Requiring i >
        // lineBegin lets an item wider than the box stand alone instead of leaving an empty line
        // before it.
        if (wrap && width + it.advance > st.box.x + 0.01f && i > lineBegin) {
            size_t cut = i;  // the new line starts here
            size_t lineEnd = i;
            // Break at the last space if there is one past the line's start, otherwise split the
            // word at i. With advances of 10 and a box of 50, "abc defg" overflows at 'e' and
            // breaks into "abc" and "defg".
            if (lastBreak != SIZE_MAX && lastBreak > lineBegin) {
                lineEnd = lastBreak;
                cut = lastBreak;
            }
            while (cut < items.size() && IsSpace(items[cut])) ++cut;
            spans.push_back({lineBegin, lineEnd});
            lineBegin = cut;
            lastBreak = SIZE_MAX;
            width = 0;
            // The part of the word already passed moves to the new line, so its width has to be
            // counted again.
            for (size_t j = cut; j < i; ++j) width += items[j].advance;
        }
        width += it.advance;
    }
    // Pushed even when empty, so an empty text still yields one line.
    spans.push_back({lineBegin, items.size()});

    // Place lines and glyphs.
    const int col = static_cast<int>(st.alignment) % 3;
    // The anchors form a 3x3 grid, which relies on the enum's order: MiddleRight is 5, so column 2
    // and row 1.
    const int row = static_cast<int>(st.alignment) / 3;
    // Line spacing counts between lines, not after the last: three lines with lineHeight 48 and
    // textHeight 40 make 136.
    const float blockHeight = spans.empty() ? 0 : lineHeight * static_cast<float>(spans.size() - 1) + textHeight;
    float top = 0;
    // Negative when the block is taller than the box, which then overflows equally at top and
    // bottom.
    if (row == 1) top = (st.box.y - blockHeight) * 0.5f;
    if (row == 2) top = st.box.y - blockHeight;
    float maxWidth = 0;
    for (size_t li = 0; li < spans.size(); ++li) {
        const Span& sp = spans[li];
        // Trailing spaces are left out of the width so that centred and right-aligned lines sit by
        // their visible part; line.text keeps them.
        size_t last = sp.end;
        while (last > sp.begin && IsSpace(items[last - 1])) --last;
        TextLine line;
        for (size_t i = sp.begin; i < sp.end; ++i) line.text += items[i].utf8;
        for (size_t i = sp.begin; i < last; ++i) line.width += items[i].advance;
        line.baseline = top + ascent + lineHeight * static_cast<float>(li);
        float x = 0;
        if (col == 1) x = (st.box.x - line.width) * 0.5f;
        if (col == 2) x = st.box.x - line.width;
        for (size_t i = sp.begin; i < sp.end; ++i) {
            const Item& it = items[i];
            if (it.sprite) {
                const float h = st.pixelSize;
                // Centres the icon in the line's text height: with textHeight 48 and an icon of 40
                // it starts 4 pixels below the line's top.
                const float y0 = line.baseline - ascent + (textHeight - h) * 0.5f;
                result.quads.push_back({{x, y0},
                                        {x + it.advance, y0 + h},
                                        it.sprite->uvRect,
                                        it.color,
                                        it.sprite->texture.get(),
                                        it.from});
            } else if (!IsSpace(it)) {
                // Glyphs with no width on the texture add no quad, but x still moves on by their
                // advance.
                if (const Font::Glyph* g = Font::Find(bake, it.cp); g && g->p1.x > g->p0.x) {
                    result.quads.push_back({{x + g->p0.x * k, line.baseline + g->p0.y * k},
                                            {x + g->p1.x * k, line.baseline + g->p1.y * k},
                                            g->uv,
                                            it.color,
                                            bake.texture.get(),
                                            it.from});
                }
            }
            x += it.advance;
        }
        maxWidth = std::max(maxWidth, line.width);
        result.lines.push_back(std::move(line));
    }
    result.size = {maxWidth, blockHeight};
    return result;
}

}  // namespace eng
