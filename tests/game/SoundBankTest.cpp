// The synthesised clips: every key has one, with a length that fits its use.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TestWorld.h"
#include "engine/audio/AudioSystem.h"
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
