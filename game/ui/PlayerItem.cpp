/*
 * Switches a badge's frame, icon and count together and fills in the count from the player's saved
 * items at the moment it is shown.
 */
#include "game/ui/PlayerItem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameDataManager.h"

void PlayerItem::Describe(eng::TypeBuilder<PlayerItem>& t) {
    t.Field("icon", &PlayerItem::icon).Field("text", &PlayerItem::text);
}

void PlayerItem::Show(bool show, int id) {
    // The badge's own frame comes and goes with its icon and count.
    gameObject().SetActive(show);
    if (icon) icon->gameObject().SetActive(show);
    if (text) text->gameObject().SetActive(show);
    // The count is a snapshot: a later change in the saved items appears after the next call to
    // Show.
    if (!show || !text) return;
    const PlayerData* player = GameDataManager::Instance ? GameDataManager::Instance->playerData : nullptr;
    const auto item = player ? player->GetItemByID(id) : std::nullopt;
    text->text = std::to_string(item ? item->count : 0);
}

ENG_REGISTER_COMPONENT(PlayerItem)
