#include "engine/audio/AudioSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace eng {

AudioSystem::AudioSystem() : mixer_(kSampleRate) {
    if (Engine* e = Engine::TryGet()) {
        advancedFrame_ = e->time().frameCount;
        mixer_.SetSuspended(e->app().isPaused);  // made while the application is away
    }
}

AudioSystem::~AudioSystem() { CloseDevice(); }

AudioSystem& AudioSystem::Get() {
    Engine& e = Engine::Get();
    if (auto* s = e.GetSubsystem<AudioSystem>()) return *s;
    return *e.AddSubsystem<AudioSystem>();
}

AudioSystem* AudioSystem::TryGet() {
    Engine* e = Engine::TryGet();
    return e ? e->GetSubsystem<AudioSystem>() : nullptr;
}

void AudioSystem::DeviceCallback(void* self, uint8_t* stream, int bytes) {
    auto* sys = static_cast<AudioSystem*>(self);
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    sys->mixer_.Mix(reinterpret_cast<float*>(stream), frames, false);
    sys->pulled_ += frames;
}

namespace {

// SDL's audio left running by a failed open (see OpenDevice).
bool& AudioLeftUp() {
    static bool up = false;
    return up;
}

}  // namespace

bool AudioSystem::OpenDevice() {
    if (device_) return true;
    // Another try starts SDL's audio afresh, so a driver named since (SDL_AUDIODRIVER) is tried.
    if (AudioLeftUp()) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        AudioLeftUp() = false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warningf("Audio: no audio output ({}); sounds are mixed silently", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;  // about 23 ms: short enough for footsteps, long enough not to starve
    want.callback = &AudioSystem::DeviceCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts, so the mixer always writes float stereo at its rate.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        Log::Warningf("Audio: no audio output ({}); sounds are mixed silently", SDL_GetError());
        // Left up: shutting it down waits for SDL's device-watch thread (about 100 ms with ALSA),
        // which a machine without sound would pay before its first frame. The exit ends it.
        AudioLeftUp() = true;
        return false;
    }
    pulled_ = 0;
    mixer_.SetLoader(&loader_);
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Infof("Audio: {} output, {} Hz, {} frames a block", driver ? driver : "unknown", have.freq, have.samples);
    SDL_PauseAudioDevice(device_, mixer_.suspended() ? 1 : 0);
    return true;
}

void AudioSystem::CloseDevice() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);  // waits for a running callback to return
    device_ = 0;
    mixer_.SetLoader(nullptr);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    carry_ = 0;
    if (Engine* e = Engine::TryGet()) advancedFrame_ = e->time().frameCount;
}

void AudioSystem::Mix(float* out, int frames) {
    SyncSources();
    mixer_.Mix(out, frames);
}

bool AudioSystem::HoldNewVoices() const {
    if (device_) return false;
    Engine* e = Engine::TryGet();
    return e && e->time().frameCount != advancedFrame_;
}

void AudioSystem::FrameUpdate(float, float unscaledDt) {
    SyncSources();
    if (!device_) {
        const double exact = static_cast<double>(unscaledDt) * mixer_.sampleRate() + carry_;
        const double whole = std::floor(exact);
        carry_ = exact - whole;
        mixer_.Advance(static_cast<int64_t>(whole), headlessMeter_);
        mixer_.ReleaseHeld();
        if (Engine* e = Engine::TryGet()) advancedFrame_ = e->time().frameCount;
    }
    mixer_.Collect();
}

void AudioSystem::ApplicationPause(bool paused) {
    mixer_.SetSuspended(paused);
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void AudioSystem::Register(AudioSource* source) {
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) { std::erase(sources_, source); }

void AudioSystem::RegisterListener(AudioListener* listener) {
    std::erase(listeners_, listener);
    listeners_.push_back(listener);
}

void AudioSystem::UnregisterListener(AudioListener* listener) { std::erase(listeners_, listener); }

void AudioSystem::SyncSources() {
    for (AudioSource* s : sources_) {
        const AudioSource::Placement at = s->PlacementNow();
        mixer_.SetOwner(s->InstanceId(), s->EffectiveGain() * at.gain, s->pitch, at.pan);
        if (s->voice_) mixer_.SetLoop(s->voice_, s->loop);
    }
}

}  // namespace eng
