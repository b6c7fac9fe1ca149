/*
 * Draws a label by replaying a cached layout in the current colours. Populate takes quads measured
 * from the box's top-left corner out of CurrentLayout, shifts them to the rect's place on screen
 * and colours them. CurrentLayout settles which font and sprite sheet apply, then reruns the
 * markup parser and LayoutText if the text or the key differs from last time. Moving or fading a
 * label therefore costs no new layout.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"

namespace eng {

void Text::Describe(TypeBuilder<Text>& t) {
    t.Inherit<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("richText", &Text::richText)
        .Field("spriteSheet", &Text::spriteSheetName);
}

// The reference points at the member cache, so a later call that lays out again overwrites what it
// refers to.
const TextLayoutResult& Text::CurrentLayout() {
    std::shared_ptr<Font> f = font ? font : Font::Default();
    std::shared_ptr<SpriteSheet> sheet = spriteSheet;
    if (!sheet)
        sheet = spriteSheetName.empty() ? SpriteLibrary::DefaultSheet() : SpriteLibrary::FindSheet(spriteSheetName);
    RectTransform* rt = rectTransform();
    const Rect& r = rt->screenRect();
    // Layout works in screen pixels: a fontSize of 32 at a pixel scale of 1.5 is laid out at 48.
    // The rect enters by size alone, and the font and sheet are compared by address.
    const Key key{
        fontSize * rt->pixelScale().y, r.size(), alignment, wrap, lineSpacing, richText, f.get(), sheet.get()};
    if (cached_ && key == key_ && keyText_ == text) return layout_;
    key_ = key;
    keyText_ = text;
    cached_ = true;
    layout_ = {};
    // The key is already stored, so a missing font caches an empty layout until a font turns up
    // and changes the key.
    if (!f) return layout_;
    TextLayoutSettings s;
    s.pixelSize = key_.pixelSize;
    s.alignment = alignment;
    s.wrap = wrap;
    s.lineSpacing = lineSpacing;
    s.box = key_.box;
    // May go stale in the cached quads, since colour is not in the key; Populate replaces it for
    // quads that follow the label's colour.
    s.color = color;
    s.sprites = sheet.get();
    std::vector<RichRun> runs;
    if (richText)
        runs = ParseRichText(text);
    else
        runs.push_back({RichRun::Kind::Text, text, std::nullopt, -1});
    layout_ = LayoutText(*f, runs, s);
    return layout_;
}

void Text::Populate(ScreenDrawList& list, const Vec4& clip) {
    if (text.empty()) return;
    const TextLayoutResult& lay = CurrentLayout();
    const Vec2 origin = rectTransform()->screenRect().min();
    for (const TextQuad& q : lay.quads) {
        // Markup colours are absolute; the button tint and the alpha still apply to them.
        Color base = q.color;
        if (q.from == TextQuad::ColorFrom::Text) base = color;
        if (q.from == TextQuad::ColorFrom::TextAlpha) base = {1, 1, 1, color.a};
        const Color c{base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a};
        if (c.a <= 0) continue;  // a faded-out glyph changes no pixel
        // Set per quad because one line can mix the font's texture with sprite textures.
        list.SetState(q.texture, clip);
        list.AddQuad(origin + q.p0, origin + q.p1, q.uv, c);
    }
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::Text)
ENG_ENUM_NAMES(eng::TextAnchor, {"UpperLeft", eng::TextAnchor::UpperLeft},
               {"UpperCenter", eng::TextAnchor::UpperCenter}, {"UpperRight", eng::TextAnchor::UpperRight},
               {"MiddleLeft", eng::TextAnchor::MiddleLeft}, {"MiddleCenter", eng::TextAnchor::MiddleCenter},
               {"MiddleRight", eng::TextAnchor::MiddleRight}, {"LowerLeft", eng::TextAnchor::LowerLeft},
               {"LowerCenter", eng::TextAnchor::LowerCenter}, {"LowerRight", eng::TextAnchor::LowerRight})
