#pragma once
// A sound in memory: float PCM, mono or interleaved stereo, at its own sample rate. Clips
// are shared (std::shared_ptr) and never change after they are made, so the mixer thread can
// read one while the game holds it.
//
// A deferred clip knows its length and shape at once but makes its samples only when they are
// first needed (a long music track costs no memory or start-up time until it sounds): on the
// thread that first asks for samples(), or ahead of time on the audio system's loader thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

class AudioClip {
public:
    static constexpr int kDefaultSampleRate = 44100;
    // Makes a deferred clip's frames * channels samples.
    using Maker = std::function<std::vector<float>()>;

    // `samples` holds frames * channels values, interleaved for stereo. Channels other than
    // 1 or 2 and rates below 1 are bad data: logged and taken as mono / the default rate.
    AudioClip(std::string name, std::vector<float> samples, int channels = 1, int sampleRate = kDefaultSampleRate);
    // Deferred: `make` runs once, on whichever thread first needs the samples. What it returns
    // is cut or padded with silence to `frames`, so the length told now never changes.
    AudioClip(std::string name, int64_t frames, int channels, int sampleRate, Maker make);
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int channels = 1,
                                             int sampleRate = kDefaultSampleRate);
    static std::shared_ptr<AudioClip> CreateDeferred(std::string name, int64_t frames, int channels, int sampleRate,
                                                     Maker make);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    int64_t frames() const { return frames_; }
    float length() const { return static_cast<float>(static_cast<double>(frames_) / sampleRate_); }
    // Whether the samples are in memory; once true, samples() never waits. Any thread.
    bool ready() const { return ready_.load(std::memory_order_acquire); }
    // The samples, made first on this thread when nobody has made them yet (and waiting for the
    // thread that is making them, if one is).
    const std::vector<float>& samples() const;

private:
    void Make() const;

    std::string name_;
    mutable std::vector<float> samples_;
    mutable Maker make_;
    mutable std::once_flag made_;
    mutable std::atomic<bool> ready_{false};
    int channels_;
    int sampleRate_;
    int64_t frames_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace eng
