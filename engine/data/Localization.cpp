/*
 * Keeps one table of translated text for the whole process and fills it from the current
 * language's JSON file. Setting a language loads its table at once; otherwise the first lookup or
 * language query loads English. A missing or malformed file is logged and leaves the table empty,
 * so lookups then give empty text.
 */
#include "engine/data/Localization.h"

#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/data/Resources.h"

namespace eng {
namespace {

struct LocState {
    std::string language;
    std::unordered_map<std::string, std::string> table;
    bool loaded = false;
};

LocState& S() {
    static LocState s;
    return s;
}

void Load(const std::string& language) {
    auto& s = S();
    s.language = language;
    s.table.clear();
    // Set before the file is read, so a missing file is logged by this load and not again by each
    // later Get.
    s.loaded = true;
    const auto text = Resources::LoadText("i18n/" + language);
    if (!text) {
        Log::Errorf("No translations for language '{}' (assets/i18n/{}.json)", language, language);
        return;
    }
    try {
        const Json j = ParseJson(*text);
        if (!j.is_object()) throw JsonError("expected one object of term -> text");
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.value().is_string()) s.table[it.key()] = it.value().get<std::string>();
    } catch (const JsonError& e) {
        Log::Errorf("Translations i18n/{}.json are malformed: {}", language, e.what());
    }
}

}  // namespace

void Localization::SetLanguage(const std::string& language) { Load(language); }

const std::string& Localization::Language() {
    if (!S().loaded) Load("English");
    return S().language;
}

std::string Localization::Get(const std::string& term) {
    if (!S().loaded) Load("English");
    auto it = S().table.find(term);
    return it == S().table.end() ? std::string() : it->second;
}

// Marks the state as loaded, or the next Get would load English over the given table. The language
// name stays as it was.
void Localization::SetTable(std::unordered_map<std::string, std::string> table) {
    S().table = std::move(table);
    S().loaded = true;
}

}  // namespace eng
