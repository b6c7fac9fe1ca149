/*
 * Freezes and unfreezes the chapter around a small menu and its two sub-panels. The open_ flag is
 * the centre: Open saves the time scale and the mouse state before changing them, and Resume,
 * QuitToMenu and OnDisable each clear the flag first and then undo the changes in their own way.
 * Update turns key presses and a pending application pause into those calls, while LateUpdate
 * records the mouse state for the next frame. The sub-panels report back through onClosed, which
 * leads to BackToMenu.
 */
#include "game/ui/PauseMenu.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/core/IngamePanelManager.h"
#include "game/core/SettingData.h"
#include "game/ui/ControlsHelp.h"
#include "game/ui/GameSettings.h"
#include "game/ui/SettingsPanel.h"

namespace {

bool Shown(const eng::Ref<eng::GameObject>& go) { return go && go->activeInHierarchy(); }

bool PausePressed() {
    return eng::Input::GetKeyDown(eng::Key::Escape) || eng::Input::GetPadButtonDown(eng::GamepadButton::Start);
}

}  // namespace

void PauseMenu::Describe(eng::TypeBuilder<PauseMenu>& t) {
    t.Field("menu", &PauseMenu::menu)
        .Required()
        .Field("settingsPanel", &PauseMenu::settingsPanel)
        .Field("controlsHelp", &PauseMenu::controlsHelp)
        .Field("crosshair", &PauseMenu::crosshair)
        .Field("homeScene", &PauseMenu::homeScene)
        .Method("Open", &PauseMenu::Open)
        .Method("Resume", &PauseMenu::Resume)
        .Method("OpenSettings", &PauseMenu::OpenSettings)
        .Method("OpenControls", &PauseMenu::OpenControls)
        .Method("QuitToMenu", &PauseMenu::QuitToMenu);
}

void PauseMenu::Start() {
    eng::Engine& engine = eng::Engine::Get();
    if (!settingsPanel) settingsPanel = engine.FindObjectOfType<SettingsPanel>(true);
    if (!controlsHelp) controlsHelp = engine.FindObjectOfType<ControlsHelp>(true);
    const auto back = [this] { BackToMenu(); };
    // However a sub-panel is closed, by its own button or by a key, the box with the buttons comes
    // back through this event.
    if (settingsPanel) settingsPanel->onClosed.Add(back, this);
    if (controlsHelp) controlsHelp->onClosed.Add(back, this);
    if (menu) menu->SetActive(false);

    SettingData* settings = GameSettings::Record();
    if (settings) GameSettings::Apply(*settings);
    // A desktop player meets the keys once, the first time any chapter starts.
    if (settings && controlsHelp && ControlsHelp::OnDesktop() &&
        !settings->Get_SettingData(SettingType::ControlsHelpShown)) {
        // The flag is stored before the help opens, so the next chapter start finds it set.
        // Without a settings record the help is not opened here at all, as there would be nowhere
        // to remember it.
        settings->Set_SettingData(SettingType::ControlsHelpShown, true);
        controlsHelp->OpenAtStart();
    }
}

bool PauseMenu::CanOpen() const {
    if (IngamePanelManager* panels = IngamePanelManager::Instance()) {
        if (panels->IsRevivePanelOpen() || Shown(panels->diePanel) || Shown(panels->winPanel)) return false;
    }
    // Anything else that has freed the mouse (an ad, a claim or rate panel) is in front of the
    // game and answers first.
    return !eng::Input::cursorHeldFree();
}

void PauseMenu::Open() {
    // CanOpen has to be asked before the cursor is held below, because the menu's own hold would
    // make it answer false. The open_ test keeps a second call from saving the frozen time scale 0
    // as the one to restore.
    if (open_ || !CanOpen()) return;
    open_ = true;
    // Must be read before HoldCursorFree. Last frame's state covers an opening by Esc, the current
    // one an opening by other means.
    wasCaptured_ = capturedLastFrame_ || eng::Input::State().mouseCaptured;
    timeScaleBefore_ = eng::Time::timeScale();
    eng::Time::SetTimeScale(0);
    eng::Engine::Get().HoldApplicationPause(this, true);
    eng::Input::HoldCursorFree(this, true);
    if (menu) menu->SetActive(true);
}

void PauseMenu::Release() {
    // OnDisable can bring us here while the engine is being torn down, hence TryGet and the
    // shutdown test in place of Get.
    if (eng::Engine* e = eng::Engine::TryGet(); e && !e->shuttingDown()) e->HoldApplicationPause(this, false);
    eng::Input::HoldCursorFree(this, false);
}

void PauseMenu::Resume() {
    if (!open_) return;
    // Cleared before the sub-panels are closed: their onClosed calls BackToMenu, which would
    // otherwise switch the menu box on again on the way out.
    open_ = false;
    if (settingsPanel && settingsPanel->isOpen()) settingsPanel->Close();
    if (controlsHelp && controlsHelp->isOpen()) controlsHelp->Close();
    if (menu) menu->SetActive(false);
    // Goes back to the saved scale, not to 1, so a chapter running at 0.5 when the menu opened
    // continues at 0.5.
    eng::Time::SetTimeScale(timeScaleBefore_);
    Release();
    // Capturing waits until Release has dropped the menu's own hold on the cursor.
    if (wasCaptured_) eng::Input::CaptureCursor();
}

void PauseMenu::OpenSettings() {
    if (!open_ || !settingsPanel) return;
    if (menu) menu->SetActive(false);
    settingsPanel->Open();
}

void PauseMenu::OpenControls() {
    if (!open_ || !controlsHelp) return;
    if (menu) menu->SetActive(false);
    controlsHelp->Open();
}

void PauseMenu::BackToMenu() {
    // Together with the isOpen tests in Update this covers both orders within a frame. If the
    // sub-panel handles Esc first, the frame numbers match and the press is ignored; if Update
    // runs first, the sub-panel still counts as open.
    backFrame_ = eng::Time::frameCount();
    if (open_ && menu) menu->SetActive(true);
}

void PauseMenu::QuitToMenu() {
    if (!open_) return;
    // With the flag already down, the OnDisable that follows the scene change returns early and
    // cannot put the chapter's time scale back over the 1 set here.
    open_ = false;
    if (menu) menu->SetActive(false);
    eng::Time::SetTimeScale(1);
    if (eng::Engine* e = eng::Engine::TryGet(); e && !e->shuttingDown()) e->HoldApplicationPause(this, false);
    // The menu scene wants a free pointer, whatever the chapter had.
    eng::Input::LeaveCursorFree(this);
    eng::SceneManager::LoadScene(homeScene);
}

void PauseMenu::Update() {
    if (openPending_) {
        // Cleared before the attempt, so a request that CanOpen turns down is dropped and not
        // retried on later frames.
        openPending_ = false;
        Open();
        return;
    }
    const bool subPanel = (settingsPanel && settingsPanel->isOpen()) || (controlsHelp && controlsHelp->isOpen());
    // The sub-panels close themselves on Esc; that press must not resume the game too.
    if (!PausePressed() || subPanel || backFrame_ == eng::Time::frameCount()) return;
    if (open_)
        Resume();
    else
        Open();
}

void PauseMenu::LateUpdate() {
    capturedLastFrame_ = eng::Input::State().mouseCaptured;
    if (crosshair) crosshair->SetActive(!open_ && !eng::Input::cursorHeldFree());
}

void PauseMenu::OnApplicationPause(bool paused) {
    // Coming back finds the menu waiting; the player resumes when ready. Opened on the next
    // frame: an ad pauses the application before it frees the mouse, and must not be paused
    // over.
    if (paused && !open_) openPending_ = true;
}

void PauseMenu::OnDisable() {
    // Covers the menu being disabled or destroyed while open; without this the time scale of 0 and
    // the application pause would outlive it.
    if (!open_) return;
    open_ = false;
    eng::Time::SetTimeScale(timeScaleBefore_);
    Release();
}

void PauseButton::Describe(eng::TypeBuilder<PauseButton>&) {}

void PauseButton::OnEnable() {
    // Added on enable and removed on disable, so switching the touch layout on and off leaves one
    // handler, not a growing number. The menu is looked up at the click, so the button needs no
    // reference to it.
    if (auto* b = GetComponent<eng::Button>())
        b->onClick.Add(
            [] {
                if (PauseMenu* m = PauseMenu::Instance()) m->Open();
            },
            this);
}

void PauseButton::OnDisable() {
    if (auto* b = GetComponent<eng::Button>()) b->onClick.RemoveOwner(this);
}

ENG_REGISTER_COMPONENT(PauseMenu)
ENG_REGISTER_COMPONENT(PauseButton)
