#pragma once
// Short rumble pulses of three strengths on the game controller in use. Where there is none
// (a desktop without a pad, headless runs) nothing moves and a debug line tells what would
// have pulsed.
namespace eng {

enum class HapticStrength { Light = 0, Medium = 1, Heavy = 2 };

struct HapticPulse {
    float lowMotor;   // 0..1
    float highMotor;  // 0..1
    int milliseconds;
};

class Haptics {
public:
    static void Pulse(HapticStrength strength);
    static HapticPulse PulseOf(HapticStrength strength);
    static const char* Name(HapticStrength strength);  // "light", "medium", "heavy"
    // For the platform's input layer: the SDL_GameController pulses go to (null: none).
    static void SetGamepad(void* sdlGameController);
    static bool HasDevice();
};

}  // namespace eng
