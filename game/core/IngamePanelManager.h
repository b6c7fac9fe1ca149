#pragma once
// The chapter scene's overlay panels, shown and hidden only through this manager. Panels are
// objects under the scene's canvas; the manager switches them on and off.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"
#include "game/core/Singleton.h"

class ClaimItemPanel;
class InfoPanel;
class PasswordShowPanel;
class PasswordEnterPanel;

class IngamePanelManager : public Vex::Essentials::Scripts::Tools::HumbleSingleton<IngamePanelManager> {
public:
    eng::Ref<InfoPanel> infoPanel;                    // hint
    eng::Ref<PasswordShowPanel> passwordPanel;        // shows a door code
    eng::Ref<PasswordEnterPanel> passwordEnterPanel;  // keypad
    eng::Ref<eng::GameObject> winPanel;               // chapter complete; holds the WinPanel
    eng::Ref<ClaimItemPanel> claimPanel;              // take a found item
    eng::Ref<eng::GameObject> revivePanel;            // continue or quit; holds the RevivePanel
    eng::Ref<eng::GameObject> diePanel;               // the death screen
    eng::Ref<eng::GameObject> fuzzleUI;               // the jump-scare overlay shown with the die panel; optional
    // Laid out in the canvas; nothing switches them yet.
    eng::Ref<eng::GameObject> warningImage;      // a warning picture for scene events
    eng::Ref<eng::GameObject> openChapterPanel;  // chapter unlock; the win panel's next step

    static void Describe(eng::TypeBuilder<IngamePanelManager>& t);

    // Shows the win panel; it is never hidden again in a chapter run, so the argument is unused.
    void ActiveWinPanel(bool active);
    void ActivePasswordPanel(bool active);
    void ActivePasswordEnterPanel(bool active);
    // Callers then name the item with claimPanel->UpdateUI(id).
    void ActiveClaimPanel(bool active);

    // Death: the revive panel offers to continue; the die panel shows while a scare plays.
    void ActiveRevivePanel(bool active);
    void ActiveDiePanel(bool active);
    bool IsRevivePanelOpen() const;

    void OnEnable() override;
    void OnDisable() override;
};
