/*
 * Holds the lookup keys of translated UI texts as shared constants; a changed value must still
 * match a key in the translation data.
 */
#pragma once
// Localisation term keys of the UI texts (translated through eng::Localization).
#include <string>

class LocalizeTerm {
public:
    // Inline lets many sources include this header while sharing one string per key.
    static inline const std::string chapter = "chapter";
    static inline const std::string on = "on";
    static inline const std::string off = "off";
    static inline const std::string done = "done";
    static inline const std::string escaped = "you_escaped";
    static inline const std::string escaped2 = "escaped2";
    static inline const std::string bot = "bot";
    static inline const std::string you = "you";
    static inline const std::string you_win = "you_win";
    static inline const std::string you_lose = "you_lose";
    static inline const std::string draw = "draw";
    // Name and value differ because an identifier cannot begin with a digit.
    static inline const std::string win3 = "3win";
    static inline const std::string playing = "playing";
    static inline const std::string thankYou = "thank_you";
};
