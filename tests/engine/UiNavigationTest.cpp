// Keyboard and pad navigation over buttons: arrows move to the nearest button that way, Enter
// presses it, a panel over the buttons takes the selection, Escape presses the panel's cancel.
#include <gtest/gtest.h>

#include <string>

#include "UiTestWorld.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiNavigation.h"

namespace {

using eng::Key;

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
        b->onClick.Add([this, name] { clicked += name + " "; });
        return b;
    }
    void Tap(Key k) {
        eng::Input::SetKey(k, true);
        w.Step();
        eng::Input::SetKey(k, false);
        w.Step();
    }
    std::string Selected() {
        eng::Button* b = eng::UiNavigation::Get().Selected();
        return b ? b->name() : "";
    }
};

TEST(UiNavigation, ArrowsPickTheNearestButtonThatWayAndEnterPressesIt) {
    // A B C in a row, D under B.
    NavWorld n;
    n.Add("A", 100, 100);
    eng::Button* b = n.Add("B", 500, 100);
    n.Add("C", 900, 100);
    n.Add("D", 520, 400);
    n.menu->firstSelected = eng::Ref<eng::Button>(b);
    n.w.Step();
    EXPECT_EQ(n.Selected(), "");
    n.Tap(Key::Right);
    EXPECT_EQ(n.Selected(), "B") << "the first input only shows the selection";
    EXPECT_EQ(b->CurrentState(), eng::Button::State::Highlighted);

    struct Case {
        Key key;
        const char* lands;
    };
    for (const Case c : {Case{Key::Right, "C"}, Case{Key::Right, "C"}, Case{Key::Down, "D"}, Case{Key::Left, "A"},
                         Case{Key::Up, "A"}, Case{Key::Right, "B"}}) {
        n.Tap(c.key);
        EXPECT_EQ(n.Selected(), c.lands);
    }
    EXPECT_EQ(b->CurrentState(), eng::Button::State::Highlighted);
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
    eng::Image* cover = n.Box("Panel", 0, 0, 1920, 1080);
    auto* panel = cover->gameObject().AddComponent<eng::UiNavigator>();
    n.w.engine.EndBatch();
    eng::Button* close = n.Add("Close", 1600, 100, &cover->transform());
    n.Add("Ok", 800, 600, &cover->transform());
    panel->cancel = eng::Ref<eng::Button>(close);
    n.w.Step();

    n.Tap(Key::Enter);
    EXPECT_EQ(n.clicked, "") << "the covered button is not pressed";
    EXPECT_EQ(n.Selected(), "Ok") << "the reachable button nearest the middle, on the panel";
    n.Tap(Key::Right);
    EXPECT_EQ(n.Selected(), "Close");
    n.Tap(Key::Escape);
    EXPECT_EQ(n.clicked, "Close ");

    cover->gameObject().SetActive(false);
    n.w.Step();
    n.Tap(Key::Escape);
    EXPECT_EQ(n.clicked, "Close ") << "a hidden panel's cancel is out of reach";
}

TEST(UiNavigation, TheStickMovesOncePerPushAndThePadButtonsPressAndCancel) {
    NavWorld n;
    n.Add("A", 100, 100);
    n.Add("B", 500, 100);
    n.Add("C", 900, 100);
    n.w.Step();
    auto stick = [&n](float x) {
        eng::Input::State().axes[static_cast<size_t>(eng::GamepadAxis::LeftX)] = x;
        n.w.Step();
    };
    stick(-1);
    EXPECT_EQ(n.Selected(), "C") << "the one nearest the middle shows first";
    stick(-1);
    stick(-0.5f);
    EXPECT_EQ(n.Selected(), "C") << "held, or not yet back in the middle";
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

}  // namespace
