#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

namespace eng {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), channels_(channels), sampleRate_(sampleRate) {
    if (channels_ != 1 && channels_ != 2) {
        Log::Errorf("Audio clip '{}' has {} channels; only mono and stereo are played, taken as mono", name_,
                    channels_);
        channels_ = 1;
    }
    if (sampleRate_ < 1) {
        Log::Errorf("Audio clip '{}' has sample rate {}; taken as {}", name_, sampleRate_, kDefaultSampleRate);
        sampleRate_ = kDefaultSampleRate;
    }
    // A stereo clip with an odd count loses its half frame rather than reading past the end.
    frames_ = static_cast<int64_t>(samples_.size()) / channels_;
    samples_.resize(static_cast<size_t>(frames_ * channels_));
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                                             int sampleRate) {
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), channels, sampleRate);
}

}  // namespace eng
