/*
 * Switches the scene's overlay panels by activating their objects, ignoring references that are
 * empty. Winning takes precedence over reviving in either order: opening the win panel hides the
 * revive panel, and the revive panel refuses to open while the win panel is showing. Enabling the
 * manager starts the normal background audio, and disabling it stops all audio.
 */
#include "game/core/IngamePanelManager.h"

#include "engine/data/TypeRegistry.h"
#include "game/core/ClaimItemPanel.h"
#include "game/core/InfoPanel.h"
#include "game/minigames/PasswordEnterPanel.h"
#include "game/minigames/PasswordShowPanel.h"
#include "game/ui/SoundManager.h"

namespace {
// Switches the whole object, not just the component. Callers pass derived panel types, whose
// headers must be included here for the conversion to Behaviour.
void SetPanelActive(eng::Behaviour* panel, bool active) {
    if (panel) panel->gameObject().SetActive(active);
}
}  // namespace

void IngamePanelManager::Describe(eng::TypeBuilder<IngamePanelManager>& t) {
    t.Field("infoPanel", &IngamePanelManager::infoPanel)
        .Field("passwordPanel", &IngamePanelManager::passwordPanel)
        .Field("passwordEnterPanel", &IngamePanelManager::passwordEnterPanel)
        .Field("winPanel", &IngamePanelManager::winPanel)
        .Field("claimPanel", &IngamePanelManager::claimPanel)
        .Field("revivePanel", &IngamePanelManager::revivePanel)
        .Field("diePanel", &IngamePanelManager::diePanel)
        .Field("fuzzleUI", &IngamePanelManager::fuzzleUI)
        .Field("warningImage", &IngamePanelManager::warningImage)
        .Field("openChapterPanel", &IngamePanelManager::openChapterPanel);
}

void IngamePanelManager::ActiveWinPanel(bool) {
    // A catch in the physics step that also ended the chapter (a chaser dropping into its trap
    // as it reaches the player) comes too late: the chapter is won, and nothing is left to revive.
    if (revivePanel) revivePanel->SetActive(false);
    if (winPanel) winPanel->SetActive(true);
}

void IngamePanelManager::ActivePasswordPanel(bool active) { SetPanelActive(passwordPanel.Get(), active); }

void IngamePanelManager::ActivePasswordEnterPanel(bool active) { SetPanelActive(passwordEnterPanel.Get(), active); }

void IngamePanelManager::ActiveClaimPanel(bool active) { SetPanelActive(claimPanel.Get(), active); }

void IngamePanelManager::ActiveRevivePanel(bool active) {
    // Only opening is blocked, so a request to hide the revive panel still goes through after a
    // win.
    if (active && winPanel && winPanel->activeInHierarchy()) return;  // won: nothing can die now
    if (revivePanel) revivePanel->SetActive(active);
}

void IngamePanelManager::ActiveDiePanel(bool active) {
    if (diePanel) diePanel->SetActive(active);
    // Checked separately from the die panel, so a scene without this overlay still shows the death
    // screen.
    if (fuzzleUI) fuzzleUI->SetActive(active);
}

bool IngamePanelManager::IsRevivePanelOpen() const { return revivePanel && revivePanel->activeInHierarchy(); }

void IngamePanelManager::OnEnable() {
    if (SoundManager::Instance) SoundManager::Instance->Play_BGAudio(AudioKey::Bg_Normal);
}

void IngamePanelManager::OnDisable() {
    if (SoundManager::Instance) SoundManager::Instance->Stop_AllAudio();
}

ENG_REGISTER_COMPONENT(IngamePanelManager)
