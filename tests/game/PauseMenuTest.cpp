// The chapter's pause menu, settings and controls help as a player meets them: the Controls
// and IngameCanvas prefabs over real saved data, driven by keys, the pad and focus changes.
#include <gtest/gtest.h>

#include <string>

#include "SavedDataFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/data/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/InfoPanel.h"
#include "game/core/IngamePanelManager.h"
#include "game/ui/ControlsHelp.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/SettingsPanel.h"

namespace {

// Plays the pause menu, its settings panel and the controls help through simulated keys, pad
// buttons, holds and application pauses, then checks panels, time scale, sound and mouse capture.
// PauseWorld builds the setting: it seeds the saved record, starts the manager, loads both prefabs
// and steps frames, and each test then changes the input and steps again, because the menu reacts
// to input only as frames run. Input state and time scale are static and outlive a world, so they
// are reset around each one. The saved record has to be written before the manager starts.
struct PauseWorld : gametest::SavedDataScope {
    PauseMenu* pause = nullptr;

    // `seenHelp`: the saved record says the controls help was shown already.
    // `capture`: the player clicks into the view once the chapter has started.
    explicit PauseWorld(bool seenHelp = true, const std::string& record = {}, bool capture = true) {
        // Input state is shared by all worlds in the process; without this reset, keys, a gamepad
        // or a captured mouse set elsewhere could leak into this one.
        eng::Input::State() = {};
        // Parks the pointer far outside the 1920 by 1080 screen, so no button lies under it while
        // keys are being tested.
        eng::Input::State().mousePosition = {-1000, -1000};
        w.engine.screen().width = 1920;
        w.engine.screen().height = 1080;
        // A stand-alone "Home" scene with a single named object. Finding that object later proves
        // the scene was really loaded.
        w.engine.sceneBuilders["Home"] = [](std::string&) {
            eng::Engine::Get().CreateObject("Home-object");
            return true;
        };
        // A given record wins and `seenHelp` is then ignored. With an empty record and `seenHelp`
        // false nothing is written, which is how a first play begins.
        if (!record.empty())
            eng::Prefs::SetString("PlayerSetting", record);
        else if (seenHelp)
            eng::Prefs::SetString("PlayerSetting", R"({"isControlsHelpShown":true})");
        // Comes after the writes above, so the manager starts with the seeded record in place.
        StartManager();
        std::string error;
        EXPECT_TRUE(eng::SceneFile::LoadJson(
            eng::ParseJson(R"({"objects":[{"prefab":"Controls"},{"prefab":"IngameCanvas"}]})"), "pause-test", error))
            << error;
        pause = PauseMenu::Instance();
        w.Step();
        // Without `capture` the world stays one frame after loading with the mouse free, the state
        // in which the controls help is met. With it, one more step lets the panels notice the
        // captured mouse.
        if (!capture) return;
        eng::Input::State().mouseCaptured = true;
        w.Step();
    }
    ~PauseWorld() {
        eng::Input::State() = {};
        // A test that stops early on a failed ASSERT can leave the menu open and the time scale at
        // 0, which would freeze game time for whatever runs next.
        eng::Time::SetTimeScale(1);
    }
    // The key is down for exactly one step and up for the next, so two calls in a row count as two
    // separate presses rather than one long hold.
    void Press(eng::Key k) {
        eng::Input::State().keys[static_cast<size_t>(k)] = true;
        w.Step();
        eng::Input::State().keys[static_cast<size_t>(k)] = false;
        w.Step();
    }
    // Same one-frame press as for keys. The gamepad stays connected afterwards, for the rest of
    // this world's life.
    void PressPad(eng::GamepadButton b) {
        eng::InputState& s = eng::Input::State();
        s.hasGamepad = true;
        s.pad[static_cast<size_t>(b)] = true;
        w.Step();
        s.pad[static_cast<size_t>(b)] = false;
        w.Step();
    }
    static bool Suspended() { return eng::AudioSystem::Get().mixer().suspended(); }
    bool Captured() const { return eng::Input::State().mouseCaptured; }
    eng::GameObject* Crosshair() const { return pause->crosshair.Get(); }
};

TEST(PauseMenu, EscPausesTimeAndSoundAndEscAgainResumes) {
    PauseWorld p;
    ASSERT_NE(p.pause, nullptr);
    EXPECT_FALSE(p.pause->isOpen());
    EXPECT_TRUE(p.Crosshair()->activeSelf());

    p.Press(eng::Key::Escape);
    EXPECT_TRUE(p.pause->isOpen());
    EXPECT_TRUE(p.pause->menu->activeInHierarchy());
    EXPECT_EQ(eng::Time::timeScale(), 0.f);
    EXPECT_TRUE(eng::Application::isPaused()) << "game time stands still";
    EXPECT_TRUE(PauseWorld::Suspended()) << "the audio is paused";
    EXPECT_FALSE(p.Captured()) << "the buttons need the mouse";
    EXPECT_FALSE(p.Crosshair()->activeSelf());

    // The second press has to undo everything the first one changed, so each check above has its
    // opposite here.
    p.Press(eng::Key::Escape);
    EXPECT_FALSE(p.pause->isOpen());
    EXPECT_FALSE(p.pause->menu->activeInHierarchy());
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
    EXPECT_FALSE(eng::Application::isPaused());
    EXPECT_FALSE(PauseWorld::Suspended());
    EXPECT_TRUE(p.Captured()) << "the view has the mouse back";
    EXPECT_TRUE(p.Crosshair()->activeSelf());
}

TEST(PauseMenu, OpensFromThePadTheTouchButtonAndLeavingTheApplication) {
    enum class How { PadStart, TouchButton, FocusLost };
    // Each way of opening gets a new world, so a menu left open by one cannot make the next one
    // pass. `n` tells the failing case in the messages.
    for (How how : {How::PadStart, How::TouchButton, How::FocusLost}) {
        PauseWorld p;
        const int n = static_cast<int>(how);
        switch (how) {
            case How::PadStart:
                p.PressPad(eng::GamepadButton::Start);
                break;
            case How::TouchButton: {
                eng::GameObject* button = &p.w.engine.Find("Controls")->transform().Find("PauseButton")->gameObject();
                // Fires the button's click event directly, so neither a touch position nor a hit
                // test is involved.
                button->GetComponent<eng::Button>()->onClick.Invoke();
                p.w.Step();
                break;
            }
            case How::FocusLost:
                // The pause and the return each get two steps, so the menu can react to both. It
                // has to open on leaving and stay open on coming back.
                p.w.engine.SetApplicationPaused(true);
                p.w.Step(2);
                p.w.engine.SetApplicationPaused(false);
                p.w.Step(2);
                break;
        }
        EXPECT_TRUE(p.pause->isOpen()) << n;
        EXPECT_EQ(eng::Time::timeScale(), 0.f) << n;
        EXPECT_TRUE(eng::Application::isPaused()) << n << ": still paused after coming back";
        // Closes through the method instead of a key, so all three ways of opening share the same
        // ending.
        p.pause->Resume();
        p.w.Step();
        EXPECT_FALSE(eng::Application::isPaused()) << n;
        EXPECT_EQ(eng::Time::timeScale(), 1.f) << n;
    }
}

TEST(PauseMenu, NeverOpensOverTheDeathAndWinPanelsOrAnAd) {
    enum class Cover { Revive, Die, Win, Ad };
    for (Cover cover : {Cover::Revive, Cover::Die, Cover::Win, Cover::Ad}) {
        PauseWorld p;
        const int n = static_cast<int>(cover);
        IngamePanelManager* panels = IngamePanelManager::Instance();
        ASSERT_NE(panels, nullptr);
        // Only the address matters: it names the holder of the two holds below, and the same
        // pointer must be passed to release them.
        const int ad = 0;
        switch (cover) {
            case Cover::Revive:
                panels->revivePanel->SetActive(true);
                break;
            case Cover::Die:
                panels->diePanel->SetActive(true);  // the die panel alone frees no mouse
                break;
            case Cover::Win:
                panels->winPanel->SetActive(true);
                break;
            case Cover::Ad:
                // In the order an ad takes them: the application's pause reaches the menu
                // before the mouse is held.
                p.w.engine.HoldApplicationPause(&ad, true);
                eng::Input::HoldCursorFree(&ad, true);
                break;
        }
        // Two frames without any key come first, to show that the cover alone opens nothing before
        // the keys are tried.
        p.w.Step(2);
        EXPECT_FALSE(p.pause->isOpen()) << n << ": opened by the cover itself";
        p.Press(eng::Key::Escape);
        EXPECT_FALSE(p.pause->isOpen()) << n;
        p.PressPad(eng::GamepadButton::Start);
        // After Esc and Start, leaving the application is the third way in. It must stay blocked
        // too, both while away and after coming back.
        p.w.engine.SetApplicationPaused(true);
        p.w.Step(2);
        p.w.engine.SetApplicationPaused(false);
        p.w.Step(2);
        EXPECT_FALSE(p.pause->isOpen()) << n;
        EXPECT_FALSE(p.pause->menu->activeInHierarchy()) << n;
        // Both holds are given back while `ad` still exists; otherwise they would stay registered
        // under the address of a dead variable.
        if (cover == Cover::Ad) {
            p.w.engine.HoldApplicationPause(&ad, false);
            eng::Input::HoldCursorFree(&ad, false);
        }
    }
}

TEST(PauseMenu, SettingsAndControlsReturnToTheMenuOnEsc) {
    PauseWorld p;
    p.Press(eng::Key::Escape);
    ASSERT_TRUE(p.pause->isOpen());
    ASSERT_NE(p.pause->settingsPanel.Get(), nullptr);
    ASSERT_NE(p.pause->controlsHelp.Get(), nullptr);

    // Opened by method here, so this test covers only the way back; reaching the panels by keys is
    // checked in the next test.
    p.pause->OpenSettings();
    EXPECT_TRUE(p.pause->settingsPanel->isOpen());
    EXPECT_FALSE(p.pause->menu->activeInHierarchy());
    p.Press(eng::Key::Escape);
    EXPECT_FALSE(p.pause->settingsPanel->isOpen());
    EXPECT_TRUE(p.pause->isOpen()) << "Esc on the settings goes back to the menu, not into the game";
    EXPECT_TRUE(p.pause->menu->activeInHierarchy());

    p.pause->OpenControls();
    EXPECT_TRUE(p.pause->controlsHelp->isOpen());
    p.Press(eng::Key::Escape);
    EXPECT_FALSE(p.pause->controlsHelp->isOpen());
    EXPECT_TRUE(p.pause->isOpen());
    // Time has to stay stopped through both sub-panels, not just while the menu itself is visible.
    EXPECT_EQ(eng::Time::timeScale(), 0.f);

    p.Press(eng::Key::Escape);
    EXPECT_FALSE(p.pause->isOpen());
    EXPECT_TRUE(p.Captured());
}

// The same round with the keyboard alone, as a player without a mouse meets it: only the panel
// on top answers each key.
TEST(PauseMenu, TheKeyboardAloneReachesTheSettingsAndTheControlsAndBack) {
    PauseWorld p;
    p.Press(eng::Key::Escape);
    ASSERT_TRUE(p.pause->isOpen());
    p.Press(eng::Key::Down);  // shows the selection on Resume
    // The first Down only made the selection visible; this one moves it from Resume to the
    // settings entry, which Enter then opens.
    p.Press(eng::Key::Down);
    p.Press(eng::Key::Enter);
    SettingsPanel& settings = *p.pause->settingsPanel;
    ASSERT_TRUE(settings.isOpen());
    p.Press(eng::Key::Down);  // shows the selection on the first slider
    // Read before the key press, so the check depends on the slider's own step and not on a fixed
    // starting value.
    const float before = settings.touchLook->value();
    p.Press(eng::Key::Right);
    EXPECT_FLOAT_EQ(settings.touchLook->value(), before + settings.touchLook->step);
    EXPECT_FLOAT_EQ(p.settings().Get_Value(SettingValue::TouchLook), settings.touchLook->value()) << "saved at once";
    p.Press(eng::Key::Escape);
    EXPECT_FALSE(settings.isOpen());
    ASSERT_TRUE(p.pause->isOpen()) << "the settings took the Esc, not the pause menu";

    // Counts from the top again: the first Down shows Resume, the second reaches the settings, the
    // third the controls, and Enter opens them.
    for (eng::Key k : {eng::Key::Down, eng::Key::Down, eng::Key::Down, eng::Key::Enter}) p.Press(k);
    EXPECT_TRUE(p.pause->controlsHelp->isOpen()) << "the Enter that opened it does not close it";
    p.Press(eng::Key::Escape);
    EXPECT_FALSE(p.pause->controlsHelp->isOpen());
    ASSERT_TRUE(p.pause->isOpen());
    p.Press(eng::Key::Escape);
    EXPECT_FALSE(p.pause->isOpen());
}

TEST(PauseMenu, QuitGoesHomeWithTheGameRunningAgainAndTheMouseFree) {
    PauseWorld p;
    ASSERT_TRUE(p.Captured());
    p.pause->Open();  // as the touch button or leaving the application opens it
    p.pause->QuitToMenu();
    // Quitting only asks for the scene; the steps give the engine frames in which to load it
    // before the object is looked up.
    p.w.Step(2);
    EXPECT_NE(p.w.engine.Find("Home-object"), nullptr);
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
    EXPECT_FALSE(eng::Application::isPaused());
    // A hold left behind by the closed menu would keep the pointer forced free in the next scene.
    EXPECT_FALSE(eng::Input::cursorHeldFree());
    EXPECT_FALSE(p.Captured()) << "the menu needs the pointer";
}

TEST(ControlsHelp, ShownOnceOnTheFirstChapterStartWithTheRealBindings) {
    std::string stored;
    {
        // No record and no capture: the help must open by itself during the world's first frame.
        PauseWorld first(false, {}, false);
        ControlsHelp* help = first.pause->controlsHelp.Get();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isOpen());
        EXPECT_FALSE(eng::Input::cursorHeldFree()) << "a click on the view still captures the mouse";
        // The flag is already set while the help is still open, so a player who leaves without
        // closing it is not shown it again.
        EXPECT_TRUE(first.settings().Get_SettingData(SettingType::ControlsHelpShown));
        const std::string& text = help->list->text;
        for (const char* expected : {"Move: W, A, S, D, Up, Left, Down, Right, left stick", "Look: mouse, right stick",
                                     "Blue hand: left mouse button, left trigger", "Jump: Space, pad bottom button",
                                     "Crouch: C", "Pause: Esc, pad Start", "capture the mouse"})
            EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
        // Frames passing without input must not close the help; only the capture that follows
        // does.
        first.w.Step(60);
        EXPECT_TRUE(help->isOpen());
        eng::Input::State().mouseCaptured = true;  // the click it asks for
        first.w.Step();
        EXPECT_FALSE(help->isOpen());
        EXPECT_FALSE(first.pause->isOpen());
        // Copied to the outer string so the record survives the end of the first world and can
        // seed the second.
        stored = gametest::SavedDataScope::Stored("PlayerSetting");
    }
    // The stored text is the only thing that can keep the help closed here. Were it empty, this
    // would be a first play again and the help would open.
    PauseWorld second(false, stored, false);
    EXPECT_FALSE(second.pause->controlsHelp->isOpen()) << "shown once";
}

TEST(ControlsHelp, AtTheStartEscAPanelOrTimeHidesIt) {
    {
        PauseWorld p(false, {}, false);
        const int revive = 0;  // stands for a panel that frees the mouse
        eng::Input::HoldCursorFree(&revive, true);
        p.w.Step();
        EXPECT_FALSE(p.pause->controlsHelp->isOpen()) << "it never covers a panel's buttons";
        // Released before `revive` goes out of scope, since its address is the holder's identity.
        eng::Input::HoldCursorFree(&revive, false);
    }
    {
        PauseWorld p(false, {}, false);
        p.Press(eng::Key::Escape);
        EXPECT_FALSE(p.pause->controlsHelp->isOpen());
        EXPECT_FALSE(p.pause->isOpen()) << "the Esc that closes the help does not pause";
    }
    PauseWorld p(false, {}, false);
    ControlsHelp* help = p.pause->controlsHelp.Get();
    // Measured against the help's own limit with half a second to spare on each side: still open
    // at limit minus 0.5, closed at limit plus 0.5. The margin also absorbs the frame already run
    // by the constructor.
    p.w.Run(help->autoHideSeconds - 0.5);
    EXPECT_TRUE(help->isOpen());
    p.w.Run(1);
    EXPECT_FALSE(help->isOpen());
}

}  // namespace

// The first-play hints tell a phone's player to drag and press, a desktop player which keys.
TEST(ControlsHelp, FirstPlayHintsUseTheWordsOfTheDevice) {
    struct Case {
        const char* platform;
        bool touched;  // a finger has been on the screen (a phone's browser)
        const char* moveWords;
        const char* handWords;
    };
    // Emscripten appears twice with only `touched` changed, because in a browser the platform name
    // alone does not tell a phone from a desktop.
    for (const Case& c :
         {Case{"Linux", false, "W, A, S and D", "mouse buttons"}, Case{"Android", false, "Drag", "hand button"},
          Case{"Emscripten", false, "W, A", "mouse"}, Case{"Emscripten", true, "Drag", "hand button"}}) {
        SCOPED_TRACE(std::string(c.platform) + (c.touched ? ", touched" : ""));
        PauseWorld p(true, {}, true);
        eng::Input::State().touchSeen = c.touched;
        // The tutorials fill their words when shown, as on a first play.
        p.w.engine.app().platform = c.platform;
        auto* info = p.w.engine.FindObjectOfType<InfoPanel>(true);
        ASSERT_NE(info, nullptr);
        // Hiding first makes the next call a fresh showing, after the platform and touch state
        // were changed.
        info->ShowTuto(false);
        info->ShowTuto(true);
        // An ASSERT, because the lines below index entries 0 and 1 directly.
        ASSERT_EQ(info->tutorials.size(), 2u);
        // Gives an empty string when there is no text component, so a missing text fails the
        // search below instead of dereferencing null.
        const auto words = [](const eng::Ref<eng::GameObject>& tuto) {
            const auto* text = tuto->GetComponentInChildren<eng::Text>();
            return text ? text->text : std::string();
        };
        EXPECT_NE(words(info->tutorials[0]).find(c.moveWords), std::string::npos) << words(info->tutorials[0]);
        EXPECT_NE(words(info->tutorials[1]).find(c.handWords), std::string::npos) << words(info->tutorials[1]);
    }
}
