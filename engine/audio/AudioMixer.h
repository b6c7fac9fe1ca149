#pragma once
// The voices that sound right now and the sum of them. Mix runs on the device's audio thread
// while the game starts and stops voices, so every call takes the one lock; each holds it
// only briefly. Ended voices are dropped by Collect on the game thread, so a clip is never
// freed on the audio thread. A voice whose clip is deferred and not made yet is silent and
// held at its start in the device's mix (it starts late rather than stall the audio thread);
// every other mix makes the clip first.
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace eng {

class ClipLoader;

class AudioMixer {
public:
    using VoiceId = uint64_t;

    struct Meter {
        float peak = 0;  // largest |sample| of the last mixed block
        float rms = 0;
    };

    explicit AudioMixer(int sampleRate = AudioClip::kDefaultSampleRate);
    int sampleRate() const { return sampleRate_; }

    // A new voice from the clip's start (or `startSeconds` into it). `scale` stays with the
    // voice; the owner's gain and pitch come from SetOwner. A held voice is skipped by
    // Advance until ReleaseHeld (a sound started during a headless frame starts with the next).
    VoiceId Start(AudioClipPtr clip, uint64_t owner, float scale, float gain, float pitch, bool loop,
                  double startSeconds = 0, bool held = false, float pan = 0);
    void Stop(VoiceId id);
    void StopOwner(uint64_t owner);
    void SetOwnerPaused(uint64_t owner, bool paused);
    // `pan` runs from -1 (left only) to 1 (right only); 0 leaves both channels as the clip has them.
    void SetOwner(uint64_t owner, float gain, float pitch, float pan = 0);
    void SetLoop(VoiceId id, bool loop);
    void Seek(VoiceId id, double seconds);

    // Started and neither ended nor stopped; a paused voice counts.
    bool IsActive(VoiceId id) const;
    bool IsPaused(VoiceId id) const;
    double Position(VoiceId id) const;  // seconds into its clip; 0 for a voice that is gone
    int ActiveVoices() const;

    void SetMasterVolume(float volume);  // clamped to 0..1
    float masterVolume() const;
    // While suspended every block is silence and no voice moves on, so each one carries on
    // from the same sample when the suspension ends (the application's pause).
    void SetSuspended(bool suspended);
    bool suspended() const;

    // Overwrites `frames` interleaved stereo frames with the sum of every sounding voice,
    // clamped to -1..1, and moves the voices on. Safe on the audio thread, which passes
    // `makeClips` false: voices whose clip is not made yet wait.
    void Mix(float* out, int frames, bool makeClips = true);
    // While set (a device pulls), every clip started, and every one sounding now, that is not
    // made yet is handed to the loader. Game thread only.
    void SetLoader(ClipLoader* loader);
    // Moves the voices on by `frames` without a device, ending the clips that run out as Mix
    // would. With `meter` it mixes into a scratch block so the meter reads as it would in the
    // game; without, nothing is mixed and the meter reads silence. Game thread only.
    void Advance(int64_t frames, bool meter = true);
    void ReleaseHeld();
    Meter LastMeter() const;
    void Collect();

private:
    struct Voice {
        VoiceId id = 0;
        uint64_t owner = 0;
        AudioClipPtr clip;
        double position = 0;  // frames into the clip
        float scale = 1;
        float gain = 1;
        float pitch = 1;
        float pan = 0;
        bool loop = false;
        bool paused = false;
        bool held = false;
        bool ended = false;
    };
    Voice* FindLocked(VoiceId id);
    const Voice* FindLocked(VoiceId id) const;
    Meter MixLocked(float* out, int frames, bool skipHeld, bool makeClips);
    static void MixVoice(Voice& v, float* out, int frames, float gainL, float gainR, double step);
    static void SkipVoice(Voice& v, int64_t frames, double step);

    const int sampleRate_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    float master_ = 1;
    bool suspended_ = false;
    Meter meter_;
    std::vector<float> scratch_;
    ClipLoader* loader_ = nullptr;
};

}  // namespace eng
