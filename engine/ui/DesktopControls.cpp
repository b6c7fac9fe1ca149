/*
 * Turns keyboard, mouse and gamepad state into touch-like actions on the on-screen controls.
 * MapDesktopInput only translates device state into a DesktopIntent; Apply, run from the event
 * system's afterInput, carries it out through the joystick, an injected look drag and one
 * synthetic pointer per binding. held_ and looking_ remember across frames what was started, so
 * that Apply, or ReleaseAll on disable, can send the matching end.
 */
#include "engine/ui/DesktopControls.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace eng {
namespace {

bool Held(const InputState& s, eng::Key k) { return s.keys[static_cast<size_t>(k)]; }
bool Pressed(const InputState& s, eng::Key k) {
    return s.keys[static_cast<size_t>(k)] && !s.keysPrev[static_cast<size_t>(k)];
}
float Axis(const InputState& s, GamepadAxis a) { return s.hasGamepad ? s.axes[static_cast<size_t>(a)] : 0.f; }

// Radial dead zone, rescaled so the output still reaches 1 at full tilt.
Vec2 Stick(float x, float y, float dead) {
    const Vec2 v(x, y);
    const float len = glm::length(v);
    if (len <= dead || len == 0) return {0, 0};
    // With a dead zone of 0.2, a stick at (0.6, 0) gives (0.6 - 0.2) / 0.8 = 0.5, so output grows
    // from 0 at the zone's edge. The min caps corners: (1, 1) has length 1.41 and comes out with
    // length 1.
    const float scaled = std::min(1.f, (len - dead) / (1.f - dead));
    return v / len * scaled;
}

// Names in enum order, so a name's index is its value.
const char* const kKeyNames[] = {
    "A",         "B",    "C",     "D",    "E",    "F",         "G",        "H",       "I",     "J",
    "K",         "L",    "M",     "N",    "O",    "P",         "Q",        "R",       "S",     "T",
    "U",         "V",    "W",     "X",    "Y",    "Z",         "Num0",     "Num1",    "Num2",  "Num3",
    "Num4",      "Num5", "Num6",  "Num7", "Num8", "Num9",      "Space",    "Escape",  "Enter", "Tab",
    "Backspace", "Left", "Right", "Up",   "Down", "LeftShift", "LeftCtrl", "LeftAlt", "F1",    "F2",
    "F3",        "F4",   "F5",    "F6",   "F7",   "F8",        "F9",       "F10",     "F11",   "F12"};
const char* const kMouseNames[] = {"Left", "Right", "Middle"};
const char* const kPadButtonNames[] = {"South", "East",  "West",         "North",
                                       "Back",  "Start", "LeftShoulder", "RightShoulder"};
const char* const kPadAxisNames[] = {"LeftX", "LeftY", "RightX", "RightY", "TriggerLeft", "TriggerRight"};
// These checks catch a missing or extra name, not two swapped ones: a new enum value needs its
// name at the same position.
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count));
static_assert(std::size(kMouseNames) == static_cast<size_t>(MouseButton::Count));
static_assert(std::size(kPadButtonNames) == static_cast<size_t>(GamepadButton::Count));
static_assert(std::size(kPadAxisNames) == static_cast<size_t>(GamepadAxis::Count));

enum class Device { None, Key, Mouse, PadButton, PadAxis };
struct DeviceInput {
    Device device = Device::None;
    size_t index = 0;
};

template <size_t N>
bool Find(const char* const (&names)[N], const std::string& name, size_t& index) {
    for (size_t i = 0; i < N; ++i) {
        if (name != names[i]) continue;
        index = i;
        return true;
    }
    return false;
}

DeviceInput ParseName(const std::string& name) {
    const auto dot = name.find('.');
    if (dot == std::string::npos) return {};
    const std::string device = name.substr(0, dot), which = name.substr(dot + 1);
    // The two Pad tables share no name, so at most one matches: "Pad.South" becomes PadButton 0,
    // "Pad.LeftY" PadAxis 1. Matching is case-sensitive, and an unknown device or name leaves
    // Device::None.
    DeviceInput in;
    if (device == "Key" && Find(kKeyNames, which, in.index)) in.device = Device::Key;
    if (device == "Mouse" && Find(kMouseNames, which, in.index)) in.device = Device::Mouse;
    if (device == "Pad" && Find(kPadButtonNames, which, in.index)) in.device = Device::PadButton;
    if (device == "Pad" && Find(kPadAxisNames, which, in.index)) in.device = Device::PadAxis;
    return in;
}

// Bindings are read by name every frame; the names are few and fixed by the data, so each is
// parsed once.
DeviceInput ParseInput(const std::string& name) {
    static std::unordered_map<std::string, DeviceInput> parsed;
    auto it = parsed.find(name);
    if (it == parsed.end()) it = parsed.emplace(name, ParseName(name)).first;
    return it->second;
}

bool Down(const InputState& s, const DeviceInput& in, const DesktopSettings& cfg) {
    switch (in.device) {
        case Device::Key:
            return s.keys[in.index];
        case Device::Mouse:
            return s.mouseCaptured && s.mouse[in.index];  // a free mouse clicks the UI
        case Device::PadButton:
            return s.hasGamepad && s.pad[in.index];
        case Device::PadAxis:
            // An axis counts in its positive direction only: at a threshold of 0.5, "Pad.LeftX" is
            // down at 0.6 but not at -0.6.
            return Axis(s, static_cast<GamepadAxis>(in.index)) > cfg.triggerThreshold;
        case Device::None:
            break;
    }
    return false;
}

}  // namespace

void DesktopBinding::Describe(TypeBuilder<DesktopBinding>& t) {
    t.Field("button", &DesktopBinding::button).Field("inputs", &DesktopBinding::inputs);
}

// Written by hand, with nothing tying it to MapDesktopInput, so a change to the keys read there
// must be repeated here. One axis name stands for a whole stick: Pad.LeftX covers LeftY too.
const DesktopFixedInputs& FixedDesktopInputs() {
    static const DesktopFixedInputs inputs{
        {"Key.W", "Key.A", "Key.S", "Key.D", "Key.Up", "Key.Left", "Key.Down", "Key.Right", "Pad.LeftX"},
        {"Pad.RightX"},
        {"Key.Escape"}};
    return inputs;
}

bool IsDesktopInputName(const std::string& name) { return ParseInput(name).device != Device::None; }

DesktopIntent MapDesktopInput(const InputState& s, float dt, const DesktopSettings& cfg,
                              const std::vector<DesktopBinding>& bindings) {
    DesktopIntent out;
    // Opposite keys cancel out. Keys and stick add up before the length is capped, so W with D
    // gives (1, 1), then about (0.71, 0.71).
    Vec2 move{0, 0};
    if (Held(s, Key::W) || Held(s, Key::Up)) move.y += 1;
    if (Held(s, Key::S) || Held(s, Key::Down)) move.y -= 1;
    if (Held(s, Key::D) || Held(s, Key::Right)) move.x += 1;
    if (Held(s, Key::A) || Held(s, Key::Left)) move.x -= 1;
    // Stick y is down-positive; the joystick's is up-positive.
    move += Stick(Axis(s, GamepadAxis::LeftX), -Axis(s, GamepadAxis::LeftY), cfg.stickDeadZone);
    const float len = glm::length(move);
    out.move = len > 1 ? move / len : move;

    // Mouse motion is already a distance for this frame, so it takes no dt; the stick sets a speed
    // and does. Fully right at 900 pixels per second, a dt of 1/60 adds 15 pixels.
    if (s.mouseCaptured) out.look += s.mouseDelta * cfg.lookSensitivity;
    out.look +=
        Stick(Axis(s, GamepadAxis::RightX), Axis(s, GamepadAxis::RightY), cfg.stickDeadZone) * cfg.padLookSpeed * dt;

    out.held.reserve(bindings.size());
    for (const DesktopBinding& b : bindings) {
        bool down = false;
        for (const std::string& name : b.inputs) down = down || Down(s, ParseInput(name), cfg);
        out.held.push_back(down);
    }
    out.back = Pressed(s, Key::Escape);
    return out;
}

void DesktopControls::Describe(TypeBuilder<DesktopControls>& t) {
    t.Field("joystick", &DesktopControls::joystick)
        .Field("dragArea", &DesktopControls::dragArea)
        .Field("bindings", &DesktopControls::bindings)
        .Field("lookSensitivity", &DesktopControls::lookSensitivity)
        .Field("padLookSpeed", &DesktopControls::padLookSpeed)
        .Field("lookEndDelay", &DesktopControls::lookEndDelay);
}

void DesktopControls::OnEnable() {
    for (const DesktopBinding& b : bindings)
        for (const std::string& name : b.inputs)
            if (!IsDesktopInputName(name))
                Log::Errorf("DesktopControls on '{}': unknown input '{}' (Key.*, Mouse.*, Pad.*) is ignored",
                            gameObject().name(), name);
    EventSystem::Get().afterInput.Add([this] { Apply(eng::Input::State(), Time::unscaledDeltaTime()); }, this);
}

void DesktopControls::OnDisable() {
    if (UiSystem* ui = UiSystem::TryGet()) ui->events().afterInput.RemoveOwner(this);
    ReleaseAll();
}

namespace {

Vec2 CenterOf(Button* b) {
    auto* rt = b ? b->GetComponent<RectTransform>() : nullptr;
    return rt ? rt->screenCenter() : Vec2(0, 0);
}

}  // namespace

void DesktopControls::ReleaseAll() {
    UiSystem* ui = UiSystem::TryGet();
    if (!ui) return;
    EventSystem& es = ui->events();
    // held_ keeps its size from the last Apply and can outlast removed bindings, hence the bounds
    // check. Each flag is cleared before its event, so a handler leading back here does not
    // release that pointer twice.
    for (size_t i = 0; i < held_.size(); ++i) {
        if (!held_[i]) continue;
        held_[i] = false;
        es.PointerUp(kFirstButtonPointer - static_cast<int>(i),
                     CenterOf(i < bindings.size() ? bindings[i].button.Get() : nullptr));
    }
    if (looking_) es.EndInjectedDrag(kLookPointer);
    looking_ = false;
    if (joystick) joystick->ClearExternalInput();
}

void DesktopControls::Apply(InputState& state, float dt) {
    EventSystem& es = EventSystem::Get();
    // Only the two look speeds come from the component; dead zone and trigger threshold keep their
    // DesktopSettings defaults.
    DesktopSettings cfg;
    cfg.lookSensitivity = lookSensitivity;
    cfg.padLookSpeed = padLookSpeed;

    const auto left = static_cast<size_t>(MouseButton::Left);
    if (swallowLeft_ && !state.mouse[left]) swallowLeft_ = false;
    DesktopIntent in;
    // The press that captured the mouse is often still down on the following frames, when
    // Mouse.Left bindings begin to count. Until it comes up, the mapping reads a copy without it,
    // leaving the shared state untouched.
    if (swallowLeft_) {
        InputState seen = state;
        seen.mouse[left] = false;
        in = MapDesktopInput(seen, dt, cfg, bindings);
    } else {
        in = MapDesktopInput(state, dt, cfg, bindings);
    }

    // A panel in front of the game (anything holding the mouse free) takes the keys and the
    // pad: they reach no game button, and what was held lets go without a click.
    const bool covered = !state.cursorHolders.empty();
    if (covered) {
        in.move = {0, 0};
        in.look = {0, 0};
        in.held.assign(in.held.size(), false);
    }

    // Escape works even when covered. A panel opened by an onBack listener covers the game only
    // from the next Apply, since covered is already set.
    if (in.back) {
        state.mouseCaptured = false;
        state.recaptureAfterHolds = false;  // let go on purpose: not taken back after a hold
        onBack.Invoke();
    } else if (!state.mouseCaptured && state.cursorHolders.empty() && state.mouse[left] && !state.mousePrev[left]) {
        // A click on the game view (nothing, or the look area) takes the mouse back.
        GameObject* hit = es.Raycast(state.mousePosition);
        GameObject* area = dragArea.Get();
        if (!hit || (area && hit->transform().IsChildOf(&area->transform()))) {
            // In the normal frame order the UI has already received this press as the mouse
            // pointer; the next ProcessInput finds the mouse captured and cancels that pointer, so
            // no click follows.
            state.mouseCaptured = true;
            swallowLeft_ = true;
        }
    }

    if (joystick) {
        if (in.move != Vec2(0, 0))
            joystick->SetExternalInput(in.move);
        else
            joystick->ClearExternalInput();
    }

    // The drag stays open through short pauses, so a mouse resting for one frame does not end it
    // and begin another. With a delay of 0.1 s at 60 frames per second it ends after about six
    // still frames.
    if (GameObject* area = dragArea.Get(); area && in.look != Vec2(0, 0)) {
        es.InjectDrag(kLookPointer, *area, in.look);
        looking_ = true;
        idle_ = 0;
    } else if (looking_) {
        idle_ += dt;
        if (idle_ >= lookEndDelay || !dragArea) {
            es.EndInjectedDrag(kLookPointer);
            looking_ = false;
        }
    }

    // A binding removed while held lets its pointer go.
    for (size_t i = bindings.size(); i < held_.size(); ++i)
        if (held_[i]) es.PointerUp(kFirstButtonPointer - static_cast<int>(i), Vec2(0, 0));
    // Must follow the loop above, because shrinking drops the flags it reads. Added bindings start
    // as not held.
    held_.resize(bindings.size(), false);
    for (size_t i = 0; i < bindings.size(); ++i) {
        Button* b = bindings[i].button.Get();
        const int pointer = kFirstButtonPointer - static_cast<int>(i);
        // Compares the input with held_ rather than with the previous frame, so a key already down
        // presses a button that becomes enabled later. Pointer ids run downwards: binding 0 uses
        // -11, binding 1 uses -12.
        if (in.held[i] && !held_[i] && b && b->isActiveAndEnabled()) {
            held_[i] = true;
            es.PointerDown(pointer, CenterOf(b));
        } else if (!in.held[i] && held_[i]) {
            held_[i] = false;
            // Letting go at the button's own centre counts as a click unless something else now
            // lies on top there; cancelling ends the press without one.
            if (covered)
                es.PointerCancel(pointer);
            else
                es.PointerUp(pointer, CenterOf(b));
        }
    }
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::DesktopControls)
