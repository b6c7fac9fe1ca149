/*
 * Feeds raw bytes to the game's loaders and parsers, one function per input format. Targets that
 * need a file write the input to a per-process scratch folder first and load it in an engine made
 * for that input. Where JsonError is caught, it counts as a normal refusal; other exceptions
 * escape and so show up as a crash.
 */
#include "fuzz/targets/FuzzTargets.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/Json.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFile.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiAutomation.h"
#include "game/core/PlayerData.h"
#include "game/core/SettingData.h"
#include "game/services/ads/AdNetworkSettings.h"

namespace fuzz {
namespace {

// Built from the length, so zero bytes inside the input are kept.
std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

template <typename Record>
void ReadRecord(const eng::Json& j) {
    // Written back even when reading threw, so a half-filled record goes through the writer too.
    Record r;
    try {
        eng::ReadFields(eng::FieldTable<Record>(), &r, j, nullptr, "");
    } catch (const eng::JsonError&) {
    }
    (void)eng::WriteFields(eng::FieldTable<Record>(), &r, nullptr).dump();
}

// Loads a document into a fresh headless engine, then drops everything it built.
void LoadInEngine(const std::string& path) {
    // Declared before the roots and local to the call, so no scene objects carry over to the next
    // input.
    eng::Engine engine;
    std::string error;
    std::vector<eng::GameObject*> roots;
    if (eng::SceneFile::LoadFile(path, error, nullptr, &roots))
        for (eng::GameObject* r : roots) engine.DestroyImmediate(r);
}

std::string ScratchFolder() {
    // Set up on the first call only. The process id keeps fuzzers running side by side from
    // overwriting each other's files.
    static const std::string dir = [] {
        const auto d = std::filesystem::temp_directory_path() / ("tansy-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d / "prefabs");
        eng::Resources::AddSearchFolder(d.string());
        return d.string();
    }();
    return dir;
}

void WriteScratch(const std::string& path, const std::string& text) {
    // Binary mode keeps the bytes exact, and the stream closes on return, before the loader opens
    // the file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace

int SavedRecords(const uint8_t* data, size_t size) {
    eng::Json j;
    try {
        j = eng::ParseJson(Text(data, size));
    } catch (const eng::JsonError&) {
        return 0;
    }
    if (!j.is_object()) return 0;
    ReadRecord<SettingData>(j);
    // Read here rather than through ReadRecord because the getters below need the filled record;
    // they run only when reading did not throw.
    PlayerData p;
    try {
        eng::ReadFields(eng::FieldTable<PlayerData>(), &p, j, nullptr, "");
    } catch (const eng::JsonError&) {
        return 0;
    }
    (void)p.GetAmount_Toy();
    (void)p.GetStageCleared();
    (void)p.GetLastStageActive();
    return 0;
}

int SceneFile(const uint8_t* data, size_t size) {
    const std::string path = ScratchFolder() + "/scene.json";
    WriteScratch(path, Text(data, size));
    LoadInEngine(path);
    return 0;
}

int PrefabFile(const uint8_t* data, size_t size) {
    // Saved where a placement of "Fuzz" finds it, so the input can place itself.
    const std::string path = ScratchFolder() + "/prefabs/Fuzz.json";
    WriteScratch(path, Text(data, size));
    eng::Engine engine;
    // A prefab that cannot be made gives null, which is an ordinary result for a fuzzed file.
    if (eng::GameObject* go = eng::SceneFile::InstantiatePrefab("Fuzz")) engine.DestroyImmediate(go);
    return 0;
}

int SoundFile(const uint8_t* data, size_t size) {
    eng::SoundDesc desc;
    try {
        desc = eng::Synth::Parse(Text(data, size));
    } catch (const eng::JsonError&) {
        return 0;
    }
    // Planning covers every bound; the samples are rendered only for short clips, so each
    // input stays quick.
    const double seconds = eng::Synth::Length(desc);
    // The limit is in samples: 40 seconds at 44100 Hz is 1,764,000 and is rendered, 50 seconds is
    // 2,205,000 and is not.
    if (seconds * desc.sampleRate < 2e6) (void)eng::Synth::RenderSamples(desc);
    return 0;
}

int RichText(const uint8_t* data, size_t size) {
    (void)eng::ParseRichText(Text(data, size));
    (void)eng::ParseHexColor(Text(data, size));
    return 0;
}

int AdNetworkFile(const uint8_t* data, size_t size) {
    Orbis::Ads::AdNetworkSettings s;
    (void)s.Apply(Text(data, size));
    return 0;
}

int PressSchedule(const uint8_t* data, size_t size) {
    std::vector<eng::ScheduledPress> presses;
    std::string error;
    (void)eng::ParsePressSchedule(Text(data, size), presses, error);
    return 0;
}

const std::vector<NamedTarget>& AllTargets() {
    // Built on the first call and kept until exit, so the returned reference stays valid.
    static const std::vector<NamedTarget> all = {
        {"saved_records", &SavedRecords},   {"scene_file", &SceneFile}, {"prefab_file", &PrefabFile},
        {"sound_file", &SoundFile},         {"rich_text", &RichText},   {"ad_network", &AdNetworkFile},
        {"press_schedule", &PressSchedule},
    };
    return all;
}

}  // namespace fuzz
