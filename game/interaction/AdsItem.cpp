/*
 * Start gives the renderer the mesh that id picks from the shared reward list. A player's touch
 * then opens the claim panel, fills it for the same id and switches the object off, so the mesh
 * shown and the item offered rest on one number.
 */
#include "game/interaction/AdsItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/ClaimItemPanel.h"
#include "game/core/GameDataManager.h"
#include "game/core/IngamePanelManager.h"
#include "game/interaction/SavedPickup.h"
#include "game/interaction/Tags.h"

void AdsItem::Describe(eng::TypeBuilder<AdsItem>& t) {
    t.Field("id", &AdsItem::id).Field("_meshRenderer", &AdsItem::_meshRenderer).Required();
}

void AdsItem::Start() {
    if (!GameDataManager::Instance || !_meshRenderer) return;
    const auto& meshes = GameDataManager::Instance->adsItemInfor.meshRenderersAdsItem;
    // A valid id runs from 0 to size - 1: with 4 meshes, id 4 is logged and the renderer keeps the
    // mesh it had. The cast keeps the comparison signed.
    if (id < 0 || id >= static_cast<int>(meshes.size())) {
        eng::Log::Errorf("AdsItem: item {} has no mesh in the reward item list ({} entries)", id, meshes.size());
        return;
    }
    _meshRenderer->mesh = meshes[static_cast<size_t>(id)];
    _meshRenderer->SetMesh(nullptr);  // draw the named mesh
}

void AdsItem::OnTriggerEnter(eng::Collider& other) {
    if (!other.CompareTag(Tags::Player)) return;
    IngamePanelManager* panels = IngamePanelManager::Instance();
    // Returning here leaves the item active, so a later touch tries again.
    if (!panels || !panels->claimPanel) {
        eng::Log::Error("AdsItem: no claim panel in this scene");
        return;
    }
    panels->ActiveClaimPanel(true);
    panels->claimPanel->UpdateUI(id);
    // Claimed once: a resume of the chapter's saved run does not offer it again.
    if (auto* saved = gameObject().GetComponent<SavedPickup>()) saved->MarkTaken();
    gameObject().SetActive(false);
}

ENG_REGISTER_COMPONENT(AdsItem)
