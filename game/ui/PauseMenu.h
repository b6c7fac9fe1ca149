#pragma once
// The chapter's pause menu: Esc, the pad's start button, the touch layout's pause button or
// leaving the application opens it; Resume, Esc or start again closes it. While it is open
// the game stands still (time scale 0 and the application's pause, which silences the audio)
// and the mouse is free; closing it hands a mouse that was captured back to the view. It never
// opens over the revive, die or win panels, nor over anything else that holds the mouse free
// (an ad, the claim or rate panels). It also shows the controls help the first time a chapter
// starts on a desktop, and keeps the crosshair up while nothing frees the mouse.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"
#include "game/core/Singleton.h"

class ControlsHelp;
class SettingsPanel;

class PauseMenu : public Vex::Essentials::Scripts::Tools::HumbleSingleton<PauseMenu> {
public:
    // Open and close, by the names the controls help lists.
    static inline const char* const kPauseInputs[] = {"Key.Escape", "Pad.Start"};

    eng::Ref<eng::GameObject> menu;         // the box with the four buttons
    eng::Ref<SettingsPanel> settingsPanel;  // empty: the scene's own
    eng::Ref<ControlsHelp> controlsHelp;    // empty: the scene's own
    eng::Ref<eng::GameObject> crosshair;
    std::string homeScene = "Home";

    static void Describe(eng::TypeBuilder<PauseMenu>& t);

    bool isOpen() const { return open_; }
    // False while a death, win, ad or other panel that frees the mouse is up.
    bool CanOpen() const;
    void Open();
    void Resume();
    void OpenSettings();
    void OpenControls();
    void QuitToMenu();

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

private:
    void Release();
    void BackToMenu();
    bool open_ = false;
    bool openPending_ = false;
    bool wasCaptured_ = false;        // the mouse was captured when the menu opened
    bool capturedLastFrame_ = false;  // Esc has freed it by the time Update runs
    float timeScaleBefore_ = 1;
    long backFrame_ = -1;  // a sub-panel closed on this frame's Esc
};

// The touch layout's pause control.
class PauseButton : public eng::Behaviour {
public:
    static void Describe(eng::TypeBuilder<PauseButton>& t);
    void OnEnable() override;
    void OnDisable() override;
};
