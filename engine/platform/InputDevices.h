#pragma once
// SDL input events into eng::Input::State(): keyboard, mouse (and its capture), wheel,
// touches and game controllers. The window loop feeds it every event before the frame.
//
// Gamepad axes are -1..1 with a small dead zone, sticks' +Y pointing up (forward); triggers
// are 0..1. Touch positions are window pixels, origin top-left, like the mouse.
#include <cstdint>
#include <vector>

#include "engine/core/Input.h"

union SDL_Event;
struct SDL_Window;

namespace eng {

class InputDevices {
public:
    InputDevices() = default;
    ~InputDevices();
    InputDevices(const InputDevices&) = delete;
    InputDevices& operator=(const InputDevices&) = delete;

    // Before the events of a frame: finishes touches that ended within the last frame and
    // applies a change of InputState::mouseCaptured to the window.
    void BeginFrame(SDL_Window* window);
    // pixelScale: drawable pixels per window coordinate (above 1 on high-density screens).
    void Handle(const SDL_Event& event, Vec2 drawableSize, float pixelScale);
    void CloseAll();  // releases every controller

    static constexpr float kStickDeadZone = 0.08f;

private:
    struct Pad {
        void* controller;  // SDL_GameController
        int32_t instance;
    };
    std::vector<Pad> pads_;
    std::vector<long> endNextFrame_;  // fingers that went down and up within one frame
    bool captured_ = false;
};

// The tables behind it (false for a code we do not map).
bool KeyFromScancode(int sdlScancode, Key& out);
bool PadButtonFromSdl(int sdlButton, GamepadButton& out);
bool PadAxisFromSdl(int sdlAxis, GamepadAxis& out);
// A raw SDL axis value to our range: sticks -1..1 (Y turned so up is +), triggers 0..1.
float NormalizeAxis(GamepadAxis axis, int16_t raw);

}  // namespace eng
