#pragma once
// The few Unicode facts analytics names need: UTF-8 decoding, word characters of every script,
// white space and simple lower-casing. Tables are generated (tools/gen_unicode_tables.py), so
// the result does not depend on the machine's locale.
#include <optional>
#include <string>
#include <string_view>

namespace Orbis::Unicode {

// Letters, combining marks, decimal digits and connector punctuation (the underscore among them).
bool IsWordChar(char32_t c);
// Unicode white space, as trimming takes it (tab to carriage return, space, no-break spaces, ...).
bool IsWhiteSpace(char32_t c);
char32_t ToLower(char32_t c);

// The code points of well-formed UTF-8, or nullopt when the text is not.
std::optional<std::u32string> Decode(std::string_view utf8);
std::string Encode(std::u32string_view text);

}  // namespace Orbis::Unicode
