#pragma once
// Plays the touch controls with a keyboard, mouse or gamepad: WASD / arrows and the left
// stick steer the on-screen joystick; mouse motion (while captured) and the right stick
// become drags on the look area; each binding holds its on-screen button while any of its
// inputs is down (the game lists them with the controls). Esc lets the mouse go and raises
// onBack; a click on the game view (not on a control) captures it again. While anything holds
// the mouse free (a panel in front of the game) only Esc is mapped.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Input.h"
#include "engine/data/Json.h"

namespace eng {

class Button;
class Joystick;
class GameObject;

struct DesktopSettings {
    float lookSensitivity = 1;  // drag pixels per mouse pixel
    float padLookSpeed = 900;   // drag pixels per second at full right stick
    float stickDeadZone = 0.2f;
    float triggerThreshold = 0.5f;
};

// One on-screen button and the device inputs that hold it, named "Key.Space", "Key.C",
// "Mouse.Left" (counts only while the mouse is captured), "Pad.South" (a gamepad button) or
// "Pad.TriggerLeft" (a gamepad axis past the trigger threshold).
struct DesktopBinding {
    Ref<Button> button;
    std::vector<std::string> inputs;
    static void Describe(TypeBuilder<DesktopBinding>& t);
};

// The inputs MapDesktopInput reads by itself, named as bindings name theirs, for a controls
// help: moving (keys and the left stick), looking with the pad (the captured mouse looks too)
// and Esc, which lets the mouse go.
struct DesktopFixedInputs {
    std::vector<std::string> move, look, back;
};
const DesktopFixedInputs& FixedDesktopInputs();

// True when `name` is an input a binding can hold its button with.
bool IsDesktopInputName(const std::string& name);

// What the devices ask for this frame.
struct DesktopIntent {
    Vec2 move{0, 0};         // joystick value, y up, length <= 1
    Vec2 look{0, 0};         // drag delta, screen pixels (y down)
    std::vector<bool> held;  // one per binding
    bool back = false;       // Esc went down this frame
    bool operator==(const DesktopIntent&) const = default;
};

DesktopIntent MapDesktopInput(const InputState& state, float dt, const DesktopSettings& settings,
                              const std::vector<DesktopBinding>& bindings = {});

class DesktopControls : public Behaviour {
public:
    static constexpr int kLookPointer = -10;
    static constexpr int kFirstButtonPointer = -11;  // then one down per binding

    Ref<Joystick> joystick;
    Ref<GameObject> dragArea;
    std::vector<DesktopBinding> bindings;
    float lookSensitivity = 1;
    float padLookSpeed = 900;
    float lookEndDelay = 0.1f;  // seconds without motion that end a look drag
    Event<> onBack;

    static void Describe(TypeBuilder<DesktopControls>& t);

    // One frame of mapping; runs by itself after the UI's pointer input on eng::Input's
    // state, whose mouseCaptured it sets.
    void Apply(InputState& state, float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    void ReleaseAll();
    std::vector<bool> held_;
    bool looking_ = false;
    float idle_ = 0;
    bool swallowLeft_ = false;  // the click that captured the mouse presses no button
};

}  // namespace eng
