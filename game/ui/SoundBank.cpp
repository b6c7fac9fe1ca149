#include "game/ui/SoundBank.h"

#include <filesystem>
#include <system_error>
#include <unordered_map>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"
#include "engine/core/Startup.h"
#include "engine/data/FileCache.h"
#include "engine/data/Resources.h"
#include "game/ui/AudioKey.h"

namespace {

// What a clip's length needs, kept beside its samples as `sounds/<name>.shape`.
struct Shape {
    int64_t frames = -1;
    int32_t rate = 0;
    int32_t unused = 0;
};

std::unordered_map<std::string, eng::AudioClipPtr>& Rendered() {
    static std::unordered_map<std::string, eng::AudioClipPtr> clips;
    return clips;
}

}  // namespace

const std::vector<std::string>& SoundBank::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (int i = 0; i < AudioKeys::kBackgroundCount; ++i)
            n.push_back(AudioKeys::BackgroundName(static_cast<AudioKey>(i)));
        for (int i = 0; i < AudioKeys::kEffectCount; ++i) n.push_back(AudioKeys::EffectName(static_cast<AudioKey>(i)));
        return n;
    }();
    return names;
}

eng::AudioClipPtr SoundBank::Clip(const std::string& name) {
    auto& rendered = Rendered();
    if (auto it = rendered.find(name); it != rendered.end()) return it->second;
    eng::AudioClipPtr clip = Make(name);
    if (clip) rendered.emplace(name, clip);
    return clip;
}

eng::AudioClipPtr SoundBank::Make(const std::string& name) {
    const std::string path = eng::Resources::AssetRoot() + "/sounds/" + name + ".json";
    // Not one of ours: no line, the library's caller decides whether a missing clip matters.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    const auto text = eng::Resources::ReadFile(path);
    if (!text) return nullptr;  // ReadFile has said why
    // Its length and rate come from the cache when this text was seen before: parsing every
    // description would be most of a start's work.
    const uint64_t key = CacheKey(*text);
    const std::string shapeEntry = "sounds/" + name + ".shape";
    Shape shape;
    if (!eng::FileCache::LoadInto(shapeEntry, key, &shape, sizeof shape) || shape.frames < 0 || shape.rate < 1) {
        eng::SoundDesc desc;
        try {
            desc = eng::Synth::Parse(*text);
        } catch (const eng::JsonError& e) {
            eng::Log::Errorf("Sound '{}' ({}): {}", name, path, e.what());
            return nullptr;
        }
        desc.name = name;
        shape = {eng::Synth::Frames(desc), eng::Synth::SampleRate(desc), 0};
        eng::FileCache::Store(shapeEntry, key, std::string_view(reinterpret_cast<const char*>(&shape), sizeof shape));
    }
    // The samples wait until something mixes them: from the cache, straight into the clip's
    // buffer, else rendered and cached.
    return eng::AudioClip::CreateDeferred(
        name, shape.frames, 1, shape.rate,
        [name, text = *text, entry = "sounds/" + name + ".clip", key, frames = shape.frames] {
            std::vector<float> samples(static_cast<size_t>(frames));
            if (eng::FileCache::LoadInto(entry, key, samples.data(), samples.size() * sizeof(float))) return samples;
            eng::SoundDesc desc = eng::Synth::Parse(text);
            desc.name = name;  // the clip answers to the name it was asked for
            samples = eng::Synth::RenderSamples(desc);
            eng::FileCache::Store(
                entry, key,
                std::string_view(reinterpret_cast<const char*>(samples.data()), samples.size() * sizeof(float)));
            return samples;
        });
}

uint64_t SoundBank::CacheKey(const std::string& descriptionText) {
    // The entry is the bare samples; "f32" tells it from the earlier form that led with a head.
    return eng::FileCache::Hash(descriptionText,
                                eng::FileCache::Hash(std::to_string(eng::Synth::kRenderVersion) + " f32"));
}

void SoundBank::Install(eng::AudioClipLibrary& library) { library.SetLoader(&SoundBank::Clip); }

// Scenes loaded without the boot scene (a chapter started from the command line) can name
// the game's clips too.
ENG_STARTUP_HOOK("SoundBank", [] { SoundBank::Install(eng::AudioSystem::Get().clips()); })
