#pragma once
// Term key -> the current language's text, from JSON tables in assets/i18n/<language>.json
// (one flat object). An unknown term gives the empty text.
#include <string>
#include <unordered_map>

namespace eng {

class Localization {
public:
    static void SetLanguage(const std::string& language);  // loads the table; "English" by default
    static const std::string& Language();
    static std::string Get(const std::string& term);
    // For tests and tools: replace the current table.
    static void SetTable(std::unordered_map<std::string, std::string> table);
};

}  // namespace eng
