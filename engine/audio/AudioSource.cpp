/*
 * Plays clips through the audio system's mixer, using the component's instance id as the owner of
 * every voice it starts. Awake looks up the named clip, which OnEnable needs if it is to start
 * playback. The voice from Play is remembered in voice_, and the state and time queries refer to
 * that one alone. Stop, Pause and UnPause go by owner and so reach one-shots too.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"

namespace eng {

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.Field("clipName", &AudioSource::clipName)
        .Sound()
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance);
}

float AudioSource::EffectiveGain() const { return mute ? 0.f : std::clamp(volume, 0.f, 1.f); }

// Works out the distance gain and pan relative to the current listener. With no blend or no
// listener it returns a default Placement.
AudioSource::Placement AudioSource::PlacementNow() const {
    const float blend = std::clamp(spatialBlend, 0.f, 1.f);
    AudioSystem* sys = AudioSystem::TryGet();
    const AudioListener* listener = sys ? sys->listener() : nullptr;
    if (blend <= 0 || !listener) return {};
    const Transform& ear = listener->transform();
    const Vec3 offset = transform().position() - ear.position();
    const float distance = glm::length(offset);
    const float lo = std::max(0.f, minDistance);
    // Keeps the range ordered when maxDistance is below minDistance. The division below is then
    // reached only when hi is greater than lo.
    const float hi = std::max(lo, maxDistance);
    float fade = 1;
    // With a range of 2 to 10, a distance of 4 gives 1 - 2 / 8 = 0.75.
    if (distance > lo) fade = distance >= hi ? 0.f : 1.f - (distance - lo) / (hi - lo);
    // Straight above, below or on the listener there is no side to pan to.
    const float side = distance > 1e-4f ? glm::dot(offset / distance, ear.right()) : 0.f;
    // The blend moves between flat and fully spatial: a fade of 0.75 at blend 0.5 gives a gain of
    // 0.875, and the pan is halved.
    return {1.f + (fade - 1.f) * blend, std::clamp(side, -1.f, 1.f) * blend};
}

void AudioSource::Awake() {
    // A clip already assigned takes precedence over clipName.
    if (clip || clipName.empty()) return;
    clip = AudioSystem::Get().clips().Find(clipName);
    if (!clip) Log::Warningf("AudioSource on '{}': no audio clip named '{}'", name(), clipName);
}

void AudioSource::OnEnable() {
    AudioSystem::Get().Register(this);
    if (playOnAwake && clip) Play();
}

// Stops every voice of this object, one-shots included, and forgets the main voice so later
// queries report nothing playing.
void AudioSource::OnDisable() {
    if (AudioSystem* s = AudioSystem::TryGet()) {
        s->mixer().StopOwner(InstanceId());
        s->Unregister(this);
    }
    voice_ = 0;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warningf("AudioSource on '{}' is disabled and cannot play", name());
        return;
    }
    AudioSystem& sys = AudioSystem::Get();
    AudioMixer& m = sys.mixer();
    // Playing again replaces only the main voice; one-shots sound on. The id is cleared before the
    // clip check, so a failed Play leaves no stale voice behind.
    if (voice_) m.Stop(voice_);
    voice_ = 0;
    if (!clip) {
        Log::Warningf("AudioSource on '{}' has no clip to play", name());
        return;
    }
    const Placement at = PlacementNow();
    // The voice's scale is 1 here, and distance and volume go into the gain, the part SetOwner can
    // replace later.
    voice_ = m.Start(clip, InstanceId(), 1.f, EffectiveGain() * at.gain, pitch, loop, 0, sys.HoldNewVoices(), at.pan);
}

void AudioSource::Stop() {
    if (AudioSystem* s = AudioSystem::TryGet()) s->mixer().StopOwner(InstanceId());
    voice_ = 0;
}

void AudioSource::Pause() {
    if (AudioSystem* s = AudioSystem::TryGet()) s->mixer().SetOwnerPaused(InstanceId(), true);
}

void AudioSource::UnPause() {
    if (AudioSystem* s = AudioSystem::TryGet()) s->mixer().SetOwnerPaused(InstanceId(), false);
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Log::Warningf("AudioSource on '{}' is disabled and cannot play", name());
        return;
    }
    if (!oneShot) {
        Log::Warningf("AudioSource on '{}': PlayOneShot was given no clip", name());
        return;
    }
    AudioSystem& sys = AudioSystem::Get();
    const Placement at = PlacementNow();
    // volumeScale becomes the voice's lasting scale, with negative values raised to 0. The
    // returned id is dropped, so isPlaying and time never report a one-shot.
    sys.mixer().Start(std::move(oneShot), InstanceId(), std::max(0.f, volumeScale), EffectiveGain() * at.gain, pitch,
                      false, 0, sys.HoldNewVoices(), at.pan);
}

bool AudioSource::isPlaying() const {
    AudioSystem* s = AudioSystem::TryGet();
    // voice_ may still name a voice that has run out, so the mixer is asked. A paused voice does
    // not count as playing.
    return voice_ && s && s->mixer().IsActive(voice_) && !s->mixer().IsPaused(voice_);
}

bool AudioSource::isPaused() const {
    AudioSystem* s = AudioSystem::TryGet();
    return voice_ && s && s->mixer().IsPaused(voice_);
}

float AudioSource::time() const {
    AudioSystem* s = AudioSystem::TryGet();
    return voice_ && s ? static_cast<float>(s->mixer().Position(voice_)) : 0.f;
}

// Does nothing unless Play has started a voice, so a time set beforehand is not remembered.
void AudioSource::SetTime(float seconds) {
    if (AudioSystem* s = AudioSystem::TryGet(); s && voice_) s->mixer().Seek(voice_, seconds);
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::AudioSource)
