#pragma once
// A text label: font, size, colour, one of nine alignments, word wrap, line spacing and the
// rich-text markup of RichText.h. fontSize is in canvas units, like every other UI size.
#include <memory>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SpriteSheet.h"
#include "engine/ui/TextLayout.h"

namespace eng {

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 32;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;
    bool richText = true;
    std::string spriteSheetName;               // in SpriteLibrary; empty: the library's default sheet
    std::shared_ptr<SpriteSheet> spriteSheet;  // set by code, wins over the name
    std::shared_ptr<Font> font;                // null: Font::Default()

    static void Describe(TypeBuilder<Text>& t);

    void Populate(ScreenDrawList& list, const Vec4& clip) override;
    // The layout for the current rect and settings (recomputed only when they change).
    const TextLayoutResult& CurrentLayout();

private:
    // What the layout was made from, the text aside (kept apart so checking it copies nothing);
    // not the colour, which Populate applies.
    struct Key {
        float pixelSize = 0;
        Vec2 box{};
        TextAnchor alignment{};
        bool wrap = false;
        float lineSpacing = 0;
        bool richText = false;
        const Font* font = nullptr;
        const SpriteSheet* sheet = nullptr;
        bool operator==(const Key&) const = default;
    };
    Key key_;
    std::string keyText_;
    bool cached_ = false;
    TextLayoutResult layout_;
};

}  // namespace eng
