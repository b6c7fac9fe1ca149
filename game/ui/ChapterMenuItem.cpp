/*
 * Composes the header line from the translated chapter word, the number and the title in the game
 * data, and UpdateUI writes it to the Text.
 */
#include "game/ui/ChapterMenuItem.h"

#include <fmt/format.h>

#include "engine/data/Localization.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/core/GameDataManager.h"
#include "game/core/LocalizeTerm.h"

void ChapterMenuItem::Describe(eng::TypeBuilder<ChapterMenuItem>& t) {
    t.Field("textChapter", &ChapterMenuItem::textChapter).Required();
}

std::string ChapterMenuItem::HeaderText(int id) {
    std::string title;
    // Without game data, or with an id outside the table, the title stays empty and the line still
    // shows the number.
    if (GameDataManager::Instance && id >= 0 && id < static_cast<int>(GameDataManager::Instance->chapterInfor.size()))
        title = eng::Localization::Get(GameDataManager::Instance->chapterInfor[static_cast<size_t>(id)].chapterTitle);
    return fmt::format("{} {}: {}", eng::Localization::Get(LocalizeTerm::chapter), id + 1, title);
}

void ChapterMenuItem::UpdateUI(int id) {
    if (textChapter) textChapter->text = HeaderText(id);
}

ENG_REGISTER_COMPONENT(ChapterMenuItem)
