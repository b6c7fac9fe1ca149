// The on-screen button layer: what pointer events do to a button, the button system's
// look-ups, showing the hand buttons, and a scene with a button missing or doubled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HandWorld.h"

namespace {

using handtest::HandWorld;
using handtest::InputComponent;
using handtest::InputSystem;
using handtest::InputType;

// ---------------------------------------------------------------- one button

enum class Ev { Down, Up, Enter, Exit, Done };

// One script of pointer events for a fresh button. The events run in order, and click and hold are
// what the button must report after the last one, not after each step.
struct PointerCase {
    const char* name;
    bool holdable;
    std::vector<Ev> events;
    bool click, hold;
};
// gtest finds this overload by argument-dependent lookup and prints the case's name in a failure
// instead of the struct's raw bytes.
void PrintTo(const PointerCase& c, std::ostream* os) { *os << c.name; }
class InputComponentEvents : public ::testing::TestWithParam<PointerCase> {};

TEST_P(InputComponentEvents, SetClickAndHold) {
    const PointerCase& c = GetParam();
    test::TestWorld w;
    // This world has no InputSystem: the button is driven directly, so the results depend on the
    // component alone.
    auto* b = w.Create("Button")->AddComponent<InputComponent>();
    b->holdable = c.holdable;
    eng::PointerEventData e;
    for (Ev ev : c.events) {
        switch (ev) {
            case Ev::Down:
                b->OnPointerDown(e);
                break;
            case Ev::Up:
                b->OnPointerUp(e);
                break;
            case Ev::Enter:
                b->OnPointerEnter(e);
                break;
            case Ev::Exit:
                b->OnPointerExit(e);
                break;
            case Ev::Done:
                // Marks the click as used. A hold outlives it, as HeldAfterDoneStillHolds checks.
                b->ProcessDone();
                break;
        }
    }
    EXPECT_EQ(b->IsClick(), c.click);
    EXPECT_EQ(b->IsHold(), c.hold);
    // In use means either flag: a released button with its click still waiting counts, and so does
    // a held one whose click was used up.
    EXPECT_EQ(b->IsUse(), c.click || c.hold);
}

// Click and hold are separate flags. Down sets both, Up clears only the hold, and Done clears only
// the click, so Down, Up, Done ends with neither while Down, Done leaves the hold. Enter starts a
// hold on a holdable button without making a click; Exit ends the hold on either kind and keeps
// the click.
INSTANTIATE_TEST_SUITE_P(
    Buttons, InputComponentEvents,
    ::testing::Values(PointerCase{"Nothing", false, {}, false, false},
                      PointerCase{"Down", false, {Ev::Down}, true, true},
                      PointerCase{"DownUpKeepsTheClick", false, {Ev::Down, Ev::Up}, true, false},
                      PointerCase{"DownUpDoneUsesItUp", false, {Ev::Down, Ev::Up, Ev::Done}, false, false},
                      PointerCase{"HeldAfterDoneStillHolds", false, {Ev::Down, Ev::Done}, false, true},
                      PointerCase{"SlideOntoHoldable", true, {Ev::Enter}, false, true},
                      PointerCase{"SlideOntoPlain", false, {Ev::Enter}, false, false},
                      PointerCase{"SlideOffLetsGo", true, {Ev::Down, Ev::Exit}, true, false},
                      PointerCase{"SlideOffPlainLetsGo", false, {Ev::Down, Ev::Exit}, true, false}),
    [](const auto& c) { return std::string(c.param.name); });

// ---------------------------------------------------------------- the system

TEST(InputSystem, LooksButtonsUpByType) {
    HandWorld h;
    // The index is cast straight to InputType, so the world's buttons must be stored in the order
    // of the enumerators.
    for (int t = 0; t < 4; ++t) EXPECT_EQ(h.input->GetInputComponent(static_cast<InputType>(t)), h.buttons[t]) << t;
    EXPECT_EQ(InputSystem::Instance(), h.input);
    eng::PointerEventData e;
    // A full press and release leaves a click without a hold, so GetInput must answer true on the
    // click alone while GetInputHold answers false.
    h.Button(InputType::Crouch)->OnPointerDown(e);
    h.Button(InputType::Crouch)->OnPointerUp(e);
    EXPECT_TRUE(h.input->GetInput(InputType::Crouch));
    EXPECT_FALSE(h.input->GetInputHold(InputType::Crouch));
    EXPECT_FALSE(h.input->GetInput(InputType::Jump));
    EXPECT_EQ(h.input->GetAxis01(), 0.f);
}

TEST(InputSystem, ProcessDoneClearsEveryClickButNotTheHolds) {
    HandWorld h;
    eng::PointerEventData e;
    for (InputComponent* b : h.buttons) b->OnPointerDown(e);
    // One call on the system has to reach all the buttons. They are still pressed, so each keeps
    // its hold.
    h.input->ProcessDone();
    for (InputComponent* b : h.buttons) {
        EXPECT_FALSE(b->IsClick()) << b->name();
        EXPECT_TRUE(b->IsHold()) << b->name();
    }
}

// A scene that starts the hand buttons hidden must still find them.
TEST(InputSystem, FindsInactiveButtons) {
    test::TestWorld w;
    w.engine.BeginBatch();
    eng::GameObject* b = w.Create("BlueHandButton");
    // The type and the hidden state are both set before the system is added, so the look-up has to
    // find a button that is already inactive.
    b->AddComponent<InputComponent>()->type = InputType::BlueHand;
    b->SetActive(false);
    auto* sys = w.Create("Controls")->AddComponent<InputSystem>();
    w.engine.EndBatch();
    EXPECT_EQ(sys->GetInputComponent(InputType::BlueHand), b->GetComponent<InputComponent>());
    sys->Active(InputType::BlueHand, true);
    EXPECT_TRUE(b->activeSelf());
}

struct ToggleCase {
    const char* name;
    Hand hand;
    bool isActive;
    // rightAfter is compared with the RedHand button. Since both start shown, a false here can
    // only come from the toggle.
    bool blueAfter, rightAfter;  // both buttons start shown
};
void PrintTo(const ToggleCase& c, std::ostream* os) { *os << c.name; }
class InputSystemToggle : public ::testing::TestWithParam<ToggleCase> {};

TEST_P(InputSystemToggle, ShowsOrHidesTheHandButton) {
    const ToggleCase& c = GetParam();
    HandWorld h;
    h.input->ToggleUIHand(c.hand, c.isActive);
    EXPECT_EQ(h.Button(InputType::BlueHand)->gameObject().activeSelf(), c.blueAfter);
    EXPECT_EQ(h.Button(InputType::RedHand)->gameObject().activeSelf(), c.rightAfter);
    // Jump and crouch must stay shown whichever hand is toggled.
    EXPECT_TRUE(h.Button(InputType::Jump)->gameObject().activeSelf());
    EXPECT_TRUE(h.Button(InputType::Crouch)->gameObject().activeSelf());
}

// Red and NoneRight both hide the right button. Mace and Green pass false too, yet both buttons
// stay, so those hands have no button to toggle. ShowBlue asks for a button that is already shown
// and must change nothing.
INSTANTIATE_TEST_SUITE_P(Buttons, InputSystemToggle,
                         ::testing::Values(ToggleCase{"HideBlue", Hand::Blue, false, false, true},
                                           ToggleCase{"HideRed", Hand::Red, false, true, false},
                                           ToggleCase{"HideNoneRight", Hand::NoneRight, false, true, false},
                                           ToggleCase{"MaceLeavesBoth", Hand::Mace, false, true, true},
                                           ToggleCase{"GreenLeavesBoth", Hand::Green, false, true, true},
                                           ToggleCase{"ShowBlue", Hand::Blue, true, true, true}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(InputSystem, ASecondButtonOfOneTypeIsReportedAndTheFirstKept) {
    // The capture opens before the scene is built because the duplicate is reported during the
    // build, not in a later frame.
    eng::LogCapture log;
    test::TestWorld w;
    w.engine.BeginBatch();
    auto* first = w.Create("JumpA")->AddComponent<InputComponent>();
    auto* second = w.Create("JumpB")->AddComponent<InputComponent>();
    first->type = second->type = InputType::Jump;
    auto* sys = w.Create("Controls")->AddComponent<InputSystem>();
    w.engine.EndBatch();
    EXPECT_EQ(sys->GetInputComponent(InputType::Jump), first);
    // The message names the type and the object that lost, so it depends on the name JumpB given
    // above.
    EXPECT_TRUE(log.ContainsPart("a second Jump button 'JumpB' is ignored"));
}

// Without all four buttons the character gets no input: nothing fires, and the gap is
// reported once, not every frame.
TEST(InputSystem, AMissingButtonStopsTheCharacterInputAndIsReportedOnce) {
    HandWorld h;
    h.Wall("Wall", 10);
    h.w.engine.DestroyImmediate(&h.Button(InputType::Crouch)->gameObject());
    // Entry 1 is the crouch button. Its object is already destroyed, so the pointer is cleared to
    // keep it from dangling.
    h.buttons[1] = nullptr;
    eng::LogCapture log;
    h.Down(InputType::BlueHand);
    h.Up(InputType::BlueHand);
    // Several frames pass so that a report made every frame would push the count below past one.
    h.w.Step(5);
    // The blue button drives the left hand; Home means that the press never launched it.
    EXPECT_EQ(handtest::StateOf(*h.left), handtest::ShotState::Home);
    int reports = 0;
    // Each comparison adds 0 or 1, and only a line equal to the whole message counts, so other log
    // output can't disturb the total.
    for (const std::string& line : log.Texts()) reports += line == "InputSystem: the scene has no Crouch button";
    EXPECT_EQ(reports, 1);
}

TEST(InputSystem, ASceneWithoutTheSystemLogsTheMissingSingleton) {
    HandWorld h;
    // Only the system component is removed. The player and the buttons remain, so the next frame
    // runs with the singleton gone and has to log that.
    h.w.engine.DestroyImmediate(h.input);
    eng::LogCapture log;
    h.w.Step();
    EXPECT_TRUE(log.Contains("The HumbleSingleton is not found (NULL) on scene"));
}

}  // namespace
