// Deferred clips: a sound whose samples are made only when something mixes it. Started before
// its samples exist, the device's mix keeps it silent at its start and plays it whole once the
// loader has made it; every other mix makes it at once, and a headless run never makes it.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipLoader.h"
#include "engine/core/Log.h"

namespace {

using eng::AudioClip;
using eng::AudioMixer;

// Frame i holds (i + 1) / 10; `made` counts the maker's runs.
eng::AudioClipPtr Ramp(int frames, std::atomic<int>& made, std::shared_future<void> gate = {}) {
    return AudioClip::CreateDeferred("ramp", frames, 1, 44100, [frames, &made, gate] {
        if (gate.valid()) gate.wait();
        ++made;
        std::vector<float> s(static_cast<size_t>(frames));
        for (int i = 0; i < frames; ++i) s[static_cast<size_t>(i)] = static_cast<float>(i + 1) / 10.f;
        return s;
    });
}

// Left channel of a mixed stereo block.
std::vector<float> Left(AudioMixer& m, int frames, bool makeClips) {
    std::vector<float> out(2 * static_cast<size_t>(frames), -1.f);
    m.Mix(out.data(), frames, makeClips);
    std::vector<float> left;
    for (int i = 0; i < frames; ++i) left.push_back(out[2 * static_cast<size_t>(i)]);
    return left;
}

TEST(DeferredClip, TheDeviceMixWaitsSilentlyAtTheStartUntilTheLoaderHasMadeIt) {
    std::atomic<int> made{0};
    std::promise<void> open;
    const eng::AudioClipPtr clip = Ramp(6, made, open.get_future().share());
    EXPECT_FALSE(clip->ready());
    EXPECT_FLOAT_EQ(clip->length(), 6.f / 44100) << "the length is known before the samples";
    {
        eng::ClipLoader loader;
        AudioMixer m;
        m.SetLoader(&loader);
        const AudioMixer::VoiceId id = m.Start(clip, 1, 1, 1, 1, false);
        // The loader is held up making it: the audio thread's mix does not wait for it.
        EXPECT_EQ(Left(m, 4, false), std::vector<float>(4, 0.f));
        EXPECT_TRUE(m.IsActive(id));
        EXPECT_EQ(m.Position(id), 0.0) << "held at its start";
        open.set_value();
        loader.Drain();
        EXPECT_TRUE(clip->ready());
        EXPECT_EQ(Left(m, 4, false), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f})) << "from its first sample";
        EXPECT_EQ(Left(m, 4, false), (std::vector<float>{0.5f, 0.6f, 0.f, 0.f}));
        EXPECT_FALSE(m.IsActive(id));
    }
    EXPECT_EQ(made.load(), 1);
}

TEST(DeferredClip, OpeningTheLoaderHandsItTheClipsAlreadySounding) {
    std::atomic<int> made{0};
    const eng::AudioClipPtr clip = Ramp(4, made);
    eng::ClipLoader loader;
    AudioMixer m;
    m.Start(clip, 1, 1, 1, 1, true);  // started before any device opened
    m.SetLoader(&loader);
    loader.Drain();
    EXPECT_TRUE(clip->ready());
    EXPECT_EQ(Left(m, 4, false), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
}

TEST(DeferredClip, AMixWithoutADeviceMakesItAtOnceAndAHeadlessAdvanceNever) {
    std::atomic<int> made{0};
    {
        AudioMixer m;
        const AudioMixer::VoiceId id = m.Start(Ramp(6, made), 1, 1, 1, 1, false);
        m.Advance(5, false);
        EXPECT_TRUE(m.IsActive(id));
        m.Advance(1, false);
        EXPECT_FALSE(m.IsActive(id)) << "ends when its length is up, samples or not";
        EXPECT_EQ(made.load(), 0);
    }
    AudioMixer m;
    m.Start(Ramp(6, made), 1, 1, 1, 1, false);
    EXPECT_EQ(Left(m, 3, true), (std::vector<float>{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(made.load(), 1);
    m.Start(Ramp(6, made), 2, 1, 1, 1, false);
    m.Advance(3, true);  // the meter's mix
    EXPECT_EQ(made.load(), 2);
    EXPECT_NEAR(m.LastMeter().peak, 0.3f + 0.6f, 1e-6f) << "both voices at their third and sixth frames";
}

TEST(DeferredClip, AMakerThatMissesTheLengthIsFittedWithSilence) {
    eng::LogCapture log;
    const auto shorter = AudioClip::CreateDeferred("short", 4, 2, 22050, [] { return std::vector<float>{1, 2, 3}; });
    EXPECT_EQ(shorter->samples(), (std::vector<float>{1, 2, 3, 0, 0, 0, 0, 0}));
    EXPECT_EQ(shorter->frames(), 4);
    const auto longer = AudioClip::CreateDeferred("long", 1, 1, 22050, [] { return std::vector<float>{1, 2, 3}; });
    EXPECT_EQ(longer->samples(), (std::vector<float>{1}));
    EXPECT_TRUE(log.ContainsPart("'short' was made with 3 samples instead of 8"));
}

}  // namespace
