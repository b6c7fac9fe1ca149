#include "game/ui/SoundBank.h"

#include <cstring>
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

std::unordered_map<std::string, eng::AudioClipPtr>& Rendered() {
    static std::unordered_map<std::string, eng::AudioClipPtr> clips;
    return clips;
}

// A cached clip: channels and sample rate (32-bit each), then the float samples.
std::string ToBytes(const eng::AudioClip& clip) {
    const int32_t head[2] = {clip.channels(), clip.sampleRate()};
    std::string bytes(reinterpret_cast<const char*>(head), sizeof head);
    bytes.append(reinterpret_cast<const char*>(clip.samples().data()), clip.samples().size() * sizeof(float));
    return bytes;
}

eng::AudioClipPtr FromBytes(const std::string& name, const std::string& bytes) {
    int32_t head[2] = {0, 0};
    if (bytes.size() < sizeof head || (bytes.size() - sizeof head) % sizeof(float) != 0) return nullptr;
    std::memcpy(head, bytes.data(), sizeof head);
    if ((head[0] != 1 && head[0] != 2) || head[1] < 1) return nullptr;
    std::vector<float> samples((bytes.size() - sizeof head) / sizeof(float));
    std::memcpy(samples.data(), bytes.data() + sizeof head, samples.size() * sizeof(float));
    return eng::AudioClip::Create(name, std::move(samples), head[0], head[1]);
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
    const std::string entry = "sounds/" + name + ".clip";
    const uint64_t key = CacheKey(*text);
    if (const auto cached = eng::FileCache::Load(entry, key))
        if (eng::AudioClipPtr clip = FromBytes(name, *cached)) return clip;
    eng::SoundDesc desc;
    try {
        desc = eng::Synth::Parse(*text);
    } catch (const eng::JsonError& e) {
        eng::Log::Errorf("Sound '{}' ({}): {}", name, path, e.what());
        return nullptr;
    }
    desc.name = name;  // the clip answers to the name it was asked for
    eng::AudioClipPtr clip = eng::Synth::Render(desc);
    if (clip) eng::FileCache::Store(entry, key, ToBytes(*clip));
    return clip;
}

uint64_t SoundBank::CacheKey(const std::string& descriptionText) {
    return eng::FileCache::Hash(descriptionText, eng::FileCache::Hash(std::to_string(eng::Synth::kRenderVersion)));
}

void SoundBank::Install(eng::AudioClipLibrary& library) { library.SetLoader(&SoundBank::Clip); }

// Scenes loaded without the boot scene (a chapter started from the command line) can name
// the game's clips too.
ENG_STARTUP_HOOK("SoundBank", [] { SoundBank::Install(eng::AudioSystem::Get().clips()); })
