#include "game/ui/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/data/Localization.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Text.h"

void LocalizedText::Describe(eng::TypeBuilder<LocalizedText>& t) { t.Field("term", &LocalizedText::term).Term(); }

void LocalizedText::OnEnable() {
    if (auto* text = GetComponent<eng::Text>()) text->text = eng::Localization::Get(term);
}

ENG_REGISTER_COMPONENT(LocalizedText)
