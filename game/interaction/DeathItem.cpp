#include "game/interaction/DeathItem.h"

#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/core/IngamePanelManager.h"
#include "game/interaction/Tags.h"

void DeathItem::Describe(eng::TypeBuilder<DeathItem>&) {}

void DeathItem::OnTriggerEnter(eng::Collider& other) {
    // The hands are not the player: a hand shot into a pit comes back.
    if (!other.CompareTag(Tags::Player)) return;
    IngamePanelManager* panels = IngamePanelManager::Instance();
    // A second deadly touch while the player is already deciding changes nothing.
    if (!panels || panels->IsRevivePanelOpen()) return;
    panels->ActiveRevivePanel(true);
}

ENG_REGISTER_COMPONENT(DeathItem)
