/*
 * Translates SDL events into the shared Input state. BeginFrame runs before a frame's events, ends
 * touches held over from the last frame and applies mouse capture; Handle then takes each event,
 * converts codes through the mapping functions and positions to drawable pixels, and writes the
 * state. Controllers are opened and closed here on SDL's added and removed events, kept in pads_,
 * and lent to Haptics as a raw pointer. All pads write to one set of axes and buttons.
 */
#include "engine/platform/InputDevices.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"

namespace eng {

// Letters, 1..9 and F1..F12 map by offset, which relies on Key listing them in the same unbroken
// order as SDL: C is 2 after A in both. Scancodes name physical positions, so a binding stays put
// under another keyboard layout. On false, out is left untouched.
bool KeyFromScancode(int sc, Key& out) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
        out = static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
        return true;
    }
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) {  // SDL orders the digit row 1..9, 0
        out = static_cast<Key>(static_cast<int>(Key::Num1) + (sc - SDL_SCANCODE_1));
        return true;
    }
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) {
        out = static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
        return true;
    }
    switch (sc) {
        case SDL_SCANCODE_0:
            out = Key::Num0;
            return true;
        case SDL_SCANCODE_SPACE:
            out = Key::Space;
            return true;
        case SDL_SCANCODE_ESCAPE:
            out = Key::Escape;
            return true;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            out = Key::Enter;
            return true;
        case SDL_SCANCODE_TAB:
            out = Key::Tab;
            return true;
        case SDL_SCANCODE_BACKSPACE:
            out = Key::Backspace;
            return true;
        case SDL_SCANCODE_LEFT:
            out = Key::Left;
            return true;
        case SDL_SCANCODE_RIGHT:
            out = Key::Right;
            return true;
        case SDL_SCANCODE_UP:
            out = Key::Up;
            return true;
        case SDL_SCANCODE_DOWN:
            out = Key::Down;
            return true;
        case SDL_SCANCODE_LSHIFT:
            out = Key::LeftShift;
            return true;
        case SDL_SCANCODE_LCTRL:
            out = Key::LeftCtrl;
            return true;
        case SDL_SCANCODE_LALT:
            out = Key::LeftAlt;
            return true;
        default:
            return false;
    }
}

// Face buttons are mapped by their place on the pad; in SDL's layout A is the bottom one. Buttons
// without a case, such as the d-pad, return false and Handle ignores them.
bool PadButtonFromSdl(int b, GamepadButton& out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            out = GamepadButton::South;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            out = GamepadButton::East;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            out = GamepadButton::West;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            out = GamepadButton::North;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            out = GamepadButton::Back;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            out = GamepadButton::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            out = GamepadButton::LeftShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            out = GamepadButton::RightShoulder;
            return true;
        default:
            return false;
    }
}

bool PadAxisFromSdl(int a, GamepadAxis& out) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            out = GamepadAxis::LeftX;
            return true;
        case SDL_CONTROLLER_AXIS_LEFTY:
            out = GamepadAxis::LeftY;
            return true;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            out = GamepadAxis::RightX;
            return true;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            out = GamepadAxis::RightY;
            return true;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            out = GamepadAxis::TriggerLeft;
            return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            out = GamepadAxis::TriggerRight;
            return true;
        default:
            return false;
    }
}

// Triggers skip the dead zone and the sign flip. For a stick, raw 16384 on X becomes about 0.5,
// then (0.5 - 0.08) / 0.92, about 0.457; the same raw value on Y gives -0.457. The clamp matters
// at the low end, where -32768 / 32767 falls just below -1.
float NormalizeAxis(GamepadAxis axis, int16_t raw) {
    if (axis == GamepadAxis::TriggerLeft || axis == GamepadAxis::TriggerRight)
        return std::clamp(static_cast<float>(raw) / 32767.f, 0.f, 1.f);
    float v = std::clamp(static_cast<float>(raw) / 32767.f, -1.f, 1.f);
    if (axis == GamepadAxis::LeftY || axis == GamepadAxis::RightY) v = -v;  // SDL's +Y is down
    // Worn sticks rest slightly off centre; the dead zone keeps that from walking the player.
    const float mag = std::abs(v);
    if (mag <= InputDevices::kStickDeadZone) return 0;
    // Rescaling makes the output start from 0 at the edge of the dead zone and still reach 1 at
    // full tilt; without it the value would jump from 0 to 0.08.
    return std::copysign((mag - InputDevices::kStickDeadZone) / (1 - InputDevices::kStickDeadZone), v);
}

namespace {
// Enumerators serve directly as indexes into s.axes and s.pad, so those must have room for every
// enumerator.
size_t I(GamepadAxis a) { return static_cast<size_t>(a); }
size_t I(GamepadButton b) { return static_cast<size_t>(b); }
}  // namespace

InputDevices::~InputDevices() { CloseAll(); }

// Can be called more than once: pads_ is empty after the first call, and the destructor calls it
// again. Clearing axes and buttons keeps a stick or button held at the time from staying on.
void InputDevices::CloseAll() {
    for (Pad& p : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(p.controller));
    pads_.clear();
    Haptics::SetGamepad(nullptr);
    InputState& s = Input::State();
    s.hasGamepad = false;
    s.axes = {};
    s.pad = {};
}

// Must come before the frame's Handle calls: the ids waiting here are taps still marked Began when
// the finger lifted, and they now turn to Ended.
void InputDevices::BeginFrame(SDL_Window* window) {
    InputState& s = Input::State();
    for (long id : endNextFrame_)
        for (Touch& t : s.touches)
            if (t.fingerId == id) t.phase = TouchPhase::Ended;
    endNextFrame_.clear();
    // Without a window captured_ stays as it was, so the request is tried again in a later frame.
    if (s.mouseCaptured != captured_ && window) {
        if (SDL_SetRelativeMouseMode(s.mouseCaptured ? SDL_TRUE : SDL_FALSE) != 0)
            Log::Warningf("Mouse capture is not available: {}", SDL_GetError());
        // Set even when SDL refuses, so a failure is logged once for each change and not in each
        // frame.
        captured_ = s.mouseCaptured;
    }
}

void InputDevices::Handle(const SDL_Event& ev, Vec2 drawable, float scale) {
    InputState& s = Input::State();
    switch (ev.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key k;
            if (KeyFromScancode(ev.key.keysym.scancode, k)) Input::SetKey(k, ev.type == SDL_KEYDOWN);
            break;
        }
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as fingers
            // SDL reports window coordinates; at scale 2 the point (100, 50) becomes (200, 100).
            // The delta is added up, since several motions can arrive in one frame.
            s.mousePosition = Vec2(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)) * scale;
            s.mouseDelta += Vec2(static_cast<float>(ev.motion.xrel), static_cast<float>(ev.motion.yrel)) * scale;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (ev.button.which == SDL_TOUCH_MOUSEID) break;
            const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
            s.mousePosition = Vec2(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)) * scale;
            if (ev.button.button == SDL_BUTTON_LEFT)
                Input::SetMouseButton(MouseButton::Left, down);
            else if (ev.button.button == SDL_BUTTON_RIGHT)
                Input::SetMouseButton(MouseButton::Right, down);
            else if (ev.button.button == SDL_BUTTON_MIDDLE)
                Input::SetMouseButton(MouseButton::Middle, down);
            break;
        }
        case SDL_MOUSEWHEEL:
            if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
            // A flipped wheel reports reversed values; the factor turns them back.
            s.wheel += static_cast<float>(ev.wheel.y) * (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const long id = static_cast<long>(ev.tfinger.fingerId);
            // Finger positions are fractions of the window: x 0.25 on a drawable 800 wide is 200.
            const Vec2 pos(ev.tfinger.x * drawable.x, ev.tfinger.y * drawable.y);
            auto it =
                std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == id; });
            if (ev.type == SDL_FINGERDOWN) {
                s.touchSeen = true;
                if (it == s.touches.end()) {
                    s.touches.push_back(Touch{id, pos, {}, TouchPhase::Began});
                } else {
                    // The id is still listed, so its entry starts over; a second one would make
                    // the lookup by id ambiguous.
                    it->position = pos;
                    it->phase = TouchPhase::Began;
                }
            } else if (it != s.touches.end()) {
                // The delta must be taken before position is overwritten. Moves from 100 to 104 to
                // 110 add 4 and 6, 10 in all.
                it->delta += pos - it->position;
                it->position = pos;
                if (ev.type == SDL_FINGERUP) {
                    // A tap shorter than a frame still shows its Began first.
                    if (it->phase == TouchPhase::Began)
                        endNextFrame_.push_back(id);
                    else
                        it->phase = TouchPhase::Ended;
                } else if (it->phase != TouchPhase::Began) {
                    // A touch that is still Began keeps that phase, so a move in the same frame
                    // does not hide its start.
                    it->phase = TouchPhase::Moved;
                }
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            // In this event "which" is a device index, good for opening; in the removed, axis and
            // button events it is the instance id. That is why pads_ stores the instance.
            SDL_GameController* c = SDL_GameControllerOpen(ev.cdevice.which);
            if (!c) {
                Log::Warningf("Game controller {} cannot be opened: {}", ev.cdevice.which, SDL_GetError());
                break;
            }
            const int32_t instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            const bool known =
                std::any_of(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.instance == instance; });
            if (known) {
                SDL_GameControllerClose(c);  // SDL counts opens; keep one
                break;
            }
            // pads_ now owns this open; it is closed on removal or in CloseAll.
            pads_.push_back({c, instance});
            s.hasGamepad = true;
            Haptics::SetGamepad(c);
            Log::Infof("Game controller connected: {}",
                       SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "unnamed");
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it =
                std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.instance == ev.cdevice.which; });
            if (it == pads_.end()) break;
            SDL_GameControllerClose(static_cast<SDL_GameController*>(it->controller));
            pads_.erase(it);
            // Pulses move to the pad added last among those left, or to none.
            Haptics::SetGamepad(pads_.empty() ? nullptr : pads_.back().controller);
            if (pads_.empty()) {
                s.hasGamepad = false;
                s.axes = {};
                s.pad = {};
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            GamepadAxis a;
            if (PadAxisFromSdl(ev.caxis.axis, a)) s.axes[I(a)] = NormalizeAxis(a, ev.caxis.value);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            GamepadButton b;
            if (PadButtonFromSdl(ev.cbutton.button, b)) s.pad[I(b)] = ev.type == SDL_CONTROLLERBUTTONDOWN;
            // Pulses go to the controller last touched.
            for (const Pad& p : pads_)
                if (p.instance == ev.cbutton.which) Haptics::SetGamepad(p.controller);
            break;
        }
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys released while another window had focus never arrive.
                s.keys = {};
                s.mouse = {};
            }
            break;
        default:
            break;
    }
}

}  // namespace eng
