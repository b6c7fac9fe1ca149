/*
 * Drives the UI event system with hand-made pointer gestures and checks which object hears what,
 * and in which order. Plain raycasts come first; then recorders on the boxes write into one log
 * shared by the fixture, which each gesture is compared against as a list of strings. Some
 * gestures call the event system directly, others set the input state and step the world so that
 * the routing from input is covered too. The button cases count callbacks instead of reading a
 * log, and each builds its own world.
 */
#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask.h"

namespace {

using eng::Vec2;

// Writes every pointer event it gets as "object:Event(pointer)" or with the delta for drags.
class Recorder : public eng::Behaviour,
                 public eng::IPointerDownHandler,
                 public eng::IPointerUpHandler,
                 public eng::IPointerEnterHandler,
                 public eng::IPointerExitHandler,
                 public eng::IPointerClickHandler,
                 public eng::IBeginDragHandler,
                 public eng::IDragHandler,
                 public eng::IEndDragHandler {
public:
    // Not owned. While it is null the recorder handles events but writes nothing, so it has to be
    // set before the gesture starts.
    std::vector<std::string>* out = nullptr;
    bool threshold = true;
    // Puts the pointer id in the entry, so that two fingers on the same object can be told apart:
    // the mouse entering A gives "A:Enter(-1)".
    void Note(const std::string& what, const eng::PointerEventData& e) {
        if (out) out->push_back(name() + ":" + what + "(" + std::to_string(e.pointerId) + ")");
    }
    void OnPointerDown(eng::PointerEventData& e) override { Note("Down", e); }
    void OnPointerUp(eng::PointerEventData& e) override { Note("Up", e); }
    void OnPointerEnter(eng::PointerEventData& e) override { Note("Enter", e); }
    void OnPointerExit(eng::PointerEventData& e) override { Note("Exit", e); }
    void OnPointerClick(eng::PointerEventData& e) override { Note("Click", e); }
    void OnBeginDrag(eng::PointerEventData& e) override { Note("BeginDrag", e); }
    // Logs the movement in place of the pointer id. The cast drops any fraction, so gestures
    // should move by whole pixels to give an exact string.
    void OnDrag(eng::PointerEventData& e) override {
        if (out)
            out->push_back(name() + ":Drag(" + std::to_string(static_cast<int>(e.delta.x)) + "," +
                           std::to_string(static_cast<int>(e.delta.y)) + ")");
    }
    void OnEndDrag(eng::PointerEventData& e) override { Note("EndDrag", e); }
    // Returning false makes a drag begin at the first motion, however small.
    bool UseDragThreshold() const override { return threshold; }
};

using Log = std::vector<std::string>;

// Gives each test a fresh world and an empty log. Recorders made through Rec() all write to that
// one log, so an expectation also fixes the order of events between objects, not just within one.
class UiEvents : public ::testing::Test {
protected:
    // Makes the image's object a handler for all the pointer events and connects it to the log. An
    // image without this call can still be hit, but has no handler of its own. The recorder is
    // returned so that a test can change its threshold.
    Recorder* Rec(eng::Image* img) {
        auto* r = img->gameObject().AddComponent<Recorder>();
        r->out = &log;
        return r;
    }
    // Hands over the log and leaves it empty, so a second Take() in the same test sees just the
    // events since the first.
    Log Take() { return std::exchange(log, {}); }
    test::UiWorld ui;
    Log log;
};

TEST_F(UiEvents, TopmostHitWins) {
    auto* back = ui.Box("Back", 0, 0, 400, 400);
    auto* front = ui.Box("Front", 100, 100, 100, 100);                    // later sibling: on top
    auto* child = ui.Box("Child", 120, 120, 20, 20, &back->transform());  // under Front though deeper
    // (150, 150) is inside both Back and Front, and the later sibling is drawn over the earlier
    // one.
    EXPECT_EQ(ui.events().Raycast({150, 150}), &front->gameObject());
    EXPECT_EQ(ui.events().Raycast({50, 50}), &back->gameObject());
    // All three boxes contain (130, 130). Child belongs to Back, so the whole of Back's subtree,
    // Child included, lies below Front; picking the deepest object would wrongly give Child.
    EXPECT_EQ(ui.events().Raycast({130, 130}), &front->gameObject());
    EXPECT_EQ(ui.events().Raycast({500, 500}), nullptr);
    (void)child;

    // A canvas with a higher sort order is on top even when made earlier than another.
    auto* overlay = eng::Canvas::Create("Overlay", 5);
    auto* cover = ui.Box("Cover", 140, 140, 20, 20, &overlay->transform());
    eng::Canvas::Create("Later", 1);
    EXPECT_EQ(ui.events().Raycast({150, 150}), &cover->gameObject());
}

// Each way of taking Front out of the raycast is undone before the next is tried, so each check
// depends on one switch alone. Both boxes span the same area, which makes Back the answer whenever
// Front is skipped.
TEST_F(UiEvents, IgnoredTargetsLetHitsThrough) {
    auto* back = ui.Box("Back", 0, 0, 400, 400);
    auto* front = ui.Box("Front", 0, 0, 400, 400);
    const Vec2 p{10, 10};
    front->raycastTarget = false;
    EXPECT_EQ(ui.events().Raycast(p), &back->gameObject());
    front->raycastTarget = true;
    front->SetEnabled(false);
    EXPECT_EQ(ui.events().Raycast(p), &back->gameObject());
    front->SetEnabled(true);
    front->gameObject().SetActive(false);
    EXPECT_EQ(ui.events().Raycast(p), &back->gameObject());
    front->gameObject().SetActive(true);
    // The canvas carries both boxes, so disabling it leaves nothing to hit, not even Back. The
    // last check shows that enabling it again restores the old order.
    ui.canvas->SetEnabled(false);
    EXPECT_EQ(ui.events().Raycast(p), nullptr);
    ui.canvas->SetEnabled(true);
    EXPECT_EQ(ui.events().Raycast(p), &front->gameObject());
}

TEST_F(UiEvents, MaskClipsHitsOfItsChildren) {
    auto* view = ui.Element("View", 100, 100, 100, 100);
    view->gameObject().AddComponent<eng::RectMask>();
    auto* item = ui.Box("Item", 0, 0, 300, 300, &view->transform());  // overhangs the view
    EXPECT_EQ(ui.events().Raycast({150, 150}), &item->gameObject());
    // This point lies inside Item but outside View, which spans 100 to 200 on both axes, so it is
    // the mask that turns the hit away.
    EXPECT_EQ(ui.events().Raycast({250, 250}), nullptr);
}

// Icon is the object hit, but without a handler its events go up to Panel. Down and Up both end at
// Panel, which is enough for a click there. A touch has no position after it lifts, hence the Exit
// that closes the first list.
TEST_F(UiEvents, EventsBubbleToTheFirstParentWithAHandler) {
    auto* panel = ui.Box("Panel", 0, 0, 400, 400);
    Rec(panel);
    auto* icon = ui.Box("Icon", 10, 10, 50, 50, &panel->transform());  // no handlers
    ui.events().PointerDown(0, {20, 20});
    ui.events().PointerUp(0, {20, 20});
    EXPECT_EQ(Take(), (Log{"Panel:Enter(0)", "Panel:Down(0)", "Panel:Up(0)", "Panel:Click(0)", "Panel:Exit(0)"}));
    // With a recorder of its own Icon takes the events, and Panel no longer hears even the Enter.
    // Bubbling stops at the first handler found.
    Rec(icon);
    ui.events().PointerDown(0, {20, 20});
    EXPECT_EQ(Take(), (Log{"Icon:Enter(0)", "Icon:Down(0)"}));
}

// The mouse goes on hovering after the button is released, so B gets its Exit from the later move
// to empty space and not from the Up, unlike a touch. Moving from A to B sends the Exit before the
// Enter.
TEST_F(UiEvents, MouseHoverEntersAndExitsAndStaysAfterRelease) {
    auto* a = ui.Box("A", 0, 0, 100, 100);
    auto* b = ui.Box("B", 200, 0, 100, 100);
    Rec(a);
    Rec(b);
    const int mouse = eng::EventSystem::kMousePointer;
    ui.events().PointerMove(mouse, {50, 50});
    ui.events().PointerMove(mouse, {60, 50});  // same target: nothing new
    ui.events().PointerMove(mouse, {250, 50});
    ui.events().PointerDown(mouse, {250, 50});
    ui.events().PointerUp(mouse, {250, 50});
    ui.events().PointerMove(mouse, {500, 500});
    EXPECT_EQ(Take(),
              (Log{"A:Enter(-1)", "A:Exit(-1)", "B:Enter(-1)", "B:Down(-1)", "B:Up(-1)", "B:Click(-1)", "B:Exit(-1)"}));
}

// The press is at x 100. The move to 105 covers 5 px and logs nothing; the one to 120 covers 20 px
// and sends BeginDrag and the first Drag together. Its delta is 15, counted from the last position
// (120 - 105) and not from the press, so the first 5 px are not made up. On release Up comes
// before EndDrag, and there is no Click.
TEST_F(UiEvents, DragBeginsPastTheThresholdAndCancelsTheClick) {
    auto* area = ui.Box("Area", 0, 0, 500, 500);
    Rec(area);
    ui.events().PointerDown(3, {100, 100});
    ui.events().PointerMove(3, {105, 100});  // under the 10 px threshold
    ui.events().PointerMove(3, {120, 100});
    ui.events().PointerMove(3, {120, 90});
    ui.events().PointerUp(3, {120, 90});
    EXPECT_EQ(Take(), (Log{"Area:Enter(3)", "Area:Down(3)", "Area:BeginDrag(3)", "Area:Drag(15,0)", "Area:Drag(0,-10)",
                           "Area:Up(3)", "Area:EndDrag(3)", "Area:Exit(3)"}));
}

TEST_F(UiEvents, ControlWithoutThresholdDragsOnFirstMotion) {
    auto* stick = ui.Box("Stick", 0, 0, 500, 500);
    Rec(stick)->threshold = false;
    ui.events().PointerDown(1, {100, 100});
    // A single pixel is far below the usual threshold, yet BeginDrag and Drag(1,0) both follow at
    // once.
    ui.events().PointerMove(1, {101, 100});
    ui.events().PointerUp(1, {101, 100});
    EXPECT_EQ(Take(), (Log{"Stick:Enter(1)", "Stick:Down(1)", "Stick:BeginDrag(1)", "Stick:Drag(1,0)", "Stick:Up(1)",
                           "Stick:EndDrag(1)", "Stick:Exit(1)"}));
}

// A cancelled touch still sends Up and Exit, so a handler that took hold at Down gets the chance
// to let go; the missing Click is the difference from a normal release. The id must also stop
// counting as down.
TEST_F(UiEvents, CancelledTouchLetsGoWithoutClick) {
    auto* a = ui.Box("A", 0, 0, 100, 100);
    Rec(a);
    ui.events().PointerDown(0, {50, 50});
    ui.events().PointerCancel(0);
    EXPECT_EQ(Take(), (Log{"A:Enter(0)", "A:Down(0)", "A:Up(0)", "A:Exit(0)"}));
    EXPECT_FALSE(ui.events().IsPointerDown(0));
}

// Goes through the input state, not through direct calls, with finger ids that differ from their
// places in the list. Each id must keep its own target from Began to Ended.
TEST_F(UiEvents, TouchesFromInputAreRoutedByFingerId) {
    auto* a = ui.Box("A", 0, 0, 100, 100);
    auto* b = ui.Box("B", 200, 0, 100, 100);
    Rec(a);
    Rec(b);
    auto& touches = eng::Input::State().touches;
    touches = {{7, {50, 50}, {}, eng::TouchPhase::Began}, {9, {250, 50}, {}, eng::TouchPhase::Began}};
    ui.w.Step();  // EndFrame turns them stationary
    // Finger 9 lifts while finger 7 is still held. The log shows nothing new for A in this step,
    // so one finger's release does not disturb the other.
    touches[1].phase = eng::TouchPhase::Ended;
    ui.w.Step();
    touches[0].phase = eng::TouchPhase::Ended;
    ui.w.Step();
    EXPECT_EQ(Take(), (Log{"A:Enter(7)", "A:Down(7)", "B:Enter(9)", "B:Down(9)", "B:Up(9)", "B:Click(9)", "B:Exit(9)",
                           "A:Up(7)", "A:Click(7)", "A:Exit(7)"}));
}

// Touch ids can be wider than the pointer id. Cutting 0xFFFFFFFF down to 32 signed bits would give
// -1 and mix the touch up with the mouse, so the id has to arrive as some other value, here
// 1073741824 (2 to the power 30).
TEST_F(UiEvents, WideFingerIdsNeverPoseAsTheMouse) {
    auto* a = ui.Box("A", 0, 0, 100, 100);
    Rec(a);
    auto& touches = eng::Input::State().touches;
    const long wide = 0xFFFFFFFFL;  // truncates to -1, the mouse's id
    touches = {{wide, {50, 50}, {}, eng::TouchPhase::Began}};
    ui.w.Step();
    touches[0].phase = eng::TouchPhase::Ended;
    ui.w.Step();
    const Log got = Take();
    // The five entries are Enter, Down, Up, Click and Exit. This has to be an ASSERT, since the
    // lines below index into the log and a shorter one would be read past its end.
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[1], "A:Down(1073741824)");
    EXPECT_EQ(got[3], "A:Click(1073741824)");
    // The touch must not leave a hover target behind under the mouse's id either.
    EXPECT_EQ(ui.events().HoverTarget(eng::EventSystem::kMousePointer), nullptr);
}

// Capture during a press ends it the way a cancelled touch does: Up and Exit, no Click. The real
// button release comes while the mouse is captured and must add nothing to the log.
TEST_F(UiEvents, CapturedMouseIsNoPointer) {
    auto* a = ui.Box("A", 0, 0, 100, 100);
    Rec(a);
    auto& s = eng::Input::State();
    s.mousePosition = {50, 50};
    s.mouse[0] = true;
    ui.w.Step();
    s.mouseCaptured = true;
    ui.w.Step();
    s.mouse[0] = false;
    ui.w.Step();
    EXPECT_EQ(Take(), (Log{"A:Enter(-1)", "A:Down(-1)", "A:Up(-1)", "A:Exit(-1)"}));
}

// ---------------------------------------------------------------- buttons

struct ClickCase {
    // Also becomes the last part of the test's name, so it has to be unique in the table and made
    // of letters and digits.
    const char* name;
    std::function<void(eng::EventSystem&)> gesture;  // A at x 0..100, B at x 200..300, y 0..100
    int clicksA, clicksB;
};
// GoogleTest finds this by argument lookup, so it must stay in the namespace of ClickCase. Without
// it a failure would print the struct as raw bytes.
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class UiButtonClicks : public ::testing::TestWithParam<ClickCase> {};

// Plays one gesture against two buttons and compares both counters, so a click that lands on the
// wrong button fails as well as one that is missing.
TEST_P(UiButtonClicks, ClickNeedsDownAndUpOnTheSameButton) {
    test::UiWorld ui;
    int clicks[2] = {0, 0};
    eng::Button* buttons[2];
    for (int i = 0; i < 2; ++i) {
        // Puts A at x 0 and B at x 200, the places the gestures in the table count on.
        auto* img = ui.Box(i == 0 ? "A" : "B", static_cast<float>(i) * 200.f, 0, 100, 100);
        buttons[i] = img->gameObject().AddComponent<eng::Button>();
        // The index is captured by value because it changes after the callback is stored; the
        // counters are captured by reference and live until the gesture is over.
        buttons[i]->onClick.Add([&clicks, i] { ++clicks[i]; });
    }
    GetParam().gesture(ui.events());
    EXPECT_EQ(clicks[0], GetParam().clicksA);
    EXPECT_EQ(clicks[1], GetParam().clicksB);
}

INSTANTIATE_TEST_SUITE_P(UiButton, UiButtonClicks,
                         ::testing::Values(ClickCase{"DownUpOnA",
                                                     [](eng::EventSystem& es) {
                                                         es.PointerDown(0, {50, 50});
                                                         es.PointerUp(0, {50, 50});
                                                     },
                                                     1, 0},
                                           ClickCase{"DownOnAUpOnB",
                                                     [](eng::EventSystem& es) {
                                                         es.PointerDown(0, {50, 50});
                                                         // The release hits B, but the press belongs to A, so
                                                         // neither of them is clicked.
                                                         es.PointerUp(0, {250, 50});
                                                     },
                                                     0, 0},
                                           ClickCase{"DownOnBUpOutside",
                                                     [](eng::EventSystem& es) {
                                                         es.PointerDown(0, {250, 50});
                                                         es.PointerUp(0, {900, 900});
                                                     },
                                                     0, 0},
                                           ClickCase{"UpWithoutDown",
                                                     [](eng::EventSystem& es) {
                                                         // There is no press to match, so being over A at the
                                                         // release is not enough.
                                                         es.PointerUp(0, {50, 50});
                                                     },
                                                     0, 0},
                                           ClickCase{"WanderOffAndBack",
                                                     [](eng::EventSystem& es) {
                                                         es.PointerDown(0, {50, 50});
                                                         // This leaves A by far more than the drag threshold,
                                                         // but the click still counts, as the release is back
                                                         // on the button that was pressed. Compare the
                                                         // recorder above, which also handles drags and loses
                                                         // its click to one.
                                                         es.PointerMove(0, {250, 50});
                                                         es.PointerMove(0, {60, 60});
                                                         es.PointerUp(0, {60, 60});
                                                     },
                                                     1, 0},
                                           ClickCase{"TwoFingersAtOnce",
                                                     [](eng::EventSystem& es) {
                                                         es.PointerDown(0, {50, 50});
                                                         es.PointerDown(1, {250, 50});
                                                         // The second finger lifts first. Each press is kept
                                                         // per pointer, so the order of the releases does not
                                                         // matter.
                                                         es.PointerUp(1, {250, 50});
                                                         es.PointerUp(0, {50, 50});
                                                     },
                                                     1, 1},
                                           ClickCase{"FingersCrossed",
                                                     [](eng::EventSystem& es) {
                                                         es.PointerDown(0, {50, 50});
                                                         es.PointerDown(1, {250, 50});
                                                         // Each button sees one press and one release, but
                                                         // from different fingers. Matching them per button
                                                         // instead of per pointer would count two clicks
                                                         // here.
                                                         es.PointerUp(0, {250, 50});
                                                         es.PointerUp(1, {50, 50});
                                                     },
                                                     0, 0},
                                           ClickCase{"CancelledTouch",
                                                     [](eng::EventSystem& es) {
                                                         es.PointerDown(0, {50, 50});
                                                         es.PointerCancel(0);
                                                     },
                                                     0, 0}),
                         [](const ::testing::TestParamInfo<ClickCase>& i) { return std::string(i.param.name); });

// The pressed state belongs to each button, not to the event system as a whole: lifting finger 0
// lets go of A while finger 1 still holds B.
TEST(UiButton, TwoTouchesHoldTwoButtonsAtOnce) {
    test::UiWorld ui;
    auto* a = ui.Box("A", 0, 0, 100, 100)->gameObject().AddComponent<eng::Button>();
    auto* b = ui.Box("B", 200, 0, 100, 100)->gameObject().AddComponent<eng::Button>();
    int downs = 0, ups = 0;
    for (auto* btn : {a, b}) {
        btn->onDown.Add([&] { ++downs; });
        btn->onUp.Add([&] { ++ups; });
    }
    ui.events().PointerDown(0, {50, 50});
    ui.events().PointerDown(1, {250, 50});
    EXPECT_TRUE(a->IsPressed());
    EXPECT_TRUE(b->IsPressed());
    EXPECT_EQ(downs, 2);
    ui.events().PointerUp(0, {50, 50});
    EXPECT_FALSE(a->IsPressed());
    EXPECT_TRUE(b->IsPressed());
    EXPECT_EQ(ups, 1);
}

// The drawn colour is the image's own colour times the tint of the button's state, channel by
// channel: red (1, 0, 0, 1) with a highlight of 0.5 draws as (0.5, 0, 0, 1). The image's color
// field must never be overwritten, or the tints would pile up. The factors are exact in binary, so
// the colours can be compared for equality.
TEST(UiButton, TintFollowsStateAndKeepsTheDesignColour) {
    test::UiWorld ui;
    auto* img = ui.Box("A", 0, 0, 100, 100);
    img->color = {1, 0, 0, 1};
    auto* btn = img->gameObject().AddComponent<eng::Button>();
    btn->colors.highlighted = {0.5f, 0.5f, 0.5f, 1};
    btn->colors.pressed = {0.25f, 0.25f, 0.25f, 1};
    btn->colors.disabled = {1, 1, 1, 0.5f};
    const int mouse = eng::EventSystem::kMousePointer;
    ui.events().PointerMove(mouse, {50, 50});
    EXPECT_EQ(btn->CurrentState(), eng::Button::State::Highlighted);
    EXPECT_EQ(img->DrawColor(), eng::Color(0.5f, 0, 0, 1));
    ui.events().PointerDown(mouse, {50, 50});
    EXPECT_EQ(img->DrawColor(), eng::Color(0.25f, 0, 0, 1));
    ui.events().PointerUp(mouse, {50, 50});
    // After the release the mouse is still over the button, so it has to move away before the
    // normal colour can be expected.
    ui.events().PointerMove(mouse, {500, 500});
    EXPECT_EQ(img->DrawColor(), eng::Color(1, 0, 0, 1));
    EXPECT_EQ(img->color, eng::Color(1, 0, 0, 1));

    int clicks = 0;
    // Added after the mouse click above, so that click is not in the count.
    btn->onClick.Add([&] { ++clicks; });
    // Setting this plain field tells nobody, so the tint changes at the next step. Only the alpha
    // differs then: 1 times 0.5.
    btn->interactable = false;
    ui.w.Step();  // picked up in LateUpdate
    EXPECT_EQ(img->DrawColor(), eng::Color(1, 0, 0, 0.5f));
    ui.events().PointerDown(0, {50, 50});
    ui.events().PointerUp(0, {50, 50});
    EXPECT_EQ(clicks, 0);
}

}  // namespace
