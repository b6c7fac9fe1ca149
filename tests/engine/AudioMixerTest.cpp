// The mixer seen through sources: what a playing, stopped, looping, muted or overlapping
// source puts into the output block, sample by sample.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

namespace {

using eng::AudioClip;
using eng::AudioClipPtr;
using eng::AudioSource;
using eng::AudioSystem;

// The value is the same in every sample, so tests built on this clip check level and length and
// cannot see a wrong position. The length is given in frames, so the vector holds frames *
// channels samples.
AudioClipPtr Constant(float value, int frames, int channels = 1, int rate = 44100) {
    return AudioClip::Create("constant", std::vector<float>(static_cast<size_t>(frames * channels), value), channels,
                             rate);
}

// Frame i holds (i + 1) / 1000, so a wrong position shows as a wrong value.
AudioClipPtr Ramp(int frames, int rate = 44100) {
    std::vector<float> s(static_cast<size_t>(frames));
    // Starting at 1 / 1000 instead of 0 keeps even the first frame distinct from silence.
    for (int i = 0; i < frames; ++i) s[i] = (i + 1) / 1000.f;
    return AudioClip::Create("ramp", std::move(s), 1, rate);
}

// Each test gets a fresh world, builds sources in it and pulls blocks by hand, so sound moves on
// by exactly the frames asked for. The system behind sys is reached through Get() and is not owned
// here; w is declared first, so the world is built before Get() runs.
class AudioMixerTest : public ::testing::Test {
protected:
    // The source comes back unstarted, so a test can set volume, loop or pitch before Play. A null
    // clip is allowed, for the tests about sources without one.
    AudioSource* Source(AudioClipPtr clip, const char* name = "speaker") {
        auto* s = w.Create(name)->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        return s;
    }
    // The block is interleaved stereo: frame i has its left sample at out[2 * i] and its right at
    // out[2 * i + 1].
    std::vector<float> Mix(int frames) {
        std::vector<float> out(static_cast<size_t>(2 * frames), -9.f);  // Mix must overwrite
        sys.Mix(out.data(), frames);
        return out;
    }
    test::TestWorld w;
    AudioSystem& sys = AudioSystem::Get();
};

TEST_F(AudioMixerTest, PlaysForTheClipLengthThenSilence) {
    AudioSource* s = Source(Constant(0.5f, 100));
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // Asking for 150 frames of a 100-frame clip puts the end inside the block, so the rest must be
    // filled with zeros.
    const auto out = Mix(150);
    for (int i = 0; i < 150; ++i) {
        const float want = i < 100 ? 0.5f : 0.f;
        ASSERT_EQ(out[2 * i], want) << "frame " << i;
        ASSERT_EQ(out[2 * i + 1], want) << "frame " << i;
    }
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(sys.LastPeak(), 0.5f);
    // The peak describes the latest block only, so a silent block brings it back to zero.
    Mix(64);
    EXPECT_EQ(sys.LastPeak(), 0.f);
}

TEST_F(AudioMixerTest, EndsExactlyWhenAWholeClipWasMixed) {
    AudioSource* s = Source(Constant(0.5f, 100));
    s->Play();
    // The block stops exactly on the clip's last frame; the source must already count as finished,
    // without another mix to notice it.
    Mix(100);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioMixerTest, StoppedSourceIsSilent) {
    AudioSource* s = Source(Constant(0.5f, 1000));
    s->Play();
    Mix(10);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    // Stop rewinds to the start, unlike Pause, which keeps the position.
    EXPECT_EQ(s->time(), 0.f);
    const auto out = Mix(100);
    for (float x : out) ASSERT_EQ(x, 0.f);
    EXPECT_EQ(sys.LastPeak(), 0.f);
}

TEST_F(AudioMixerTest, LoopWrapsToTheStart) {
    AudioSource* s = Source(Ramp(100));
    s->loop = true;
    s->Play();
    const auto out = Mix(250);
    for (int i = 0; i < 250; ++i) ASSERT_FLOAT_EQ(out[2 * i], (i % 100 + 1) / 1000.f) << "frame " << i;
    EXPECT_TRUE(s->isPlaying());
    // 250 frames are two whole passes of 100 plus 50, so the reported time is within the current
    // pass and not the total played.
    EXPECT_NEAR(s->time(), 50 / 44100.f, 1e-7);
}

// While the application is paused the device gets silence and the voice stays where it was.
TEST_F(AudioMixerTest, PausedApplicationIsSilentAndResumesOnTheNextSample) {
    AudioSource* s = Source(Ramp(100));
    s->Play();
    Mix(10);
    w.engine.SetApplicationPaused(true);
    for (float x : Mix(50)) ASSERT_EQ(x, 0.f);
    EXPECT_EQ(sys.LastPeak(), 0.f);
    EXPECT_NEAR(s->time(), 10 / 44100.f, 1e-7);
    w.engine.SetApplicationPaused(false);
    // Ten frames were mixed before the pause, so the next is index 10, which holds 11 / 1000. The
    // 50 silent frames must not have used up any of the clip.
    EXPECT_FLOAT_EQ(Mix(1)[0], 11 / 1000.f);
}

TEST_F(AudioMixerTest, ClearingLoopWhilePlayingLetsTheClipFinish) {
    AudioSource* s = Source(Ramp(100));
    s->loop = true;
    s->Play();
    // This stops 50 frames into the second pass. With the loop cleared, the next block starts at
    // 51 / 1000, reaches the last frame at index 49 and is silent from index 50.
    Mix(150);
    s->loop = false;
    const auto out = Mix(100);
    EXPECT_FLOAT_EQ(out[0], 51 / 1000.f);
    EXPECT_FLOAT_EQ(out[2 * 49], 100 / 1000.f);
    EXPECT_EQ(out[2 * 50], 0.f);
    EXPECT_FALSE(s->isPlaying());
}

struct GainCase {
    // Used as the test's name suffix, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    const char* label;
    float volume;
    bool mute;
    // This is 0.5 times the volume limited to 0..1, or zero when muted: a volume of 3 still gives
    // 0.5, and -1 gives 0.
    float expected;  // for a clip of 0.5
};

class AudioGainTest : public AudioMixerTest, public ::testing::WithParamInterface<GainCase> {};

TEST_P(AudioGainTest, OutputLevel) {
    const GainCase& c = GetParam();
    AudioSource* s = Source(Constant(0.5f, 1000));
    s->volume = c.volume;
    s->mute = c.mute;
    s->Play();
    const auto out = Mix(100);
    for (float x : out) ASSERT_FLOAT_EQ(x, c.expected);
    EXPECT_TRUE(s->isPlaying()) << "a silent source still plays";
}

INSTANTIATE_TEST_SUITE_P(Audio, AudioGainTest,
                         ::testing::Values(GainCase{"full", 1, false, 0.5f}, GainCase{"half", 0.5f, false, 0.25f},
                                           GainCase{"zero", 0, false, 0}, GainCase{"muted", 1, true, 0},
                                           GainCase{"aboveOneClamped", 3, false, 0.5f},
                                           GainCase{"negativeClamped", -1, false, 0}),
                         [](const auto& p) { return std::string(p.param.label); });

// Changes are picked up by the next mix, with no new Play and no world step between, and apply in
// full from the block's first sample.
TEST_F(AudioMixerTest, VolumeAndMuteChangesReachAPlayingSource) {
    AudioSource* s = Source(Constant(0.5f, 1000));
    s->Play();
    EXPECT_FLOAT_EQ(Mix(10)[0], 0.5f);
    s->volume = 0.5f;
    EXPECT_FLOAT_EQ(Mix(10)[0], 0.25f);
    s->mute = true;
    EXPECT_EQ(Mix(10)[0], 0.f);
    s->mute = false;
    EXPECT_FLOAT_EQ(Mix(10)[0], 0.25f);
}

TEST_F(AudioMixerTest, OneShotsOverlapTheClipAndEachOther) {
    auto shot = Constant(0.25f, 100);
    AudioSource* s = Source(Constant(0.5f, 1000));
    s->Play();
    // The shot's own scale multiplies its samples: 0.25 * 0.5 adds 0.125 to the clip.
    s->PlayOneShot(shot, 0.5f);
    auto out = Mix(50);
    EXPECT_FLOAT_EQ(out[0], 0.5f + 0.125f);
    s->PlayOneShot(shot);
    // The first shot has already spent 50 of its 100 frames, so it ends halfway through this
    // block, while the second lasts to the block's end.
    out = Mix(100);
    EXPECT_FLOAT_EQ(out[0], 0.5f + 0.125f + 0.25f) << "both shots and the clip";
    EXPECT_FLOAT_EQ(out[2 * 49], 0.5f + 0.125f + 0.25f);
    EXPECT_FLOAT_EQ(out[2 * 50], 0.5f + 0.25f) << "the first shot ended after its 100 frames";
    EXPECT_FLOAT_EQ(out[2 * 99], 0.5f + 0.25f);
    s->Stop();
    out = Mix(10);
    EXPECT_EQ(out[0], 0.f) << "Stop also ends one-shots";
}

TEST_F(AudioMixerTest, OneShotAloneDoesNotCountAsPlaying) {
    AudioSource* s = Source(nullptr);
    s->PlayOneShot(Constant(0.5f, 100));
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(Mix(10)[0], 0.5f);
    s->volume = 0.5f;
    EXPECT_FLOAT_EQ(Mix(10)[0], 0.25f) << "the source's volume applies to its one-shots";
}

TEST_F(AudioMixerTest, PlayRestartsTheClip) {
    AudioSource* s = Source(Ramp(100));
    s->Play();
    Mix(30);
    s->Play();
    const auto out = Mix(10);
    // A leftover first voice would add its frame 30, giving 0.031 + 0.001 instead of 0.001.
    EXPECT_FLOAT_EQ(out[0], 1 / 1000.f) << "a single voice from the start, not two";
}

TEST_F(AudioMixerTest, StereoKeepsItsSidesAndMonoFeedsBoth) {
    std::vector<float> lr;
    for (int i = 0; i < 100; ++i) lr.insert(lr.end(), {0.25f, -0.5f});
    Source(AudioClip::Create("stereo", lr, 2), "stereo")->Play();
    Source(Constant(0.125f, 100), "mono")->Play();
    const auto out = Mix(100);
    for (int i = 0; i < 100; ++i) {
        ASSERT_FLOAT_EQ(out[2 * i], 0.25f + 0.125f);
        ASSERT_FLOAT_EQ(out[2 * i + 1], -0.5f + 0.125f);
    }
}

struct RateCase {
    const char* label;
    int clipRate;
    float pitch;
    // This is 100 * 44100 / (clipRate * pitch): a 22050 clip at pitch 1 lasts 200 output frames,
    // and pitch 2 at 44100 lasts 50.
    int outputFrames;  // for a clip of 100 frames
};

class AudioRateTest : public AudioMixerTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(AudioRateTest, ClipLastsItsLengthAtTheMixRate) {
    const RateCase& c = GetParam();
    AudioSource* s = Source(Ramp(100, c.clipRate));
    s->pitch = c.pitch;
    s->Play();
    // The 20 extra frames let the block reach past the end, so the first silent frame can be read.
    const auto out = Mix(c.outputFrames + 20);
    EXPECT_NE(out[2 * (c.outputFrames - 1)], 0.f) << "still sounding on its last frame";
    EXPECT_EQ(out[2 * c.outputFrames], 0.f) << "silent after it";
    EXPECT_FALSE(s->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Audio, AudioRateTest,
                         ::testing::Values(RateCase{"same", 44100, 1, 100}, RateCase{"halfRate", 22050, 1, 200},
                                           RateCase{"doubleRate", 88200, 1, 50}, RateCase{"octaveUp", 44100, 2, 50}),
                         [](const auto& p) { return std::string(p.param.label); });

TEST_F(AudioMixerTest, HalfRateClipInterpolatesBetweenFrames) {
    AudioSource* s = Source(Ramp(100, 22050));
    s->Play();
    const auto out = Mix(4);
    EXPECT_FLOAT_EQ(out[0], 0.001f);
    // Each output frame moves half a clip frame, so the second one lies midway between 0.001 and
    // 0.002.
    EXPECT_FLOAT_EQ(out[2], 0.0015f);
    EXPECT_FLOAT_EQ(out[4], 0.002f);
    // Time is counted in the clip's own frames: four output frames cover two frames at 22050.
    EXPECT_NEAR(s->time(), 2 / 22050.f, 1e-7);
}

TEST_F(AudioMixerTest, PauseHoldsThePosition) {
    AudioSource* s = Source(Ramp(100));
    s->Play();
    Mix(10);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    // Mixing while paused must give silence and leave the voice at frame 10, which the value after
    // UnPause confirms.
    EXPECT_EQ(Mix(20)[0], 0.f);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(Mix(1)[0], 11 / 1000.f);
}

TEST_F(AudioMixerTest, SetTimeSeeks) {
    AudioSource* s = Source(Ramp(100));
    s->Play();
    s->SetTime(40 / 44100.f);
    EXPECT_FLOAT_EQ(Mix(1)[0], 41 / 1000.f);
}

TEST_F(AudioMixerTest, SumIsClampedAndMasterVolumeScales) {
    Source(Constant(0.8f, 100), "a")->Play();
    Source(Constant(0.8f, 100), "b")->Play();
    EXPECT_FLOAT_EQ(Mix(10)[0], 1.f);
    EXPECT_FLOAT_EQ(sys.LastPeak(), 1.f);
    sys.SetMasterVolume(0.25f);
    // The master volume applies before the clamp: (0.8 + 0.8) * 0.25 is 0.4, whereas clamping the
    // sum first would give 0.25.
    EXPECT_FLOAT_EQ(Mix(10)[0], 0.4f);
}

TEST_F(AudioMixerTest, MeterReadsPeakAndRms) {
    std::vector<float> alternating;
    for (int i = 0; i < 100; ++i) alternating.push_back(i % 2 ? 0.5f : -0.25f);
    Source(AudioClip::Create("alt", alternating))->Play();
    Mix(100);
    EXPECT_FLOAT_EQ(sys.LastPeak(), 0.5f);
    // Half the samples square to 0.25 and half to 0.0625, so the mean square is 0.15625 and the
    // result about 0.395. The mono clip feeds both sides equally, which leaves the mean unchanged.
    EXPECT_NEAR(sys.LastRms(), std::sqrt((0.25f + 0.0625f) / 2), 1e-6);
}

TEST_F(AudioMixerTest, DisablingOrDestroyingTheSourceSilencesIt) {
    AudioSource* a = Source(Constant(0.25f, 10000), "a");
    AudioSource* b = Source(Constant(0.5f, 10000), "b");
    a->Play();
    b->loop = true;
    b->Play();
    b->PlayOneShot(Constant(0.125f, 10000));
    // Deactivating the object silences its source at once, without a world step; the destroyed one
    // below is checked after a step.
    a->gameObject().SetActive(false);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FLOAT_EQ(Mix(10)[0], 0.5f + 0.125f);
    w.engine.Destroy(&b->gameObject());
    w.Step();
    EXPECT_EQ(Mix(10)[0], 0.f);
    // Neither the looping clip nor the one-shot may outlive its source. The one-shot is far longer
    // than the frames played here, so it cannot simply have run out.
    EXPECT_EQ(sys.mixer().ActiveVoices(), 0);
}

TEST_F(AudioMixerTest, PlayOnADisabledSourceWarnsAndStaysSilent) {
    eng::LogCapture log;
    AudioSource* s = Source(Constant(0.5f, 100));
    s->SetEnabled(false);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(log.ContainsPart("disabled"));
    EXPECT_EQ(Mix(10)[0], 0.f);
}

TEST_F(AudioMixerTest, PlayWithoutAClipWarns) {
    eng::LogCapture log;
    AudioSource* s = Source(nullptr);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(log.ContainsPart("no clip"));
}

TEST(AudioClip, StereoLengthAndBadChannelCount) {
    auto stereo = AudioClip::Create("s", std::vector<float>(2 * 22050, 0.f), 2, 44100);
    EXPECT_EQ(stereo->frames(), 22050);
    EXPECT_FLOAT_EQ(stereo->length(), 0.5f);
    eng::LogCapture log;
    // Five channels are not accepted: the clip falls back to mono with a warning, so all 12
    // samples count as frames.
    auto odd = AudioClip::Create("odd", std::vector<float>(12, 0.f), 5);
    EXPECT_EQ(odd->channels(), 1);
    EXPECT_EQ(odd->frames(), 12);
    EXPECT_TRUE(log.ContainsPart("channels"));
}

}  // namespace

namespace {

// A headless frame that does not meter moves voices on and ends them exactly where mixing would.
struct SkipCase {
    const char* name;
    int clipFrames;
    int clipRate;
    float pitch;
    bool loop;
    // A start need not fall on a whole frame: 0.005 s at 44100 is frame 220.5.
    double startSeconds;
};

// It does not use the world fixture, because the test drives two mixers of its own directly.
class AudioSkipTest : public ::testing::TestWithParam<SkipCase> {};

TEST_P(AudioSkipTest, AdvancingWithoutTheMeterMatchesMixing) {
    const SkipCase& c = GetParam();
    // Both mixers get the same voice and the same steps; only the first produces samples, so any
    // difference comes from how the second skips ahead.
    eng::AudioMixer mixed(44100), skipped(44100);
    const auto clip = Ramp(c.clipFrames, c.clipRate);
    const auto a = mixed.Start(clip, 1, 1, 1, c.pitch, c.loop, c.startSeconds);
    const auto b = skipped.Start(clip, 1, 1, 1, c.pitch, c.loop, c.startSeconds);
    // Uneven steps, so ends and wraps fall inside a step as well as on its edge.
    for (const int frames : {1, 7, 64, 93, 100, 250, 1000}) {
        mixed.Advance(frames, true);
        skipped.Advance(frames, false);
        ASSERT_EQ(mixed.IsActive(a), skipped.IsActive(b)) << "after a step of " << frames;
        // Pitches such as 0.63 have no exact binary form, so positions are compared within a
        // tolerance.
        ASSERT_NEAR(mixed.Position(a), skipped.Position(b), 1e-9) << "after a step of " << frames;
    }
    EXPECT_EQ(skipped.LastMeter().peak, 0.f) << "nothing was mixed";
}

// The cases cover ends, wraps and an empty clip. With 3 frames at pitch 5.5, one output frame can
// pass the end more than once: from 2.5 it reaches 8, which must wrap to 2, so taking off a single
// clip length is not enough.
INSTANTIATE_TEST_SUITE_P(Audio, AudioSkipTest,
                         ::testing::Values(SkipCase{"Once", 500, 44100, 1, false, 0},
                                           SkipCase{"OnceStartedInside", 500, 44100, 1, false, 0.005},
                                           SkipCase{"OnceFasterAndOtherRate", 700, 22050, 1.7f, false, 0},
                                           SkipCase{"Looping", 100, 44100, 1, true, 0},
                                           SkipCase{"LoopingPitched", 97, 44100, 0.63f, true, 0.001},
                                           SkipCase{"LoopingShorterThanAFrameStep", 3, 44100, 5.5f, true, 0},
                                           SkipCase{"Empty", 0, 44100, 1, false, 0}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
