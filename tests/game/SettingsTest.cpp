// The player's settings over real saved data: older records load with the new members at
// their defaults, odd saved numbers read as allowed ones, and each setting reaches what it
// changes (the look through the real input path, the volumes, the frame rate, the buttons).
#include <gtest/gtest.h>

#include <string>

#include "SavedDataFixture.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/data/SceneFile.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiAutomation.h"
#include "game/core/SettingData.h"
#include "game/interaction/MyPlayer.h"
#include "game/ui/GameSettings.h"
#include "game/ui/SettingsPanel.h"

namespace {

// Follows the settings from the stored text to the places where they take effect. The first tests
// only load, set and reload values. The later ones build a player with touch controls, or a menu
// with the settings panel, in a headless world and measure the look, frame rate, button scale or
// stored text after a change. SettingData holds and saves the values, and GameSettings::Apply
// carries them into the running game, so tests without the panel call it between setting and
// measuring. Input state is global, and tests that use it clear it before and after.
TEST(Settings, AnOlderRecordLoadsWithTheNewMembersAtTheirDefaults) {
    gametest::SavedDataScope d;
    eng::Prefs::SetString(
        "PlayerSetting",
        R"({"isBGMusicAllowed":false,"isSFXAllowed":true,"isVibrateAllowed":true,"isReview":false,"isCaptionAllowed":true})");
    d.StartManager();
    SettingData& s = d.settings();
    EXPECT_FALSE(s.Get_SettingData(SettingType::BGMusic)) << "the old members keep their saved values";
    EXPECT_FALSE(s.Get_SettingData(SettingType::InvertY));
    EXPECT_FALSE(s.Get_SettingData(SettingType::ControlsHelpShown));
    // The expected defaults come from RangeOf, the table of limits itself, so this checks that
    // missing members fall back to it and not what the numbers are.
    for (SettingValue v : {SettingValue::TouchLook, SettingValue::MouseLook, SettingValue::MusicVolume,
                           SettingValue::EffectsVolume, SettingValue::FrameRate, SettingValue::ButtonSize})
        EXPECT_EQ(s.Get_Value(v), SettingData::RangeOf(v).byDefault) << static_cast<int>(v);
}

TEST(Settings, SavedNumbersReadAsAllowedOnesAndSaveSo) {
    struct Case {
        SettingValue value;
        // The number handed to the setter, and the one that must come back both at once and after
        // a reload.
        float saved, reads;
    };
    // Sliders are clamped to their range: 50 becomes 3, -1 becomes 0.25, and 0.4 passes unchanged.
    // The frame rate knows only 30 and 60, and the halfway point 45 goes up, so 44 reads as 30 and
    // 45 as 60.
    const Case cases[] = {
        {SettingValue::MouseLook, 50, 3},     {SettingValue::TouchLook, -1, 0.25f},
        {SettingValue::MusicVolume, 1.5f, 1}, {SettingValue::EffectsVolume, 0.4f, 0.4f},
        {SettingValue::FrameRate, 44, 30},    {SettingValue::FrameRate, 45, 60},
        {SettingValue::FrameRate, 144, 60},   {SettingValue::ButtonSize, 0.1f, 0.75f},
    };
    for (const Case& c : cases) {
        // Declared outside the block so the text outlives the first world. Leaving the block
        // closes that store, which is why the text is put back by hand below.
        std::string stored;
        {
            gametest::SavedDataScope d;
            d.StartManager();
            d.settings().Set_Value(c.value, c.saved);
            EXPECT_FLOAT_EQ(d.settings().Get_Value(c.value), c.reads) << static_cast<int>(c.value) << " " << c.saved;
            stored = gametest::SavedDataScope::Stored("PlayerSetting");
        }
        // The next start reads the saved record back.
        gametest::SavedDataScope next;
        eng::Prefs::SetString("PlayerSetting", stored);
        next.StartManager();
        EXPECT_FLOAT_EQ(next.settings().Get_Value(c.value), c.reads) << stored;
    }
}

// A player and the touch controls over saved settings, as a chapter has them.
struct LookWorld : gametest::SavedDataScope {
    // Found in the loaded scene, not owned here; it stays null if the scene has no player, so
    // tests assert on it first.
    MyPlayer* player = nullptr;
    LookWorld() {
        // Clears whatever keys, buttons or deltas an earlier test left in the global input state.
        eng::Input::State() = {};
        // Outside the 1920x1080 screen set below, so the mouse pointer rests on no control.
        eng::Input::State().mousePosition = {-1000, -1000};
        w.engine.screen().width = 1920;
        w.engine.screen().height = 1080;
        // The saved settings exist before the player and the controls are created.
        StartManager();
        std::string error;
        // The floor box is 1 high and centred at -0.5, which puts its top at 0, the height at
        // which the player is placed.
        EXPECT_TRUE(eng::SceneFile::LoadJson(eng::ParseJson(R"({"objects":[
            {"name":"Floor","position":[0,-0.5,0],"components":[{"type":"BoxCollider","size":[40,1,40]}]},
            {"prefab":"Player","position":[0,0,0]},
            {"prefab":"Controls"}]})"),
                                             "settings-test", error))
            << error;
        player = w.engine.FindObjectOfType<MyPlayer>();
        // A few frames for the new objects to start before any look is measured.
        w.Step(5);
    }
    // Runs before the base destructor closes the store. Input and time scale are global and would
    // otherwise reach the next test.
    ~LookWorld() {
        eng::Input::State() = {};
        eng::Time::SetTimeScale(1);
    }
    // One frame of look input by the mouse or a finger; the look the player handed the rig.
    eng::Vec3 Look(bool touch, eng::Vec2 delta) {
        eng::InputState& s = eng::Input::State();
        if (touch) {
            eng::EventSystem& es = eng::EventSystem::Get();
            const eng::Vec2 at(1500, 500);  // the look area is the right half
            // Press and move both happen before the step, so one frame sees the whole drag of
            // delta; the finger is lifted only after that frame.
            es.PointerDown(3, at);
            es.PointerMove(3, at + delta);
            w.Step();
            es.PointerUp(3, at + delta);
        } else {
            s.mouseCaptured = true;
            s.mouseDelta = delta;
            w.Step();
        }
        // Read before the extra frames below, which would replace the look of the measured frame.
        const eng::Vec3 look = player->lookInputVector;
        w.Step(10);  // the drag ends
        return look;
    }
};

TEST(Settings, LookSpeedsAndInvertReachTheLookThroughTheInputPath) {
    struct Case {
        // Both speeds are set in every case, but only the one belonging to the input used may
        // count.
        float mouse, touch;
        bool invert, byTouch;
        float scaleX, scaleY;  // against the look at the default speed
    };
    // The unused speed often differs on purpose: with mouse 0.5 and touch 3, a mouse drag must
    // scale by 0.5. Inverting flips the sign of y and leaves x alone.
    const Case cases[] = {
        {2, 1, false, false, 2, 2}, {0.5f, 3, false, false, 0.5f, 0.5f}, {1, 1, true, false, 1, -1},
        {1, 2, false, true, 2, 2},  {3, 0.5f, false, true, 0.5f, 0.5f},  {1, 1, true, true, 1, -1},
    };
    for (const Case& c : cases) {
        LookWorld lw;
        ASSERT_NE(lw.player, nullptr);
        const eng::Vec2 delta(40, 20);
        // Measured at the default settings in the same world, so the expectations are ratios and
        // do not depend on how input units turn into a look.
        const eng::Vec3 base = lw.Look(c.byTouch, delta);
        // With a zero base, any scale would give zero and the comparisons below would prove
        // nothing.
        ASSERT_NE(base.x, 0.f);
        ASSERT_NE(base.y, 0.f);
        SettingData& s = lw.settings();
        s.Set_Value(SettingValue::MouseLook, c.mouse);
        s.Set_Value(SettingValue::TouchLook, c.touch);
        s.Set_SettingData(SettingType::InvertY, c.invert);
        GameSettings::Apply(s);
        const eng::Vec3 look = lw.Look(c.byTouch, delta);
        const std::string what = std::string(c.byTouch ? "touch" : "mouse") + " mouse=" + std::to_string(c.mouse) +
                                 " touch=" + std::to_string(c.touch) + (c.invert ? " inverted" : "");
        EXPECT_NEAR(look.x, base.x * c.scaleX, 1e-3f) << what;
        EXPECT_NEAR(look.y, base.y * c.scaleY, 1e-3f) << what;
    }
}

TEST(Settings, FrameRateAndButtonSizeTakeEffectAtOnce) {
    LookWorld lw;
    SettingData& s = lw.settings();
    s.Set_Value(SettingValue::FrameRate, 30);
    s.Set_Value(SettingValue::ButtonSize, 1.5f);
    GameSettings::Apply(s);
    EXPECT_EQ(eng::Application::targetFrameRate(), 30);
    eng::GameObject* controls = lw.w.engine.Find("Controls");
    ASSERT_NE(controls, nullptr);
    // Only x and y grow with the button size; z stays 1.
    for (const char* name : {"JumpButton", "Joystick", "PauseButton"})
        EXPECT_EQ(controls->transform().Find(name)->localScale(), eng::Vec3(1.5f, 1.5f, 1)) << name;
    EXPECT_EQ(controls->transform().Find("DragArea")->localScale(), eng::Vec3(1)) << "the look area is the screen";
    // Going back up shows that a repeated Apply replaces the earlier rate.
    s.Set_Value(SettingValue::FrameRate, 60);
    GameSettings::Apply(s);
    EXPECT_EQ(eng::Application::targetFrameRate(), 60);
}

TEST(Settings, AnyButtonOpensThePanelWhichShowsAndSavesTheRecord) {
    gametest::SavedDataScope d;
    eng::Input::State() = {};
    d.w.engine.screen().width = 1920;
    d.w.engine.screen().height = 1080;
    // Values other than the defaults, so the open panel can be seen to show the record. Touch
    // speed is left out and must show its default of 1.
    eng::Prefs::SetString("PlayerSetting", R"({"mouseLookSensitivity":2,"isInvertY":true})");
    d.StartManager();
    // As a menu scene wires it: the prefab placed with an id, a button calling its Open.
    std::string error;
    ASSERT_TRUE(eng::SceneFile::LoadJson(eng::ParseJson(R"({"objects":[
        {"prefab":"UI/SettingsPanel","id":"settings"},
        {"name":"Canvas","components":[{"type":"RectTransform"},{"type":"Canvas","referenceResolution":[1920,1080]}],
         "children":[{"name":"SettingsButton","components":[
            {"type":"RectTransform","anchorMin":[0,0],"anchorMax":[0,0],"anchoredPosition":[100,100],"sizeDelta":[120,120]},
            {"type":"Image"},{"type":"Button"},{"type":"ButtonCall","target":"#settings","method":"Open"}]}]}]})"),
                                         "menu-test", error))
        << error;
    d.w.Step();
    SettingsPanel* panel = d.w.engine.FindObjectOfType<SettingsPanel>(true);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isOpen());
    std::string why;
    // Presses the button by its object name, so the ButtonCall has to find the panel and open it;
    // on failure, why holds the reason.
    ASSERT_TRUE(eng::UiAutomation::Press("SettingsButton", -7, why)) << why;
    d.w.Step();
    ASSERT_TRUE(panel->isOpen());
    EXPECT_FLOAT_EQ(panel->mouseLook->value(), 2);
    EXPECT_FLOAT_EQ(panel->touchLook->value(), 1);
    EXPECT_TRUE(panel->invertY->isOn());
    EXPECT_TRUE(panel->highFrameRate->isOn());

    // The switch was on at 60, so one flip means 30. The test makes no Apply call here: the panel
    // itself must save and apply each change.
    panel->highFrameRate->Flip();
    panel->musicVolume->SetValue(0.25f);
    EXPECT_EQ(d.settings().Get_Value(SettingValue::FrameRate), 30);
    EXPECT_EQ(eng::Application::targetFrameRate(), 30) << "at once";
    const std::string stored = gametest::SavedDataScope::Stored("PlayerSetting");
    EXPECT_NE(stored.find("\"frameRate\":30"), std::string::npos) << stored;
    EXPECT_NE(stored.find("\"musicVolume\":0.25"), std::string::npos) << stored;

    // Escape is down for a single frame and the state is then cleared, so the key does not stay
    // held.
    eng::Input::State().keys[static_cast<size_t>(eng::Key::Escape)] = true;
    d.w.Step();
    eng::Input::State() = {};
    EXPECT_FALSE(panel->isOpen());
    // The flip left the target at 30; this puts back the 60 of a fresh record.
    eng::Application::SetTargetFrameRate(60);
}

}  // namespace
