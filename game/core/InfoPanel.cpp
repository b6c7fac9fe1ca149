#include "game/core/InfoPanel.h"

#include "engine/data/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void InfoPanel::Describe(eng::TypeBuilder<InfoPanel>& t) {
    t.Field("textQuestTest", &InfoPanel::textQuestTest)
        .Field("textQuest", &InfoPanel::textQuest)
        .Field("questIcon", &InfoPanel::questIcon)
        .Field("freeItems", &InfoPanel::freeItems)
        .Field("tutorials", &InfoPanel::tutorials);
}

void InfoPanel::UpdateUI(const std::string& hint, const std::string& icon) {
    if (textQuestTest) textQuestTest->text = hint;
    if (questIcon) {
        questIcon->sprite = eng::Sprite{};  // draw the named sprite
        questIcon->spriteName = icon;
    }
}

ENG_REGISTER_COMPONENT(InfoPanel)
