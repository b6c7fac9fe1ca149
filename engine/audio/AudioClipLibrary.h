#pragma once
// Clips by name, so scene files can name a clip ("clipName") instead of holding one. A
// loader, when set, is asked for names the library does not hold yet (the game renders its
// synthesised sounds on first use this way); what it returns is kept.
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioClip.h"

namespace eng {

class AudioClipLibrary {
public:
    using Loader = std::function<AudioClipPtr(const std::string& name)>;

    // Adds under the clip's own name, replacing a clip of that name.
    void Add(AudioClipPtr clip);
    void Add(const std::string& name, AudioClipPtr clip);
    void Remove(const std::string& name);
    void Clear() { clips_.clear(); }
    // The clip, or null (no line: callers decide whether a missing clip is an error).
    AudioClipPtr Find(const std::string& name);
    bool Contains(const std::string& name) const { return clips_.count(name) != 0; }
    size_t size() const { return clips_.size(); }
    void SetLoader(Loader loader) { loader_ = std::move(loader); }

private:
    std::unordered_map<std::string, AudioClipPtr> clips_;
    Loader loader_;
};

}  // namespace eng
