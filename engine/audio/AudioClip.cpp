/*
 * Builds clips from samples given up front or from a maker function that runs on first use. Both
 * constructors correct bad channel counts and rates before anything depends on them. A deferred
 * clip fixes its frame count at construction, and Make later fits the data to that count. The
 * ready_ flag publishes the finished samples to other threads.
 */
#include "engine/audio/AudioClip.h"

#include <exception>

#include "engine/core/Log.h"

namespace eng {
namespace {

int CheckedChannels(const std::string& name, int channels) {
    if (channels == 1 || channels == 2) return channels;
    Log::Errorf("Audio clip '{}' has {} channels; only mono and stereo are played, taken as mono", name, channels);
    return 1;
}

int CheckedRate(const std::string& name, int sampleRate) {
    if (sampleRate >= 1) return sampleRate;
    Log::Errorf("Audio clip '{}' has sample rate {}; taken as {}", name, sampleRate, AudioClip::kDefaultSampleRate);
    return AudioClip::kDefaultSampleRate;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)) {
    // Reads name_, since the name parameter has already been moved from.
    channels_ = CheckedChannels(name_, channels);
    sampleRate_ = CheckedRate(name_, sampleRate);
    // A stereo clip with an odd count loses its half frame rather than reading past the end.
    frames_ = static_cast<int64_t>(samples_.size()) / channels_;
    // Seven stereo samples give 7 / 2 = 3 frames, so the buffer is cut to 6 values.
    samples_.resize(static_cast<size_t>(frames_ * channels_));
    ready_.store(true, std::memory_order_release);
}

AudioClip::AudioClip(std::string name, int64_t frames, int channels, int sampleRate, Maker make)
    : name_(std::move(name)), make_(std::move(make)), frames_(frames > 0 ? frames : 0) {
    channels_ = CheckedChannels(name_, channels);
    sampleRate_ = CheckedRate(name_, sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                                             int sampleRate) {
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), channels, sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::CreateDeferred(std::string name, int64_t frames, int channels, int sampleRate,
                                                     Maker make) {
    return std::make_shared<AudioClip>(std::move(name), frames, channels, sampleRate, std::move(make));
}

const std::vector<float>& AudioClip::samples() const {
    // call_once runs Make on one thread while other callers block until it has finished. The
    // ready() test only spares later calls that step, and a clip built from samples never gets as
    // far as Make.
    if (!ready()) std::call_once(made_, [this] { Make(); });
    return samples_;
}

void AudioClip::Make() const {
    std::vector<float> made;
    try {
        if (make_) made = make_();
    } catch (const std::exception& e) {
        Log::Errorf("Audio clip '{}' could not be made: {}; it stays silent", name_, e.what());
        made.clear();
    }
    make_ = nullptr;  // what it captured (a description, a path) is not needed again
    // The size was promised at construction, and the mixer indexes by frames_ without checking the
    // vector, so a short result must be padded before it is published.
    const size_t want = static_cast<size_t>(frames_ * channels_);
    if (made.size() != want) {
        Log::Errorf("Audio clip '{}' was made with {} samples instead of {}; fitted with silence", name_, made.size(),
                    want);
        made.resize(want, 0.f);
    }
    samples_ = std::move(made);
    // Stored last with release order, so a thread that sees true through the acquire load in
    // ready() also sees the filled samples_.
    ready_.store(true, std::memory_order_release);
}

}  // namespace eng
