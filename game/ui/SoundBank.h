#pragma once
// The game's clips, synthesised from the descriptions in assets/sounds/<name>.json. Each is
// rendered once per run, when it is first asked for, and then shared: clips never change, so
// every engine and the mixer thread can hold the same one. All of them together take about
// 0.1 s to render, so the boot scene simply asks for them while it loads.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLibrary.h"

class SoundBank {
public:
    // Every sound the game ships: the background tracks, then the effects, in AudioKey order.
    static const std::vector<std::string>& Names();
    // The clip of that name; null when the bank has no such sound, and with an error line when
    // its description is malformed. Game thread only.
    static eng::AudioClipPtr Clip(const std::string& name);
    // Makes the bank the library's source for names the library does not hold.
    static void Install(eng::AudioClipLibrary& library);
};
