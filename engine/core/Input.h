#pragma once
// The raw input of this frame: keys, mouse, touches and gamepad. The platform layer fills it
// before the frame (SDL in the window; tests and the walkthrough bot by hand in headless runs).
// Game code does not read it directly: the UI's on-screen controls do, on the desktop.
#include <array>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

enum class Key {
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Space,
    Escape,
    Enter,
    Tab,
    Backspace,
    Left,
    Right,
    Up,
    Down,
    LeftShift,
    LeftCtrl,
    LeftAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

enum class MouseButton { Left, Right, Middle, Count };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    long fingerId = 0;
    Vec2 position{};  // pixels, origin top-left
    Vec2 delta{};
    TouchPhase phase = TouchPhase::Began;
};

enum class GamepadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };
enum class GamepadButton { South, East, West, North, Back, Start, LeftShoulder, RightShoulder, Count };

struct InputState {
    std::array<bool, static_cast<size_t>(Key::Count)> keys{};
    std::array<bool, static_cast<size_t>(Key::Count)> keysPrev{};
    // Went down and up before a frame saw them: read as down this frame, let go at its end.
    std::array<bool, static_cast<size_t>(Key::Count)> keysUpLatched{};
    std::array<bool, static_cast<size_t>(MouseButton::Count)> mouse{};
    std::array<bool, static_cast<size_t>(MouseButton::Count)> mousePrev{};
    std::array<bool, static_cast<size_t>(MouseButton::Count)> mouseUpLatched{};
    Vec2 mousePosition{};  // pixels, origin top-left
    Vec2 mouseDelta{};     // this frame's relative motion (also when the mouse is captured)
    float wheel = 0;
    bool mouseCaptured = false;
    std::vector<const void*> cursorHolders;  // see Input::HoldCursorFree
    bool recaptureAfterHolds = false;
    std::vector<Touch> touches;
    bool touchSeen = false;  // a finger has touched the screen since the process started
    std::array<float, static_cast<size_t>(GamepadAxis::Count)> axes{};
    std::array<bool, static_cast<size_t>(GamepadButton::Count)> pad{};
    std::array<bool, static_cast<size_t>(GamepadButton::Count)> padPrev{};
    bool hasGamepad = false;
};

class Input {
public:
    static bool GetKey(Key k);
    static bool GetKeyDown(Key k);
    static bool GetKeyUp(Key k);
    static bool GetMouseButton(MouseButton b);
    static bool GetMouseButtonDown(MouseButton b);
    static bool GetMouseButtonUp(MouseButton b);
    static Vec2 mousePosition();
    static Vec2 mouseDelta();
    static const std::vector<Touch>& touches();
    static float GetAxis(GamepadAxis a);
    static bool GetPadButton(GamepadButton b);
    static bool GetPadButtonDown(GamepadButton b);

    // Something on screen needs the pointer (a full-screen ad, a panel): while any holder
    // holds, the mouse is released and a click on the game view does not capture it; when
    // the last lets go, a mouse that was captured as the first took hold is captured again.
    // Holding twice is one hold; letting go of no hold does nothing.
    static void HoldCursorFree(const void* holder, bool hold);
    // Lets go of a hold and leaves the mouse free whatever it was before (a screen that hands
    // over to the next scene, whose own controls capture it on a click).
    static void LeaveCursorFree(const void* holder);
    static bool cursorHeldFree();
    // Takes the mouse as a click on the game view does, unless something holds it free (a
    // panel closing on the player's word hands the view back at once).
    static void CaptureCursor();

    // For the platform layer and tests: the state being built for the next frame.
    static InputState& State();
    // Called once at the start of each frame, after the platform has written its events:
    // nothing to do for keys; the previous-frame copies are taken by EndFrame.
    static void EndFrame();  // keeps this frame as "previous", clears per-frame deltas
    // A press and release that both arrive before the next frame still reads as pressed for
    // that one frame (a quick tap, or a window that delivers both events together).
    static void SetKey(Key k, bool down);
    static void SetMouseButton(MouseButton b, bool down);
};

}  // namespace eng
