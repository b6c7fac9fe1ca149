/*
 * Converts between UTF-8 and code points and classifies or lower-cases single code points. Decode
 * refuses malformed input as a whole, the lookups then work on the code points it returns, and
 * Encode turns them back into bytes. Word and case lookups are binary searches, so both tables
 * must stay sorted by the first code point of their entries.
 */
#include "game/services/UnicodeText.h"

#include <algorithm>
#include <iterator>

namespace Orbis::Unicode {
namespace {

// Both ends belong to the range.
struct CodeRange {
    char32_t lo, hi;
};
// Covers count code points, stride apart from start on; adding delta to one gives its lower case.
struct LowerRun {
    char32_t start;
    int count;
    int delta;
    int stride;
};

#include "game/services/UnicodeTables.inc"

}  // namespace

bool IsWordChar(char32_t c) {
    const auto* end = std::end(kWordRanges);
    const auto* it =
        std::upper_bound(std::begin(kWordRanges), end, c, [](char32_t v, const CodeRange& r) { return v < r.lo; });
    // The search found the first range that starts after c, so only the one before it can hold c;
    // with none before it, c lies below the whole table.
    if (it == std::begin(kWordRanges)) return false;
    --it;
    return c <= it->hi;
}

bool IsWhiteSpace(char32_t c) {
    if ((c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680) return true;
    if (c >= 0x2000 && c <= 0x200A) return true;
    return c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

char32_t ToLower(char32_t c) {
    const auto* it = std::upper_bound(std::begin(kLowerRuns), std::end(kLowerRuns), c,
                                      [](char32_t v, const LowerRun& r) { return v < r.start; });
    if (it == std::begin(kLowerRuns)) return c;
    --it;
    // A run with start 0x100, count 3, delta 1 and stride 2 would turn 0x102 into 0x103, leave
    // 0x101 alone because it is off the stride, and leave 0x106 alone because 6 / 2 reaches the
    // count.
    const char32_t offset = c - it->start;
    if (offset % static_cast<char32_t>(it->stride) != 0) return c;
    if (offset / static_cast<char32_t>(it->stride) >= static_cast<char32_t>(it->count)) return c;
    return static_cast<char32_t>(static_cast<long>(c) + it->delta);
}

// Empty input gives an empty string, not nullopt.
std::optional<std::u32string> Decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        char32_t min = 0;
        if (b0 < 0x80) {
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            // The mask keeps the payload bits of the lead byte, and min is the smallest value that
            // needs this many bytes; a smaller result is an overlong form, such as C0 80 for zero.
            extra = 1, cp = b0 & 0x1F, min = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2, cp = b0 & 0x0F, min = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3, cp = b0 & 0x07, min = 0x10000;
        } else {
            return std::nullopt;
        }
        if (i + static_cast<size_t>(extra) >= s.size()) return std::nullopt;  // cut short
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((b & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong forms, surrogates and values past the last plane are not text.
        if (extra > 0 && cp < min) return std::nullopt;
        if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return std::nullopt;
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Does not check its input, so callers must pass valid code points, as Decode returns them.
std::string Encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace Orbis::Unicode
