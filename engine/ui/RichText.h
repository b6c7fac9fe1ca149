#pragma once
// The rich-text markup of UI texts: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=#RGB>,
// <color=#RGBA>, </color> (colours nest), and <sprite=N> for icon N of the text's sprite
// sheet. Anything else in angle brackets, or a tag that does not parse, stays as plain text,
// so a stray "<" in a translation shows instead of swallowing the line.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct RichRun {
    enum class Kind { Text, Sprite };
    Kind kind = Kind::Text;
    std::string text;            // UTF-8; for a sprite, the tag itself (shown if the icon is missing)
    std::optional<Color> color;  // none: the Text's own colour
    int sprite = -1;

    bool operator==(const RichRun&) const = default;
};

std::vector<RichRun> ParseRichText(const std::string& source);
// "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA".
std::optional<Color> ParseHexColor(const std::string& text);

void PrintTo(const RichRun& run, std::ostream* os);

}  // namespace eng
