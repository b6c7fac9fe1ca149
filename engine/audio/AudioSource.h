#pragma once
// Plays clips from an object. A scene file names the clip ("clipName"), found in the audio
// system's clip library when the source awakes; code may set `clip` directly. Like the
// usual engine source: Play restarts the clip, PlayOneShot layers extra sounds that do not
// touch isPlaying, and disabling or destroying the source silences everything it plays.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/data/Json.h"

namespace eng {

class AudioSource : public Behaviour {
public:
    AudioClipPtr clip;
    std::string clipName;
    bool loop = false;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback speed; 2 is an octave up
    bool mute = false;
    bool playOnAwake = true;
    // 0 sounds the same everywhere; 1 is fully placed: full volume up to minDistance from the
    // listener, fading linearly to silence at maxDistance, and panned to the listener's side.
    // Values between blend the two.
    float spatialBlend = 0;
    float minDistance = 1;
    float maxDistance = 25;

    static void Describe(TypeBuilder<AudioSource>& t);

    void Play();
    void Stop();  // the clip and every one-shot
    void Pause();
    void UnPause();
    void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1);

    bool isPlaying() const;  // the clip plays (not paused, not ended); one-shots do not count
    bool isPaused() const;
    float time() const;  // seconds into the clip; 0 when it is not playing
    void SetTime(float seconds);

    // The gain the mixer applies for this source now (volume clamped, 0 when muted), before
    // its place is taken into account.
    float EffectiveGain() const;
    // The distance fade (0..1) and pan (-1 left .. 1 right) heard from the current listener.
    struct Placement {
        float gain = 1;
        float pan = 0;
    };
    Placement PlacementNow() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    uint64_t voice_ = 0;  // the mixer's voice for `clip`
};

}  // namespace eng
