/*
 * Writes the hint and icon it is handed, and at start reveals the badges of saved items and the
 * first-play tutorials. Empty references are skipped, except a missing badge, which is logged.
 */
#include "game/core/InfoPanel.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameDataManager.h"
#include "game/ui/PlayerItem.h"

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

void InfoPanel::ShowTuto(bool show) {
    for (const auto& tuto : tutorials)
        if (tuto) tuto->SetActive(show);
}

void InfoPanel::ActiveItem(int index) {
    if (index < 0 || index >= static_cast<int>(freeItems.size()) || !freeItems[static_cast<size_t>(index)]) {
        eng::Log::Errorf("InfoPanel: no badge for item {}", index);
        return;
    }
    freeItems[static_cast<size_t>(index)]->Show(true, index);
}

void InfoPanel::ActiveAllItemCollected() {
    const PlayerData* player = GameDataManager::Instance ? GameDataManager::Instance->playerData : nullptr;
    if (!player) return;
    // Item ids are positions in freeItems, so id 3 needs a fourth slot; an id without a badge does
    // not stop the loop.
    for (const ItemData& item : player->itemCollected) ActiveItem(item.id);
}

void InfoPanel::Start() {
    ActiveAllItemCollected();
    GameDataManager* data = GameDataManager::Instance.Get();
    if (data && data->CheckFirstTimePlay()) {
        ShowTuto(true);
        // Recorded as soon as the tutorials appear, not when they are hidden, so quitting midway
        // still uses up the first play.
        data->SetFirstTimePlay();
    }
}

ENG_REGISTER_COMPONENT(InfoPanel)
