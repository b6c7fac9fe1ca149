/*
 * Splits marked-up text into runs of text and sprites in a single left-to-right pass. Plain
 * characters gather in a pending buffer, which is turned into a run whenever a valid tag changes
 * the colour or inserts a sprite, and once more at the end. A stack of colours gives nesting: its
 * top is the current colour, and an empty stack means no colour of its own.
 */
#include "engine/ui/RichText.h"

#include <cctype>

namespace eng {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Only s is lowered before comparing, so the prefix must be written in lower case.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

bool EqualsNoCase(const std::string& s, const char* word) {
    return StartsWithNoCase(s, word) && s.size() == std::char_traits<char>::length(word);
}

std::optional<int> ParseIndex(const std::string& s) {
    // Six digits at most keeps the value at or below 999999, so the sum below cannot overflow an
    // int.
    if (s.empty() || s.size() > 6) return std::nullopt;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

}  // namespace

std::optional<Color> ParseHexColor(const std::string& t) {
    if (t.size() < 2 || t[0] != '#') return std::nullopt;
    const size_t n = t.size() - 1;
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    const bool shortForm = n <= 4;
    // Alpha starts at 1, so the forms with three channels come out opaque.
    float ch[4] = {1, 1, 1, 1};
    const size_t channels = shortForm ? n : n / 2;
    for (size_t i = 0; i < channels; ++i) {
        int v;
        if (shortForm) {
            const int d = HexDigit(t[1 + i]);
            if (d < 0) return std::nullopt;
            // Repeats the digit, as 8 standing for 88: 8 * 17 = 136 = 0x88, and F gives 15 * 17 =
            // 255.
            v = d * 17;
        } else {
            const int hi = HexDigit(t[1 + 2 * i]), lo = HexDigit(t[2 + 2 * i]);
            if (hi < 0 || lo < 0) return std::nullopt;
            v = hi * 16 + lo;
        }
        ch[i] = static_cast<float>(v) / 255.f;
    }
    return Color(ch[0], ch[1], ch[2], ch[3]);
}

std::vector<RichRun> ParseRichText(const std::string& s) {
    std::vector<RichRun> runs;
    std::vector<Color> stack;
    std::string pending;
    auto current = [&]() -> std::optional<Color> {
        if (stack.empty()) return std::nullopt;
        return stack.back();
    };
    auto flush = [&] {
        if (pending.empty()) return;
        // Text that continues in the same colour joins the previous run. In
        // "a<color=#F00></color>b" no text is pending inside the tags, so the result is one run,
        // "ab".
        if (!runs.empty() && runs.back().kind == RichRun::Kind::Text && runs.back().color == current())
            runs.back().text += pending;
        else
            runs.push_back({RichRun::Kind::Text, pending, current(), -1});
        pending.clear();
    };

    size_t i = 0;
    // The next '>' and '<' are looked up once and reused until passed, so a long run of '<'
    // with no '>' stays linear.
    size_t close = 0, nextOpen = 0;
    while (i < s.size()) {
        if (s[i] != '<') {
            pending += s[i++];
            continue;
        }
        if (close != std::string::npos && close <= i) close = s.find('>', i + 1);
        if (nextOpen != std::string::npos && nextOpen <= i) nextOpen = s.find('<', i + 1);
        // No '>' remains, or another '<' comes first, so this '<' opens no tag. In "1 < 2
        // <color=#F00>" the first '<' stays text and the second still starts a tag.
        if (close == std::string::npos || (nextOpen != std::string::npos && nextOpen < close)) {
            pending += s[i++];
            continue;
        }
        const std::string tag = s.substr(i + 1, close - i - 1);
        bool taken = false;
        if (StartsWithNoCase(tag, "color=")) {
            std::string value = tag.substr(6);
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            if (auto c = ParseHexColor(value)) {
                // Flushing must come before the push, since flush() stamps the pending text with
                // the colour on top of the stack.
                flush();
                stack.push_back(*c);
                taken = true;
            }
        } else if (EqualsNoCase(tag, "/color")) {
            // With no colour open, the closing tag is not taken and shows as text.
            if (!stack.empty()) {
                flush();
                stack.pop_back();
                taken = true;
            }
        } else if (StartsWithNoCase(tag, "sprite=")) {
            if (auto index = ParseIndex(tag.substr(7))) {
                flush();
                runs.push_back({RichRun::Kind::Sprite, s.substr(i, close - i + 1), current(), *index});
                taken = true;
            }
        }
        if (taken) {
            i = close + 1;
        } else {
            pending += s[i++];  // shown as written; its text follows as ordinary characters
        }
    }
    // Writes out the text after the last tag. Colours left open simply run to the end.
    flush();
    return runs;
}

void PrintTo(const RichRun& r, std::ostream* os) {
    *os << (r.kind == RichRun::Kind::Text ? "Text" : "Sprite") << "{\"" << r.text << "\"";
    if (r.color) *os << " rgba(" << r.color->r << "," << r.color->g << "," << r.color->b << "," << r.color->a << ")";
    if (r.kind == RichRun::Kind::Sprite) *os << " #" << r.sprite;
    *os << "}";
}

}  // namespace eng
