// Keyboard and pad navigation over buttons, sliders and toggles: arrows move to the nearest
// control that way (left/right step a selected slider), Enter presses a button or flips a toggle,
// a panel over the controls takes the selection, Escape presses the panel's cancel.
#include <gtest/gtest.h>

#include <string>

#include "UiTestWorld.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiNavigation.h"

namespace {

using eng::Key;

// A UI world with a navigator on the canvas itself, which serves as the outermost menu. The
// helpers feed input and step frames, and clicked collects the names of pressed buttons in order.
struct NavWorld : test::UiWorld {
    eng::UiNavigator* menu = nullptr;
    std::string clicked;

    NavWorld() {
        w.engine.BeginBatch();
        menu = canvas->gameObject().AddComponent<eng::UiNavigator>();
        w.engine.EndBatch();
    }
    eng::Button* Add(const std::string& name, float x, float y, eng::Transform* parent = nullptr) {
        w.engine.BeginBatch();
        auto* b = Box(name, x, y, 200, 100, parent)->gameObject().AddComponent<eng::Button>();
        w.engine.EndBatch();
        // The handler holds this, so the world must stay where it was built while its buttons can
        // still be pressed. The name is copied, with a space after it to keep successive clicks
        // apart.
        b->onClick.Add([this, name] { clicked += name + " "; });
        return b;
    }
    // Steps one frame and leaves the axes as set, so calling it twice with the same values means a
    // held stick.
    void Stick(float x, float y) {
        eng::Input::State().axes[static_cast<size_t>(eng::GamepadAxis::LeftX)] = x;
        eng::Input::State().axes[static_cast<size_t>(eng::GamepadAxis::LeftY)] = y;
        w.Step();
    }
    // One frame with the key down and one with it up, so that the next tap of the same key is a
    // fresh press.
    void Tap(Key k) {
        eng::Input::SetKey(k, true);
        w.Step();
        eng::Input::SetKey(k, false);
        w.Step();
    }
    // Gives an empty string when nothing is selected, so tests can compare names without a null
    // check.
    std::string Selected() {
        eng::GameObject* go = eng::UiNavigation::Get().Selected();
        return go ? go->name() : "";
    }
};

TEST(UiNavigation, ArrowsPickTheNearestButtonThatWayAndEnterPressesIt) {
    // A B C in a row, D under B.
    NavWorld n;
    n.Add("A", 100, 100);
    eng::Button* b = n.Add("B", 500, 100);
    n.Add("C", 900, 100);
    n.Add("D", 520, 400);
    n.menu->firstSelected = &b->gameObject();
    n.w.Step();
    // Setting firstSelected alone selects nothing; the navigator waits for input.
    EXPECT_EQ(n.Selected(), "");
    n.Tap(Key::Right);
    EXPECT_EQ(n.Selected(), "B") << "the first input only shows the selection";
    EXPECT_EQ(b->CurrentState(), eng::Button::State::Highlighted);

    struct Case {
        Key key;
        const char* lands;
    };
    // Starts on B. The second Right finds nothing beyond C and stays there, as Up does on A. Left
    // from D lands on A although B is closer, because B lies almost straight above D.
    for (const Case c : {Case{Key::Right, "C"}, Case{Key::Right, "C"}, Case{Key::Down, "D"}, Case{Key::Left, "A"},
                         Case{Key::Up, "A"}, Case{Key::Right, "B"}}) {
        n.Tap(c.key);
        EXPECT_EQ(n.Selected(), c.lands);
    }
    EXPECT_EQ(b->CurrentState(), eng::Button::State::Highlighted);
    // None of the moves may count as a press.
    EXPECT_EQ(n.clicked, "");
    n.Tap(Key::Enter);
    EXPECT_EQ(n.clicked, "B ");
}

TEST(UiNavigation, APanelOverTheButtonsTakesTheSelectionAndEscapePressesItsCancel) {
    NavWorld n;
    n.Add("Play", 100, 100);
    n.w.Step();
    n.Tap(Key::Down);
    ASSERT_EQ(n.Selected(), "Play");
    n.Tap(Key::Escape);
    EXPECT_EQ(n.clicked, "") << "no cancel button: Escape does nothing";

    n.w.engine.BeginBatch();
    // As large as the canvas and added after Play, so it covers the button that is selected at
    // this moment.
    eng::Image* cover = n.Box("Panel", 0, 0, 1920, 1080);
    auto* panel = cover->gameObject().AddComponent<eng::UiNavigator>();
    n.w.engine.EndBatch();
    eng::Button* close = n.Add("Close", 1600, 100, &cover->transform());
    n.Add("Ok", 800, 600, &cover->transform());
    panel->cancel = eng::Ref<eng::Button>(close);
    // Lays out and draws the panel before the next key, so that navigation meets it in place.
    n.w.Step();

    n.Tap(Key::Enter);
    // Nor is Ok pressed: the Enter that moves the selection onto the panel is used up by doing so.
    EXPECT_EQ(n.clicked, "") << "the covered button is not pressed";
    // Ok's centre is (900, 650) and Close's is (1700, 150), with the middle of the screen at (960,
    // 540).
    EXPECT_EQ(n.Selected(), "Ok") << "the reachable button nearest the middle, on the panel";
    n.Tap(Key::Right);
    EXPECT_EQ(n.Selected(), "Close");
    n.Tap(Key::Escape);
    EXPECT_EQ(n.clicked, "Close ");

    cover->gameObject().SetActive(false);
    n.w.Step();
    n.Tap(Key::Escape);
    // The menu underneath has no cancel of its own, so this Escape adds nothing.
    EXPECT_EQ(n.clicked, "Close ") << "a hidden panel's cancel is out of reach";
}

TEST(UiNavigation, TheStickMovesOncePerPushAndThePadButtonsPressAndCancel) {
    NavWorld n;
    n.Add("A", 100, 100);
    n.Add("B", 500, 100);
    n.Add("C", 900, 100);
    n.w.Step();
    auto stick = [&n](float x) { n.Stick(x, 0); };
    stick(-1);
    // C's centre is at x = 1000, only 40 from the middle, and B's is at 600. The push to the left
    // picks no direction yet, as it only brings up the selection.
    EXPECT_EQ(n.Selected(), "C") << "the one nearest the middle shows first";
    stick(-1);
    stick(-0.5f);
    EXPECT_EQ(n.Selected(), "C") << "held, or not yet back in the middle";
    // Back at rest, the stick is ready for another push; without this the next one would count as
    // still held.
    stick(0);
    stick(-0.9f);
    EXPECT_EQ(n.Selected(), "B");
    stick(0);
    auto& pad = eng::Input::State().pad;
    pad[static_cast<size_t>(eng::GamepadButton::South)] = true;
    n.w.Step();
    pad[static_cast<size_t>(eng::GamepadButton::South)] = false;
    n.w.Step();
    EXPECT_EQ(n.clicked, "B ");
}

// A settings-like column in a panel with its own navigator and a marker behind the controls:
// slider, toggle, button.
struct ControlsPanel : NavWorld {
    eng::Image* panel = nullptr;
    eng::UiNavigator* nav = nullptr;
    eng::Slider* slider = nullptr;
    eng::Toggle* toggle = nullptr;
    eng::RectTransform* marker = nullptr;
    eng::RectTransform* menuMarker = nullptr;

    ControlsPanel() {
        w.engine.BeginBatch();
        menuMarker = Element("MenuFrame", 0, 0, 10, 10);
        // The menu gets a marker too, so a test can tell which of the two navigators shows the
        // selection.
        menu->marker = menuMarker;
        panel = Box("Panel", 200, 100, 1000, 800);
        marker = Element("Highlight", 0, 0, 10, 10, &panel->transform());
        eng::Image* bar = Box("Slider", 100, 100, 400, 40, &panel->transform());
        slider = bar->gameObject().AddComponent<eng::Slider>();
        slider->minValue = 0;
        slider->maxValue = 3;
        slider->step = 0.25f;
        // Away from the middle of the range, 1.5, which is the value a press at the slider's
        // centre would set.
        slider->SetValueWithoutNotify(1);
        // The slider, the toggle and the Close button all have their centre at x = 300 in the
        // panel, so up and down move along one straight column.
        eng::Image* box = Box("Toggle", 270, 200, 60, 60, &panel->transform());
        toggle = box->gameObject().AddComponent<eng::Toggle>();
        nav = panel->gameObject().AddComponent<eng::UiNavigator>();
        nav->firstSelected = &bar->gameObject();
        nav->marker = marker;
        w.engine.EndBatch();
        Add("Close", 200, 300, &panel->transform());
        w.Step();
    }
};

TEST(UiNavigation, ASelectedSliderStepsOnLeftAndRightAndAToggleFlipsOnEnter) {
    ControlsPanel n;
    n.Tap(Key::Right);
    ASSERT_EQ(n.Selected(), "Slider");
    EXPECT_FLOAT_EQ(n.slider->value(), 1) << "the first input only shows the selection";
    n.Tap(Key::Right);
    // D works as a second Right, so the two taps add 0.25 each: 1 to 1.5.
    n.Tap(Key::D);
    EXPECT_FLOAT_EQ(n.slider->value(), 1.5f);
    n.Tap(Key::Left);
    EXPECT_FLOAT_EQ(n.slider->value(), 1.25f);
    n.Tap(Key::Enter);
    EXPECT_FLOAT_EQ(n.slider->value(), 1.25f) << "a press at its centre would have set it to the middle";
    EXPECT_EQ(n.Selected(), "Slider");

    n.Tap(Key::Down);
    ASSERT_EQ(n.Selected(), "Toggle") << "up and down still move off a slider";
    // Nothing lies to the right of the toggle, so the selection stays on it for the Enter below.
    n.Tap(Key::Right);
    EXPECT_FALSE(n.toggle->isOn()) << "left and right move; they do not flip a toggle";
    n.Tap(Key::Enter);
    EXPECT_TRUE(n.toggle->isOn());
    n.Tap(Key::Space);
    EXPECT_FALSE(n.toggle->isOn());

    // S stands in for the down arrow.
    n.Tap(Key::S);
    ASSERT_EQ(n.Selected(), "Close");
    n.Tap(Key::Space);
    EXPECT_EQ(n.clicked, "Close ");

    n.toggle->gameObject().SetActive(false);
    n.Tap(Key::Up);
    EXPECT_EQ(n.Selected(), "Slider") << "a control switched off is passed over";

    // The stick steps the slider once per push.
    n.Stick(0.9f, 0);
    // Still the same push, so the value goes from 1.25 to 1.5 and not on to 1.75.
    n.Stick(0.9f, 0);
    EXPECT_FLOAT_EQ(n.slider->value(), 1.5f);
    n.Stick(0, 0);
    n.Stick(-0.9f, 0);
    EXPECT_FLOAT_EQ(n.slider->value(), 1.25f);
}

TEST(UiNavigation, OnlyTheInnermostNavigatorsMarkerShowsTheSelection) {
    ControlsPanel n;
    // The first tap only brings up the slider, the panel's firstSelected; the second moves on to
    // the toggle.
    n.Tap(Key::Down);
    n.Tap(Key::Down);
    ASSERT_EQ(n.Selected(), "Toggle");
    n.w.Step();
    EXPECT_FALSE(n.menuMarker->gameObject().activeSelf()) << "the panel's own marker shows it, not the menu's";
    ASSERT_TRUE(n.marker->gameObject().activeSelf());
    const eng::Rect& frame = n.marker->screenRect();
    const eng::Rect& toggle = n.toggle->GetComponent<eng::RectTransform>()->screenRect();
    // The toggle is at 200 + 270 = 470 on screen. The marker is a child of the panel, so a place
    // taken from the canvas corner would be off by the panel's own (200, 100). The canvas scale is
    // 1, which lets the margin be compared with pixels directly.
    EXPECT_FLOAT_EQ(frame.x, toggle.x - n.nav->markerMargin) << "placed in the panel, not from the canvas corner";
    EXPECT_FLOAT_EQ(frame.y, toggle.y - n.nav->markerMargin);
    EXPECT_FLOAT_EQ(frame.width, toggle.width + 2 * n.nav->markerMargin);

    // Sliders and toggles are out of reach under another panel, as buttons are.
    auto reachable = [] {
        std::string names;
        for (const eng::GameObject* go : eng::UiNavigation::Reachable()) names += go->name() + " ";
        return names;
    };
    // The order is part of the check: Close comes first though it was added last.
    EXPECT_EQ(reachable(), "Close Slider Toggle ");
    n.w.engine.BeginBatch();
    // Added last and as large as the canvas, so it lies over every control in the panel.
    n.Box("Cover", 0, 0, 1920, 1080);
    n.w.engine.EndBatch();
    n.w.Step();
    EXPECT_EQ(reachable(), "");
    EXPECT_FALSE(n.marker->gameObject().activeSelf()) << "a covered selection is not shown through the cover";
}

}  // namespace
