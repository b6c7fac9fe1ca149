// Sliders, toggles and button calls, driven by pointers as a player would, on one 1920x1080
// canvas (keyboard and pad use of them is in UiNavigationTest).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UiTestWorld.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonCall.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace {

// Built afresh inside a test, with the event handlers recording what the controls report. The
// handlers hold this, so the object must stay where it was constructed.
struct ControlsUi : test::UiWorld {
    eng::Slider* slider = nullptr;
    eng::Toggle* toggle = nullptr;
    eng::Button* button = nullptr;
    std::vector<float> values;
    std::vector<bool> flips;

    ControlsUi() {
        // The panel starts at 0, 0 and fills the canvas, so positions given to its children are
        // also canvas positions.
        eng::Image* panel = Box("Panel", 0, 0, 1920, 1080);
        eng::Image* bar = Box("Slider", 100, 100, 400, 40, &panel->transform());
        slider = bar->gameObject().AddComponent<eng::Slider>();
        slider->minValue = 0.25f;
        slider->maxValue = 3;
        slider->step = 0.25f;
        slider->fill = Element("Fill", 0, 0, 10, 10, &bar->transform());
        slider->onValueChanged.Add([this](float v) { values.push_back(v); });
        eng::Image* box = Box("Toggle", 100, 200, 60, 60, &panel->transform());
        toggle = box->gameObject().AddComponent<eng::Toggle>();
        toggle->checkmark = &Element("Check", 0, 0, 10, 10, &box->transform())->gameObject();
        toggle->onValueChanged.Add([this](bool on) { flips.push_back(on); });
        eng::Image* b = Box("Button", 100, 300, 200, 60, &panel->transform());
        button = b->gameObject().AddComponent<eng::Button>();
        // One frame runs before a test touches the controls; by then the checkmark already shows
        // the toggle's off state.
        w.Step();
    }
};

// The bar starts at x 100 and is 400 wide, so x 200 gives (200 - 100) / 400 = 0.25 of the range,
// and 0.25 + 0.25 * 2.75 = 0.9375 before rounding to a step.
TEST(UiSlider, PointerPressAndDragSetTheValueAlongTheWidth) {
    ControlsUi ui;
    ui.events().PointerDown(1, {200, 120});  // a quarter along: 0.9375, to the nearest step
    EXPECT_FLOAT_EQ(ui.slider->value(), 1);
    ui.events().PointerMove(1, {180, 120});  // a fifth along: 0.8
    EXPECT_FLOAT_EQ(ui.slider->value(), 0.75f);
    // The slider keeps following the pointer it was pressed with, even off the canvas; the
    // fraction 4.75 is held to 1.
    ui.events().PointerMove(1, {2000, 120});  // dragged past the end
    EXPECT_FLOAT_EQ(ui.slider->value(), 3);
    EXPECT_FLOAT_EQ(ui.slider->fill->anchorMax.x, 1);
    ui.events().PointerMove(1, {-50, 130});
    ui.events().PointerUp(1, {-50, 130});
    EXPECT_FLOAT_EQ(ui.slider->value(), 0.25f);
    // The values were 1, 0.75, 3 and 0.25; letting go at the same place adds no fifth event.
    EXPECT_EQ(ui.values.size(), 4u);
}

TEST(UiSlider, SetValueClampsAndOnlyARealChangeNotifies) {
    ControlsUi ui;
    struct Case {
        float set, reads;
    };
    // The cases run in order on one slider. NaN comes when the value is already the minimum, so it
    // must read 0.25 and send no event.
    for (const Case& c : {Case{1.5f, 1.5f}, Case{9, 3}, Case{-4, 0.25f}, Case{NAN, 0.25f}}) {
        ui.slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(ui.slider->value(), c.reads) << c.set;
    }
    EXPECT_EQ(ui.values, (std::vector<float>{1.5f, 3, 0.25f})) << "the last set changed nothing";
    ui.slider->SetValueWithoutNotify(2);
    EXPECT_EQ(ui.values.size(), 3u);
    // Whole numbers win over the step: 1.4 would round to 1.5 with steps of 0.25, but gives 1
    // here.
    ui.slider->wholeNumbers = true;
    ui.slider->SetValue(1.4f);
    EXPECT_FLOAT_EQ(ui.slider->value(), 1);
}

TEST(UiToggle, AClickFlipsItAndTheCheckmarkFollows) {
    ControlsUi ui;
    EXPECT_FALSE(ui.toggle->checkmark->activeSelf());
    // The middle of the toggle, which spans 100 to 160 across and 200 to 260 down; down and up on
    // it make one click.
    ui.events().PointerDown(1, {130, 230});
    ui.events().PointerUp(1, {130, 230});
    EXPECT_TRUE(ui.toggle->isOn());
    EXPECT_TRUE(ui.toggle->checkmark->activeSelf());
    ui.toggle->SetIsOn(true);  // no change, no event
    // The checkmark must follow a silent change too, while the recorded flips stay at the one from
    // the click.
    ui.toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(ui.toggle->checkmark->activeSelf());
    EXPECT_EQ(ui.flips, (std::vector<bool>{true}));
}

// A component with a method registered by name, for ButtonCall.
struct Counter : eng::Behaviour {
    int calls = 0;
    void Hit() { ++calls; }
    // Ties the text "Hit" to the member function, which lets ButtonCall find it from a string.
    static void Describe(eng::TypeBuilder<Counter>& t) { t.Method("Hit", &Counter::Hit); }
};

}  // namespace

// Stands outside the unnamed namespace, where Counter is still visible by its plain name within
// this file.
ENG_REGISTER_COMPONENT(Counter)

namespace {

TEST(UiButtonCall, AClickCallsTheNamedMethodOnTheTarget) {
    ControlsUi ui;
    eng::GameObject* target = ui.w.Create("Target");
    auto* counter = target->AddComponent<Counter>();
    ui.w.engine.BeginBatch();
    auto* call = ui.button->gameObject().AddComponent<eng::ButtonCall>();
    // Both fields are filled in before the batch ends, so the component is complete when it
    // closes.
    call->target = target;
    call->method = "Hit";
    ui.w.engine.EndBatch();
    ui.events().PointerDown(1, {150, 320});
    ui.events().PointerUp(1, {150, 320});
    EXPECT_EQ(counter->calls, 1);

    // The name is looked up when the call is made, so changing it now takes effect. A name the
    // target lacks gives false and a log message.
    call->method = "Missing";
    eng::LogCapture capture;
    EXPECT_FALSE(call->Call());
    EXPECT_TRUE(capture.ContainsPart("has a method 'Missing'"));
}

}  // namespace
