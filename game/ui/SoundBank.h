#pragma once
// The game's clips, synthesised from the descriptions in assets/sounds/<name>.json. Each is
// made once per run, when it is first asked for, and then shared: clips never change, so
// every engine and the mixer thread can hold the same one. A clip is deferred: its length is
// known from the description, its samples are made when something first mixes them. Rendered
// samples are kept in the data folder's cache (eng::FileCache) keyed by the description's text
// and the synthesiser's version, so a later start reads them back instead of rendering them;
// beside them the clip's length and rate, so a later start does not parse the description.
#include <cstdint>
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
    // The clip made afresh, bypassing the run's shared copies; its samples, when first needed,
    // are read from the cache when it holds this description's, else rendered and cached.
    static eng::AudioClipPtr Make(const std::string& name);
    // The cache key of a description's text: the text and the synthesiser's version.
    static uint64_t CacheKey(const std::string& descriptionText);
    // Makes the bank the library's source for names the library does not hold.
    static void Install(eng::AudioClipLibrary& library);
};
