/*
 * Answers key, mouse, touch and gamepad queries from one shared InputState, which State() hands
 * out for direct writing while SetKey and SetMouseButton go through a latch. Pressed and released
 * edges come from comparing the current arrays with the previous-frame copies, so EndFrame must
 * run once per frame, after the queries, or the same edge would be reported again. Cursor holds
 * live in the same state: CaptureCursor takes the mouse only while the holder list is empty.
 */
#include "engine/core/Input.h"

#include <algorithm>

namespace eng {
namespace {
InputState& S() {
    static InputState s;
    return s;
}
size_t I(Key k) { return static_cast<size_t>(k); }
size_t I(MouseButton b) { return static_cast<size_t>(b); }
size_t I(GamepadButton b) { return static_cast<size_t>(b); }

template <typename State>
void SetLatched(State& now, const State& prev, State& upLatched, size_t i, bool down) {
    // Latches only a release whose press no frame has seen yet: with now true and prev false, now
    // stays true until ReleaseLatched. Another press in the same frame clears the latch, so the
    // key stays held.
    upLatched[i] = !down && now[i] && !prev[i];
    if (!upLatched[i]) now[i] = down;
}
template <typename State>
void ReleaseLatched(State& now, State& upLatched) {
    for (size_t i = 0; i < now.size(); ++i)
        if (upLatched[i]) now[i] = false;
    upLatched = {};
}
}  // namespace

bool Input::GetKey(Key k) { return S().keys[I(k)]; }
bool Input::GetKeyDown(Key k) { return S().keys[I(k)] && !S().keysPrev[I(k)]; }
bool Input::GetKeyUp(Key k) { return !S().keys[I(k)] && S().keysPrev[I(k)]; }
bool Input::GetMouseButton(MouseButton b) { return S().mouse[I(b)]; }
bool Input::GetMouseButtonDown(MouseButton b) { return S().mouse[I(b)] && !S().mousePrev[I(b)]; }
bool Input::GetMouseButtonUp(MouseButton b) { return !S().mouse[I(b)] && S().mousePrev[I(b)]; }
Vec2 Input::mousePosition() { return S().mousePosition; }
Vec2 Input::mouseDelta() { return S().mouseDelta; }
const std::vector<Touch>& Input::touches() { return S().touches; }
float Input::GetAxis(GamepadAxis a) { return S().axes[static_cast<size_t>(a)]; }
bool Input::GetPadButton(GamepadButton b) { return S().pad[I(b)]; }
bool Input::GetPadButtonDown(GamepadButton b) { return S().pad[I(b)] && !S().padPrev[I(b)]; }
InputState& Input::State() { return S(); }
void Input::SetKey(Key k, bool down) { SetLatched(S().keys, S().keysPrev, S().keysUpLatched, I(k), down); }
void Input::SetMouseButton(MouseButton b, bool down) {
    SetLatched(S().mouse, S().mousePrev, S().mouseUpLatched, I(b), down);
}

void Input::HoldCursorFree(const void* holder, bool hold) {
    auto& s = S();
    auto& holders = s.cursorHolders;
    const auto it = std::find(holders.begin(), holders.end(), holder);
    if (hold && it == holders.end()) {
        // Recorded for the first holder only, as later ones would find mouseCaptured already
        // false.
        if (holders.empty()) s.recaptureAfterHolds = s.mouseCaptured;
        holders.push_back(holder);
        s.mouseCaptured = false;
    } else if (!hold && it != holders.end()) {
        holders.erase(it);
        if (holders.empty() && s.recaptureAfterHolds) s.mouseCaptured = true;
        if (holders.empty()) s.recaptureAfterHolds = false;
    }
}

void Input::LeaveCursorFree(const void* holder) {
    auto& holders = S().cursorHolders;
    if (std::find(holders.begin(), holders.end(), holder) == holders.end()) return;
    // Cleared before letting go, so HoldCursorFree does not recapture; if others still hold, the
    // last of them leaves the mouse free too.
    S().recaptureAfterHolds = false;
    HoldCursorFree(holder, false);
}

bool Input::cursorHeldFree() { return !S().cursorHolders.empty(); }

void Input::CaptureCursor() {
    if (S().cursorHolders.empty()) S().mouseCaptured = true;
}

void Input::EndFrame() {
    auto& s = S();
    // Copied before the latched releases: a quick tap then leaves prev true and now false, so the
    // next frame reads it as released.
    s.keysPrev = s.keys;
    s.mousePrev = s.mouse;
    ReleaseLatched(s.keys, s.keysUpLatched);
    ReleaseLatched(s.mouse, s.mouseUpLatched);
    s.padPrev = s.pad;
    s.mouseDelta = {};
    s.wheel = 0;
    // Ended touches are gone next frame; the rest are stationary until moved.
    std::erase_if(s.touches,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.delta = {};
    }
}

}  // namespace eng
