// The synthesised clips: every key has one, with a length that fits its use.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "RunTansy.h"
#include "TestWorld.h"
#include "engine/audio/AudioSystem.h"
#include "engine/data/FileCache.h"
#include "engine/data/Resources.h"
#include "game/ui/AudioKey.h"
#include "game/ui/SoundBank.h"

namespace {

float Peak(const eng::AudioClip& c) {
    float p = 0;
    for (float x : c.samples()) p = std::max(p, std::fabs(x));
    return p;
}

// Upward zero crossings a second over the loud part of a clip: a rough pitch.
double CrossingRate(const eng::AudioClip& c) {
    const auto& s = c.samples();
    const size_t from = s.size() / 10, to = s.size() / 2;
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) n += s[i - 1] < 0 && s[i] >= 0 ? 1 : 0;
    return n * static_cast<double>(c.sampleRate()) / static_cast<double>(to - from);
}

TEST(SoundBank, EveryKeyHasAnAudibleClipOfAFittingLength) {
    ASSERT_EQ(SoundBank::Names().size(), static_cast<size_t>(AudioKeys::kBackgroundCount + AudioKeys::kEffectCount));
    for (int i = 0; i < AudioKeys::kBackgroundCount + AudioKeys::kEffectCount; ++i) {
        const std::string& name = SoundBank::Names()[static_cast<size_t>(i)];
        const eng::AudioClipPtr clip = SoundBank::Clip(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->name(), name);
        EXPECT_GT(Peak(*clip), 0.3f) << name;
        if (i < AudioKeys::kBackgroundCount) {
            EXPECT_GE(clip->length(), 10.f) << name << ": a track loops, a short one repeats too often";
            EXPECT_LE(clip->length(), 40.f) << name;
        } else {
            EXPECT_LE(clip->length(), 4.f) << name << ": effects are short";
        }
    }
}

// Chapter scripts loop these a handful of times in a few seconds, one step a repetition.
TEST(SoundBank, LoopedStepsAreShortSingleSteps) {
    for (const char* name : {"FootSound", "Fuzzle_Foostep"}) {
        const eng::AudioClipPtr clip = SoundBank::Clip(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_LE(clip->length(), 0.7f) << name;
        // The step itself is at the start; the rest of the clip is the pause before the next.
        const auto& s = clip->samples();
        float tail = 0;
        for (size_t i = s.size() * 3 / 4; i < s.size(); ++i) tail = std::max(tail, std::fabs(s[i]));
        EXPECT_LT(tail, 0.05f) << name;
    }
}

// The colour game's four buttons are told apart by ear.
TEST(SoundBank, ColourTonesHaveFourDistinctPitches) {
    const char* names[] = {"Green", "Red", "Yellow", "Blue"};
    double previous = 0;
    for (const char* name : names) {
        const eng::AudioClipPtr clip = SoundBank::Clip(name);
        ASSERT_TRUE(clip) << name;
        const double rate = CrossingRate(*clip);
        EXPECT_GT(rate, previous * 1.12) << name << " is not clearly above the previous tone";
        previous = rate;
    }
}

TEST(SoundBank, RendersOnceAndServesTheEngineLibrary) {
    test::TestWorld w;
    eng::AudioClipLibrary& library = eng::AudioSystem::Get().clips();
    SoundBank::Install(library);
    const eng::AudioClipPtr fromLibrary = library.Find("Ting");
    EXPECT_EQ(fromLibrary, SoundBank::Clip("Ting")) << "one shared clip";
    EXPECT_EQ(library.Find("NotOneOfOurs"), nullptr);
}

}  // namespace

// A later start reads the samples back from the data folder's cache instead of rendering them;
// an entry that is damaged, or does not hold the clip's length, is rendered again and replaced.
TEST(SoundBank, ClipsComeFromTheCacheAndDamageFallsBackToRendering) {
    test::TempDataDir dir("soundcache");
    eng::FileCache::SetFolder(dir.path.string());
    const eng::AudioClipPtr rendered = SoundBank::Make("Door_Open");
    ASSERT_TRUE(rendered);
    const std::string entry = "sounds/Door_Open.clip";
    const auto text = eng::Resources::ReadFile(eng::Resources::AssetRoot() + "/sounds/Door_Open.json");
    ASSERT_TRUE(text);
    const uint64_t key = SoundBank::CacheKey(*text);
    EXPECT_FALSE(eng::FileCache::Load(entry, key)) << "nothing is rendered before the samples are wanted";
    ASSERT_FALSE(rendered->samples().empty());
    ASSERT_TRUE(eng::FileCache::Load(entry, key)) << "the rendering was cached";

    // A planted entry under the description's key is what the next start plays.
    auto plant = [&](std::vector<float> samples) {
        const std::string bytes(reinterpret_cast<const char*>(samples.data()), samples.size() * sizeof(float));
        ASSERT_TRUE(eng::FileCache::Store(entry, key, bytes));
    };
    std::vector<float> planted(rendered->samples().size(), 0.25f);
    planted.front() = -0.5f;
    plant(planted);
    const eng::AudioClipPtr cached = SoundBank::Make("Door_Open");
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->name(), "Door_Open");
    EXPECT_EQ(cached->frames(), rendered->frames());
    EXPECT_EQ(cached->sampleRate(), rendered->sampleRate());
    EXPECT_EQ(cached->samples(), planted);

    auto expectRendered = [&](const char* when) {
        const eng::AudioClipPtr again = SoundBank::Make("Door_Open");
        ASSERT_TRUE(again) << when;
        EXPECT_EQ(again->channels(), rendered->channels()) << when;
        EXPECT_EQ(again->samples(), rendered->samples()) << when;
        EXPECT_TRUE(eng::FileCache::Load(entry, key)) << when << ": the entry is written again";
    };
    const std::filesystem::path file = dir.path / entry;
    std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
    expectRendered("an entry cut short");
    plant({0.1f, 0.2f});
    expectRendered("an entry of another length");
    std::filesystem::remove(file);
    expectRendered("no entry");
    eng::FileCache::SetFolder("");
}

// A description seen before is not parsed again for its length: the shape kept beside the
// samples says it, and one that cannot be read sends the bank back to the description.
TEST(SoundBank, ALaterStartTakesTheClipsLengthFromTheCache) {
    test::TempDataDir dir("soundshape");
    eng::FileCache::SetFolder(dir.path.string());
    const eng::AudioClipPtr parsed = SoundBank::Make("Ting");
    ASSERT_TRUE(parsed);
    const auto text = eng::Resources::ReadFile(eng::Resources::AssetRoot() + "/sounds/Ting.json");
    ASSERT_TRUE(text);
    const uint64_t key = SoundBank::CacheKey(*text);
    const std::string entry = "sounds/Ting.shape";
    ASSERT_TRUE(eng::FileCache::Load(entry, key)) << "the shape is kept at once, before any samples";

    const int64_t planted[2] = {1234, 22050};  // frames, then the rate and a spare word
    ASSERT_TRUE(eng::FileCache::Store(entry, key, std::string(reinterpret_cast<const char*>(planted), sizeof planted)));
    const eng::AudioClipPtr fromCache = SoundBank::Make("Ting");
    ASSERT_TRUE(fromCache);
    EXPECT_EQ(fromCache->frames(), 1234);
    EXPECT_EQ(fromCache->sampleRate(), 22050);

    ASSERT_TRUE(eng::FileCache::Store(entry, key, "short"));
    const eng::AudioClipPtr again = SoundBank::Make("Ting");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->frames(), parsed->frames()) << "an unreadable shape: the description is parsed";
    EXPECT_EQ(again->sampleRate(), parsed->sampleRate());
    eng::FileCache::SetFolder("");
}

// The key follows the description's text: an edited sound file never plays its old samples.
TEST(SoundBank, TheCacheKeyChangesWithTheDescription) {
    const std::string text = R"({ "layers": [ { "wave": "sine", "frequency": 440, "duration": 0.2 } ] })";
    const uint64_t key = SoundBank::CacheKey(text);
    EXPECT_EQ(key, SoundBank::CacheKey(text));
    for (const std::string& edited : std::vector<std::string>{
             R"({ "layers": [ { "wave": "sine", "frequency": 441, "duration": 0.2 } ] })",
             R"({ "layers": [ { "wave": "saw", "frequency": 440, "duration": 0.2 } ] })", text + "\n"})
        EXPECT_NE(SoundBank::CacheKey(edited), key) << edited;
}
