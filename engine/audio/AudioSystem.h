#pragma once
// The engine's audio: one mixer for every playing source, the clip library scenes name clips
// from, and the output device when there is one.
//
// Sounds play on the real clock, not the scaled one, so a paused game (time scale 0) still
// plays its menu sounds. With a device open, SDL's audio thread pulls Mix and the frame only
// passes sources' settings to the mixer and drops ended voices; deferred clips it is to play
// are made on the loader's thread meanwhile. Without one (headless runs,
// tests) each frame moves every voice on by the frame's real length, so isPlaying and clip
// ends follow the game loop as they would with sound, without mixing unless asked to. While the application is paused
// nothing sounds and no voice moves on.
#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipLoader.h"
#include "engine/core/Engine.h"

namespace eng {

class AudioListener;
class AudioSource;

class AudioSystem final : public Subsystem {
public:
    static constexpr int kSampleRate = AudioClip::kDefaultSampleRate;

    AudioSystem();
    ~AudioSystem() override;
    static AudioSystem& Get();     // made on first use
    static AudioSystem* TryGet();  // null when none was made (teardown paths)

    AudioMixer& mixer() { return mixer_; }
    AudioClipLibrary& clips() { return clips_; }
    // Makes deferred clips ahead of the device's mix while a device is open.
    ClipLoader& loader() { return loader_; }

    // Opens the default output (float stereo at kSampleRate) and starts it pulling. Returns
    // false with a log line when the platform has no audio.
    bool OpenDevice();
    void CloseDevice();
    bool deviceOpen() const { return device_ != 0; }
    // Frames the device has pulled since it was opened.
    int64_t pulledFrames() const { return pulled_.load(); }

    // Passes sources' settings on, then mixes `frames` stereo frames into `out`. For runs
    // without a device (offline rendering, tests); with one open the device pulls instead.
    void Mix(float* out, int frames);
    // Whether a headless frame mixes its samples to fill the meter (off: voices only move on and
    // end, which is all a run without sound needs).
    void SetHeadlessMeter(bool on) { headlessMeter_ = on; }
    bool headlessMeter() const { return headlessMeter_; }
    // Meter of the last mixed block (device, Mix or a metered headless frame): is anything audible.
    float LastPeak() const { return mixer_.LastMeter().peak; }
    float LastRms() const { return mixer_.LastMeter().rms; }

    void SetMasterVolume(float volume) { mixer_.SetMasterVolume(volume); }
    float masterVolume() const { return mixer_.masterVolume(); }

    void FrameUpdate(float dt, float unscaledDt) override;
    // Sound stops with the application and resumes where it was (the mixer is suspended and
    // the device stops pulling).
    void ApplicationPause(bool paused) override;

    // For AudioSource.
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    // For AudioListener: the latest enabled one is heard from.
    void RegisterListener(AudioListener* listener);
    void UnregisterListener(AudioListener* listener);
    const AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.back(); }
    // A voice started during a headless frame, before this frame's advance, waits for the
    // next frame, so a sound started at game time T ends at T plus its length.
    bool HoldNewVoices() const;

private:
    void SyncSources();
    static void DeviceCallback(void* self, uint8_t* stream, int bytes);

    AudioMixer mixer_;
    AudioClipLibrary clips_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    uint32_t device_ = 0;
    std::atomic<int64_t> pulled_{0};
    double carry_ = 0;        // fraction of a frame owed to the next headless advance
    long advancedFrame_ = 0;  // engine frame of the last headless advance
    bool headlessMeter_ = false;
    ClipLoader loader_;  // last: its thread stops before the mixer and library go
};

}  // namespace eng
