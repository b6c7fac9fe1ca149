#pragma once
// Fills the Text on its object with a translation term's text when it becomes enabled, so
// labels laid out in data follow the player's language. A label that tells how to play can name
// a second term for keys and a mouse (a phone's words say drag and press).
#include <string>

#include "engine/core/Component.h"
#include "engine/data/Json.h"

class LocalizedText : public eng::Behaviour {
public:
    std::string term;
    std::string desktopTerm;  // used instead of term on a desktop, when set

    static void Describe(eng::TypeBuilder<LocalizedText>& t);
    void OnEnable() override;
};
