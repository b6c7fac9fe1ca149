/*
 * Keeps a list of voices and adds the sounding ones into interleaved stereo blocks, resampling
 * each clip to the mixer's rate. Voices enter through Start, are changed by id or by owner, and
 * move on through Mix or Advance. Stopping or running out only marks a voice ended; Collect must
 * be called to remove it and let go of its clip. The voice list and playback state are guarded by
 * mutex_, and the helpers named Locked expect the caller to hold it.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/audio/ClipLoader.h"

namespace eng {

namespace {
constexpr int kAdvanceChunk = 2048;  // frames per scratch block when there is no device
}

AudioMixer::AudioMixer(int sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : AudioClip::kDefaultSampleRate) {
    voices_.reserve(64);  // so starting a voice rarely reallocates under the lock
}

AudioMixer::VoiceId AudioMixer::Start(AudioClipPtr clip, uint64_t owner, float scale, float gain, float pitch,
                                      bool loop, double startSeconds, bool held, float pan) {
    if (!clip) return 0;
    // Done before clip is moved into the voice, and outside the lock so queueing does not hold up
    // a mix.
    if (loader_ && !clip->ready()) loader_->Queue(clip);
    Voice v;
    v.owner = owner;
    // Positions count the clip's own frames, not the mixer's: 0.5 seconds into a 44100 Hz clip is
    // frame 22050. This must be worked out before the next line empties clip.
    v.position = std::max(0.0, startSeconds) * clip->sampleRate();
    v.clip = std::move(clip);
    v.scale = scale;
    v.gain = gain;
    v.pitch = std::max(0.f, pitch);
    v.loop = loop;
    v.held = held;
    v.pan = std::clamp(pan, -1.f, 1.f);
    std::lock_guard<std::mutex> lock(mutex_);
    // Ids count up from 1, which leaves 0 free to mean that no voice was started.
    v.id = nextId_++;
    // A looping start past the end wraps: frame 2500 of a 1000-frame clip becomes 500. An empty
    // clip is left out because fmod by zero gives NaN. A non-looping voice past its end is kept
    // and ends at its first mix.
    if (v.loop && v.clip->frames() > 0) v.position = std::fmod(v.position, static_cast<double>(v.clip->frames()));
    const VoiceId id = v.id;
    voices_.push_back(std::move(v));
    return id;
}

void AudioMixer::SetLoader(ClipLoader* loader) {
    std::vector<AudioClipPtr> waiting;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        loader_ = loader;
        if (!loader_) return;
        for (const auto& v : voices_)
            if (!v.ended && !v.clip->ready()) waiting.push_back(v.clip);
    }
    // Queue is called after the lock is released; the copied pointers keep the clips alive
    // meanwhile.
    for (auto& clip : waiting) loader_->Queue(std::move(clip));
}

// The pointer holds only while the lock is held, since Start may reallocate the list and Collect
// may shift it. Ended voices are still found until Collect runs, so callers that care test ended
// themselves.
AudioMixer::Voice* AudioMixer::FindLocked(VoiceId id) {
    for (auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::FindLocked(VoiceId id) const {
    for (const auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

void AudioMixer::Stop(VoiceId id) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Voice* v = FindLocked(id)) v->ended = true;
}

void AudioMixer::StopOwner(uint64_t owner) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& v : voices_)
        if (v.owner == owner) v.ended = true;
}

// Affects the voices the owner has now; one started afterwards begins unpaused.
void AudioMixer::SetOwnerPaused(uint64_t owner, bool paused) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& v : voices_)
        if (v.owner == owner) v.paused = paused;
}

// Leaves each voice's scale alone, so a one-shot keeps its own volume while the owner's gain
// changes around it.
void AudioMixer::SetOwner(uint64_t owner, float gain, float pitch, float pan) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& v : voices_)
        if (v.owner == owner) {
            v.gain = gain;
            v.pitch = std::max(0.f, pitch);
            v.pan = std::clamp(pan, -1.f, 1.f);
        }
}

void AudioMixer::SetLoop(VoiceId id, bool loop) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Voice* v = FindLocked(id)) v->loop = loop;
}

void AudioMixer::Seek(VoiceId id, double seconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    Voice* v = FindLocked(id);
    if (!v || v->ended) return;
    const double frames = static_cast<double>(v->clip->frames());
    v->position = std::clamp(seconds * v->clip->sampleRate(), 0.0, frames);
    // Seeking a looping voice to exactly its end lands on frame 0. A non-looping one stays at the
    // end and finishes at the next mix.
    if (v->loop && frames > 0) v->position = std::fmod(v->position, frames);
}

bool AudioMixer::IsActive(VoiceId id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Voice* v = FindLocked(id);
    return v && !v->ended;
}

bool AudioMixer::IsPaused(VoiceId id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Voice* v = FindLocked(id);
    return v && !v->ended && v->paused;
}

double AudioMixer::Position(VoiceId id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Voice* v = FindLocked(id);
    if (!v || v->ended) return 0;
    return v->position / v->clip->sampleRate();
}

int AudioMixer::ActiveVoices() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.ended; }));
}

void AudioMixer::SetMasterVolume(float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    master_ = std::clamp(volume, 0.f, 1.f);
}

void AudioMixer::SetSuspended(bool suspended) {
    std::lock_guard<std::mutex> lock(mutex_);
    suspended_ = suspended;
}

bool AudioMixer::suspended() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return suspended_;
}

float AudioMixer::masterVolume() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return master_;
}

// Adds one voice to the block. The position is a fractional frame in the clip, and step is how
// many clip frames pass for each output frame. Gains arrive with volume and pan already applied.
void AudioMixer::MixVoice(Voice& v, float* out, int frames, float gainL, float gainR, double step) {
    const AudioClip& clip = *v.clip;
    const int64_t n = clip.frames();
    if (n == 0) {
        v.ended = true;
        return;
    }
    const float* s = clip.samples().data();
    const bool stereo = clip.channels() == 2;
    const double end = static_cast<double>(n);
    double pos = v.position;
    for (int i = 0; i < frames; ++i) {
        // Tested before each read, so the index below always lies inside the clip.
        if (pos >= end) {
            if (!v.loop) {
                v.ended = true;
                break;
            }
            // fmod rather than one subtraction, because a large step can pass a short clip several
            // times: position 250.5 in 100 frames becomes 50.5.
            pos = std::fmod(pos, end);
        }
        // Linear interpolation between frames; at a whole position it reads the frame exactly.
        const int64_t i0 = static_cast<int64_t>(pos);
        const float frac = static_cast<float>(pos - static_cast<double>(i0));
        // The last frame has no successor: a loop blends towards frame 0 so the seam is smooth,
        // and a single pass repeats the last frame instead of reading past the buffer.
        const int64_t i1 = i0 + 1 < n ? i0 + 1 : (v.loop ? 0 : i0);
        float l, r;
        if (stereo) {
            l = s[2 * i0] + (s[2 * i1] - s[2 * i0]) * frac;
            r = s[2 * i0 + 1] + (s[2 * i1 + 1] - s[2 * i0 + 1]) * frac;
        } else {
            l = r = s[i0] + (s[i1] - s[i0]) * frac;
        }
        out[2 * i] += l * gainL;
        out[2 * i + 1] += r * gainR;
        pos += step;
    }
    v.position = pos;
    // Ends a voice whose final frame was the last of this block, so it does not count as active
    // until the next mix.
    if (!v.loop && pos >= end) v.ended = true;
}

// Where MixVoice would leave the voice, without reading a sample: a clip that runs out ends, a
// looping one wraps when a frame starts past its end (so it may rest just past it, as Mix leaves it).
void AudioMixer::SkipVoice(Voice& v, int64_t frames, double step) {
    const double end = static_cast<double>(v.clip->frames());
    if (end == 0) {
        v.ended = true;
        return;
    }
    if (frames <= 0) return;
    if (v.position >= end && !v.loop) {
        v.ended = true;
        return;
    }
    // Wrapping is decided by where the last frame starts, as in MixVoice. A 100-frame loop moved
    // 100 frames from 0 at step 1 rests at 100; moved 101 frames, its last start is 100, which
    // wraps to 0 and leaves it at 1.
    const double last = v.position + step * static_cast<double>(frames - 1);  // where the last frame starts
    if (last >= end) {
        if (!v.loop) {
            v.position = last;
            v.ended = true;
            return;
        }
        v.position = std::fmod(last, end) + step;
    } else {
        v.position = last + step;
    }
    if (!v.loop && v.position >= end) v.ended = true;
}

// Clears the block, adds the voices, then clamps and measures the sum. The caller must hold the
// lock. While suspended it returns after the clearing, so the output is silence and the positions
// stay put.
AudioMixer::Meter AudioMixer::MixLocked(float* out, int frames, bool skipHeld, bool makeClips) {
    std::fill(out, out + 2 * static_cast<size_t>(frames), 0.f);
    if (suspended_) return {};
    for (auto& v : voices_) {
        if (v.ended || v.paused || (skipHeld && v.held)) continue;
        if (!makeClips && !v.clip->ready()) continue;
        // A 22050 Hz clip in a 44100 Hz mixer steps 0.5 frames at pitch 1 and 1 frame at pitch 2.
        const double step = static_cast<double>(v.clip->sampleRate()) / sampleRate_ * v.pitch;
        // A balance pan: the far side fades out, the near one keeps its level, so a centred
        // voice sounds exactly as its clip does.
        const float gain = v.gain * v.scale * master_;
        // A pan of 0.5 gives left min(1, 0.5) = 0.5 and right min(1, 1.5) = 1.
        MixVoice(v, out, frames, gain * std::min(1.f, 1.f - v.pan), gain * std::min(1.f, 1.f + v.pan), step);
    }
    Meter m;
    double sum = 0;
    for (size_t i = 0, count = 2 * static_cast<size_t>(frames); i < count; ++i) {
        // Clamped only after all voices are summed, and measured after clamping, so the peak never
        // exceeds 1.
        const float x = std::clamp(out[i], -1.f, 1.f);
        out[i] = x;
        m.peak = std::max(m.peak, std::fabs(x));
        sum += static_cast<double>(x) * x;
    }
    if (frames > 0) m.rms = static_cast<float>(std::sqrt(sum / (2.0 * frames)));
    return m;
}

void AudioMixer::Mix(float* out, int frames, bool makeClips) {
    if (frames <= 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    meter_ = MixLocked(out, frames, false, makeClips);
}

void AudioMixer::Advance(int64_t frames, bool meter) {
    if (frames <= 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    // Without a meter the voices are moved by arithmetic alone, so the cost does not grow with the
    // frame count and no deferred clip has to be made.
    if (!meter) {
        meter_ = {};
        if (suspended_) return;
        for (auto& v : voices_) {
            if (v.ended || v.paused || v.held) continue;
            SkipVoice(v, frames, static_cast<double>(v.clip->sampleRate()) / sampleRate_ * v.pitch);
        }
        return;
    }
    scratch_.resize(2 * kAdvanceChunk);
    Meter total;
    double sumSq = 0;
    for (int64_t done = 0; done < frames;) {
        // 5000 frames are mixed as blocks of 2048, 2048 and 904.
        const int n = static_cast<int>(std::min<int64_t>(kAdvanceChunk, frames - done));
        const Meter m = MixLocked(scratch_.data(), n, true, true);
        total.peak = std::max(total.peak, m.peak);
        // Each block's mean square is weighted by its length, so a short last block does not count
        // as much as a full one.
        sumSq += static_cast<double>(m.rms) * m.rms * n;
        done += n;
    }
    total.rms = static_cast<float>(std::sqrt(sumSq / static_cast<double>(frames)));
    meter_ = total;
}

void AudioMixer::ReleaseHeld() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& v : voices_) v.held = false;
}

AudioMixer::Meter AudioMixer::LastMeter() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return meter_;
}

void AudioMixer::Collect() {
    std::vector<Voice> gone;  // released after the lock, so freeing clips never blocks the audio thread
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Live voices keep their order at the front and the ended ones gather at the back, to be
        // moved into gone before the erase.
        auto it = std::stable_partition(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.ended; });
        std::move(it, voices_.end(), std::back_inserter(gone));
        voices_.erase(it, voices_.end());
    }
}

}  // namespace eng
