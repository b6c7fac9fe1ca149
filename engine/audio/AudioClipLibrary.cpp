/*
 * Stores shared clips in a map by name and, on a miss, asks the optional loader and keeps what it
 * returns.
 */
#include "engine/audio/AudioClipLibrary.h"

namespace eng {

void AudioClipLibrary::Add(AudioClipPtr clip) {
    if (!clip) return;
    const std::string name = clip->name();
    clips_[name] = std::move(clip);
}

void AudioClipLibrary::Add(const std::string& name, AudioClipPtr clip) {
    if (clip) clips_[name] = std::move(clip);
}

void AudioClipLibrary::Remove(const std::string& name) { clips_.erase(name); }

AudioClipPtr AudioClipLibrary::Find(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    if (!loader_ || name.empty()) return nullptr;
    AudioClipPtr clip = loader_(name);
    // A null result is not stored, so the next Find for that name asks the loader again.
    if (clip) clips_[name] = clip;
    return clip;
}

}  // namespace eng
