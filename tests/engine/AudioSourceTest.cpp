// Sources in a running headless game: scene files naming clips, and sounds following the
// real clock without a device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/data/SceneFile.h"
#include "engine/data/TypeRegistry.h"

namespace {

using eng::AudioClip;
using eng::AudioClipPtr;
using eng::AudioSource;
using eng::AudioSystem;

// The samples are one constant value, so a mixed sample or a peak can be predicted without knowing
// the playback position. Adding 0.5 before the cast rounds to the nearest sample instead of
// truncating: 0.5 s gives 22050 samples.
AudioClipPtr Tone(const std::string& name, double seconds, float value = 0.5f) {
    return AudioClip::Create(name, std::vector<float>(static_cast<size_t>(seconds * 44100 + 0.5), value));
}

// Wraps the component in a one-object scene and loads it into the running engine, so a TestWorld
// must exist first. The result is null when either the object or its AudioSource is missing, which
// is why callers assert on it before use. The pointer is borrowed from the scene.
AudioSource* LoadSource(const std::string& componentJson) {
    const eng::Json doc = eng::Json::parse(R"({"objects":[{"name":"Speaker","components":[)" + componentJson + "]}]}");
    std::string error;
    EXPECT_TRUE(eng::SceneFile::LoadJson(doc, "test", error)) << error;
    eng::GameObject* go = eng::Engine::Get().Find("Speaker");
    return go ? go->GetComponent<AudioSource>() : nullptr;
}

TEST(AudioSource, RegisteredWithItsFields) {
    const eng::TypeInfo* info = eng::TypeRegistry::Find("AudioSource");
    ASSERT_NE(info, nullptr);
    for (const char* f : {"clipName", "loop", "volume", "playOnAwake"}) EXPECT_NE(info->fields->Find(f), nullptr) << f;
}

TEST(AudioSource, SceneFileNamesAClipFromTheLibrary) {
    test::TestWorld w;
    // The clip is added before the scene loads because the source is checked straight afterwards,
    // with no frame stepped in which the name could be looked up later.
    AudioSystem::Get().clips().Add(Tone("hum", 1.0));
    AudioSource* s = LoadSource(R"({"type":"AudioSource","clipName":"hum","loop":true,"volume":0.5})");
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->clip, nullptr);
    EXPECT_EQ(s->clip->name(), "hum");
    EXPECT_TRUE(s->loop);
    EXPECT_TRUE(s->isPlaying()) << "plays on awake by default";
    // Two floats for each of the 64 frames, as the mixer writes interleaved stereo.
    std::vector<float> out(2 * 64);
    AudioSystem::Get().Mix(out.data(), 64);
    // The tone's 0.5 times the source's volume of 0.5.
    EXPECT_FLOAT_EQ(out[0], 0.25f);
}

TEST(AudioSource, PlayOnAwakeOffWaitsForPlay) {
    test::TestWorld w;
    AudioSystem::Get().clips().Add(Tone("hum", 1.0));
    AudioSource* s = LoadSource(R"({"type":"AudioSource","clipName":"hum","playOnAwake":false})");
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
}

TEST(AudioSource, UnknownClipNameWarnsAndStaysSilent) {
    test::TestWorld w;
    // Capturing has to begin before the load, since the warning is expected during it.
    eng::LogCapture log;
    AudioSource* s = LoadSource(R"({"type":"AudioSource","clipName":"nothing_here"})");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->clip, nullptr);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(log.ContainsPart("nothing_here"));
}

TEST(AudioClipLibrary, LoaderFillsMissingNamesOnce) {
    eng::AudioClipLibrary lib;
    int calls = 0;
    lib.SetLoader([&](const std::string& name) -> AudioClipPtr {
        ++calls;
        return name == "made" ? Tone(name, 0.1) : nullptr;
    });
    auto first = lib.Find("made");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(lib.Find("made"), first);
    EXPECT_EQ(lib.Find("unknown"), nullptr);
    EXPECT_EQ(lib.Find("unknown"), nullptr);
    // One call for the first "made", none for the second, and one for each "unknown": 1 + 0 + 2 =
    // 3.
    EXPECT_EQ(calls, 3) << "found clips are kept, missing ones asked again";
}

struct ClockCase {
    const char* label;
    float timeScale;
};

class AudioClockTest : public ::testing::TestWithParam<ClockCase> {};

// 60 frames a second: 0.5 s is 30 frames of exactly 735 samples.
TEST_P(AudioClockTest, HeadlessSoundEndsAfterItsLengthOfRealTime) {
    test::TestWorld w;
    // All three scales expect the same frame counts below, so a time scale of 0 or 0.25 must not
    // stretch or stop the sound.
    eng::Time::SetTimeScale(GetParam().timeScale);
    AudioSystem::Get().SetHeadlessMeter(true);
    auto* s = w.Create("speaker")->AddComponent<AudioSource>();
    s->clip = Tone("half", 0.5);
    s->Play();
    // 29 frames play 29 * 735 = 21315 of the clip's 22050 samples, so exactly one frame's worth is
    // left.
    w.Step(29);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 29 / 60.f, 1e-4);
    EXPECT_GT(AudioSystem::Get().LastPeak(), 0.4f) << "the headless frame meters what it mixed";
    w.Step(1);
    EXPECT_FALSE(s->isPlaying());
    // The meter shows the last mixed frame, and frame 30 still carried the clip's final samples.
    // One more frame is needed before the peak can be 0.
    w.Step(1);
    EXPECT_EQ(AudioSystem::Get().LastPeak(), 0.f);
}

INSTANTIATE_TEST_SUITE_P(Audio, AudioClockTest,
                         ::testing::Values(ClockCase{"normal", 1}, ClockCase{"paused", 0}, ClockCase{"slow", 0.25f}),
                         [](const auto& p) { return std::string(p.param.label); });

// Plays its clip from Update on a chosen frame and notes when.
class PlayOnFrame : public eng::Behaviour {
public:
    long frame = 0;
    AudioSource* source = nullptr;
    void Update() override {
        // Matching the exact frame number makes this call Play once. The source must be set before
        // that frame comes.
        if (eng::Time::frameCount() == frame) source->Play();
    }
};

TEST(AudioSource, SoundStartedDuringAFrameLastsItsLengthFromThatFrame) {
    test::TestWorld w;
    auto* go = w.Create("speaker");
    auto* s = go->AddComponent<AudioSource>();
    s->clip = Tone("quarter", 0.25);  // 15 frames
    auto* p = go->AddComponent<PlayOnFrame>();
    p->source = s;
    p->frame = 5;
    w.Step(5);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.f) << "started at this frame's time, so none of it has played yet";
    // 14 frames play 10290 of the 11025 samples, and the next 735 finish the clip.
    w.Step(14);
    EXPECT_TRUE(s->isPlaying());
    w.Step(1);
    EXPECT_FALSE(s->isPlaying()) << "ended 15 frames (0.25 s) after the frame it started in";
}

TEST(AudioSource, UnevenFramesAddUpToTheClipLength) {
    test::TestWorld w(1.0 / 7.0);  // 6300 samples a frame
    auto* s = w.Create("speaker")->AddComponent<AudioSource>();
    s->clip = Tone("one", 1.0);
    s->Play();
    // 6 * 6300 = 37800 of 44100 samples. The seventh frame ends exactly on the clip's length, so
    // any rounding lost per frame would show here.
    w.Step(6);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 6 / 7.f, 1e-4);
    w.Step(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST(AudioSource, LoopingSourceKeepsPlayingOnTheGameClock) {
    test::TestWorld w;
    auto* s = w.Create("speaker")->AddComponent<AudioSource>();
    s->clip = Tone("half", 0.5);
    s->loop = true;
    s->Play();
    w.Step(45);
    EXPECT_TRUE(s->isPlaying());
    // 45 frames are 0.75 s. The position wraps once at 0.5 s, leaving 0.25 s.
    EXPECT_NEAR(s->time(), 0.25f, 1e-4);
}

// Headless frames stand still for sound while the application is paused, also for an audio
// system first made during the pause.
TEST(AudioSource, PausedApplicationHoldsTheClipWhereItWas) {
    test::TestWorld w;
    AudioSystem::Get().SetHeadlessMeter(true);
    w.engine.SetApplicationPaused(true);
    auto* s = w.Create("speaker")->AddComponent<AudioSource>();
    s->clip = Tone("half", 0.5);
    s->loop = true;
    s->Play();
    w.Step(10);
    EXPECT_EQ(s->time(), 0.f);
    EXPECT_EQ(AudioSystem::Get().LastPeak(), 0.f);
    w.engine.SetApplicationPaused(false);
    w.Step(12);
    // Only the 12 frames since resuming count: 12 / 60 = 0.2 s. The 10 paused ones add nothing.
    EXPECT_NEAR(s->time(), 0.2f, 1e-4);
    EXPECT_GT(AudioSystem::Get().LastPeak(), 0.4f);
    w.engine.SetApplicationPaused(true);
    w.Step(30);
    EXPECT_NEAR(s->time(), 0.2f, 1e-4) << "no voice moves on while paused";
    EXPECT_EQ(AudioSystem::Get().LastPeak(), 0.f);
    w.engine.SetApplicationPaused(false);
    w.Step(6);
    // Six more frames add 0.1 s to the held 0.2 s, so playback resumes in place without catching
    // up on the pause.
    EXPECT_NEAR(s->time(), 0.3f, 1e-4);
}

}  // namespace
