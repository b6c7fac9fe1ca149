/*
 * Writes a translated term into the Text beside it on each enabling, so a label already showing
 * changes only when it is enabled again.
 */
#include "game/ui/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/data/Localization.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/ui/ControlsHelp.h"

void LocalizedText::Describe(eng::TypeBuilder<LocalizedText>& t) {
    t.Field("term", &LocalizedText::term).Term().Field("desktopTerm", &LocalizedText::desktopTerm).Term();
}

void LocalizedText::OnEnable() {
    auto* text = GetComponent<eng::Text>();
    if (!text) return;
    // An empty desktopTerm skips the desktop test and its scene search.
    const bool desktopWords = !desktopTerm.empty() && ControlsHelp::OnDesktop();
    text->text = eng::Localization::Get(desktopWords ? desktopTerm : term);
}

ENG_REGISTER_COMPONENT(LocalizedText)
