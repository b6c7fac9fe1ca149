#pragma once
// Fills the Text on its object with a translation term's text when it becomes enabled, so
// labels laid out in data follow the player's language.
#include <string>

#include "engine/core/Component.h"
#include "engine/data/Json.h"

class LocalizedText : public eng::Behaviour {
public:
    std::string term;

    static void Describe(eng::TypeBuilder<LocalizedText>& t);
    void OnEnable() override;
};
