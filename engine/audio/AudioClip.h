#pragma once
// A sound in memory: float PCM, mono or interleaved stereo, at its own sample rate. Clips
// are shared (std::shared_ptr) and never change after they are made, so the mixer thread can
// read one while the game holds it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioClip {
public:
    static constexpr int kDefaultSampleRate = 44100;

    // `samples` holds frames * channels values, interleaved for stereo. Channels other than
    // 1 or 2 and rates below 1 are bad data: logged and taken as mono / the default rate.
    AudioClip(std::string name, std::vector<float> samples, int channels = 1, int sampleRate = kDefaultSampleRate);
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int channels = 1,
                                             int sampleRate = kDefaultSampleRate);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    int64_t frames() const { return frames_; }
    float length() const { return static_cast<float>(static_cast<double>(frames_) / sampleRate_); }
    const std::vector<float>& samples() const { return samples_; }

private:
    std::string name_;
    std::vector<float> samples_;
    int channels_;
    int sampleRate_;
    int64_t frames_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace eng
