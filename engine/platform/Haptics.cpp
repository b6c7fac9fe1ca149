/*
 * Turns a strength into motor levels and a length and plays it on one game controller. Pulse tries
 * the pad's own rumble first, then a force-feedback device opened from the same pad on demand, and
 * with neither logs what would have played. The pad pointer is borrowed through SetGamepad; the
 * haptic handle is opened and closed here.
 */
#include "engine/platform/Haptics.h"

#include <SDL.h>

#include <cstdint>

#include "engine/core/Log.h"

namespace eng {

namespace {
SDL_GameController* g_pad = nullptr;
SDL_Haptic* g_haptic = nullptr;  // for pads whose driver has no rumble call but a force-feedback device

void CloseHaptic() {
    if (g_haptic) SDL_HapticClose(g_haptic);
    g_haptic = nullptr;
}

// SDL takes 16-bit motor levels: 0.5 gives 32767.5, cut to 32767. Values outside 0..1 are clamped
// first, as the cast could not hold them.
uint16_t Motor(float v) { return static_cast<uint16_t>(v <= 0 ? 0 : v >= 1 ? 0xFFFF : v * 65535.f); }
}  // namespace

HapticPulse Haptics::PulseOf(HapticStrength s) {
    switch (s) {
        case HapticStrength::Medium:
            return {0.5f, 0.6f, 70};
        case HapticStrength::Heavy:
            return {1.f, 1.f, 120};
        case HapticStrength::Light:
            break;
    }
    return {0.2f, 0.35f, 40};
}

const char* Haptics::Name(HapticStrength s) {
    switch (s) {
        case HapticStrength::Medium:
            return "medium";
        case HapticStrength::Heavy:
            return "heavy";
        case HapticStrength::Light:
            break;
    }
    return "light";
}

void Haptics::SetGamepad(void* controller) {
    if (controller == g_pad) return;
    // The handle came from the old pad, so it goes too; the next pulse that needs one opens its
    // own.
    CloseHaptic();
    g_pad = static_cast<SDL_GameController*>(controller);
}

bool Haptics::HasDevice() { return g_pad != nullptr; }

void Haptics::Pulse(HapticStrength strength) {
    const HapticPulse p = PulseOf(strength);
    if (g_pad) {
        if (SDL_GameControllerRumble(g_pad, Motor(p.lowMotor), Motor(p.highMotor),
                                     static_cast<Uint32>(p.milliseconds)) == 0)
            return;
        if (!g_haptic) {
            SDL_Joystick* j = SDL_GameControllerGetJoystick(g_pad);
            if (j && SDL_JoystickIsHaptic(j) == SDL_TRUE) {
                g_haptic = SDL_HapticOpenFromJoystick(j);
                if (g_haptic && SDL_HapticRumbleInit(g_haptic) != 0) CloseHaptic();
            }
        }
        // This call takes a single strength, so only the high motor's level is used.
        if (g_haptic && SDL_HapticRumblePlay(g_haptic, p.highMotor, static_cast<Uint32>(p.milliseconds)) == 0) return;
    }
    Log::Debugf("Haptics: no rumble device; a {} pulse ({} ms) would play", Name(strength), p.milliseconds);
}

}  // namespace eng
