// A real SDL output device: SDL's "disk" driver writes what it pulls to a file, so the
// callback path runs without sound hardware. Skipped where SDL has no such driver.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "TestWorld.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

namespace {

// Sets an environment variable for the test's lifetime.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(AudioDevice, DiskDriverPullsTheMix) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("tansy_audio_" + std::to_string(::getpid()) + ".raw");
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv out("SDL_DISKAUDIOFILE", file.string());
    ScopedEnv delay("SDL_DISKAUDIODELAY", "1");  // ms between blocks, so the test does not wait in real time

    test::TestWorld w;
    eng::AudioSystem& sys = eng::AudioSystem::Get();
    if (!sys.OpenDevice()) GTEST_SKIP() << "SDL has no disk audio driver here";
    EXPECT_TRUE(sys.deviceOpen());

    auto* s = w.Create("speaker")->AddComponent<eng::AudioSource>();
    s->clip = eng::AudioClip::Create("hum", std::vector<float>(10 * 44100, 0.5f));
    s->loop = true;
    s->Play();

    bool heard = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!heard && std::chrono::steady_clock::now() < deadline) {
        heard = sys.pulledFrames() > 0 && sys.LastPeak() > 0.4f;
        if (!heard) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(heard) << "pulled " << sys.pulledFrames() << " frames, peak " << sys.LastPeak();
    EXPECT_GT(s->time(), 0.f) << "the device moves the source on";

    sys.CloseDevice();
    const float at = s->time();
    EXPECT_FALSE(sys.deviceOpen());
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    std::filesystem::remove(file);
    w.Step(6);
    EXPECT_NEAR(s->time(), at + 0.1f, 1e-3) << "without the device the frame moves it on again";
}

// A clip made only when first mixed: the source starts it, the loader makes it beside the
// device, and the device plays it once it is there.
TEST(AudioDevice, ADeferredClipIsMadeBesideTheDeviceAndHeard) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("tansy_audio_deferred_" + std::to_string(::getpid()) + ".raw");
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv out("SDL_DISKAUDIOFILE", file.string());
    ScopedEnv delay("SDL_DISKAUDIODELAY", "1");

    test::TestWorld w;
    eng::AudioSystem& sys = eng::AudioSystem::Get();
    if (!sys.OpenDevice()) GTEST_SKIP() << "SDL has no disk audio driver here";
    auto* s = w.Create("speaker")->AddComponent<eng::AudioSource>();
    s->clip = eng::AudioClip::CreateDeferred("hum", 10 * 44100, 1, 44100,
                                             [] { return std::vector<float>(10 * 44100, 0.5f); });
    s->loop = true;
    s->Play();
    sys.loader().Drain();
    EXPECT_TRUE(s->clip->ready()) << "made by the loader, not by a mix";

    bool heard = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!heard && std::chrono::steady_clock::now() < deadline) {
        heard = sys.LastPeak() > 0.4f;
        if (!heard) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(heard) << "pulled " << sys.pulledFrames() << " frames, peak " << sys.LastPeak();
    sys.CloseDevice();
    std::filesystem::remove(file);
}

}  // namespace
