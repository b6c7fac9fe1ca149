#pragma once
// The single owner of the game's audio and haptics: one background track, one-shot effects on
// a fixed pool of sources, one looped effect at a time on the pool's last source, and the
// player's music, effect, vibration and caption switches (kept in the setting record). Effects
// may come from a place (a pool source moved there and fully placed) or from an object's own
// source; those that carry a caption are listed while they sound, for the caption panel.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/data/Json.h"
#include "game/core/PersistentSingleton.h"
#include "game/core/SettingData.h"
#include "game/ui/AudioKey.h"
#include "game/ui/VibrationType.h"

class SoundManager : public PersistentSingleton<SoundManager> {
public:
    eng::Ref<eng::AudioSource> bgAudioSource;
    // All but the last are one-shot sources; the last plays the looped effect.
    std::vector<eng::Ref<eng::AudioSource>> sfxAudioSources;
    std::vector<eng::AudioClipPtr> bgClips;   // by background AudioKey
    std::vector<eng::AudioClipPtr> sfxClips;  // by effect AudioKey
    bool isBGMOn = true;
    bool isSFXOn = true;
    bool isVibrateOn = true;
    bool isCaptionOn = true;
    bool isLoopingSFX = false;

    // What a placed pool source hears as full volume and as silence, in metres.
    static constexpr float kPlacedMinDistance = 2;
    static constexpr float kPlacedMaxDistance = 30;

    // An effect with a caption that sounds now, and where from.
    struct HeardCaption {
        AudioKey key{};
        bool placed = false;
        eng::Vec3 position{0, 0, 0};
    };

    // The clips are looked up by name in the engine's clip library, which renders the game's
    // sounds on first use. A file may name them ("bgClips": ["Bg_endgame", ...]); a list it
    // leaves out is every AudioKey's own name, in key order.
    static void Describe(eng::TypeBuilder<SoundManager>& t);

    void Play_BGAudio(AudioKey audioKey);
    void Stop_BGAudio();
    // Silences every source, the loop source too; a running looped effect still holds the
    // loop slot until its time is up.
    void Stop_AllAudio();
    void Play_SFXAudio(AudioKey audioKey);
    // Plays the clip loopTime times over on the loop source, timed on real time so a pause
    // does not stretch it.
    void Play_SFXAudio(AudioKey audioKey, int loopTime);
    // The effect from `position`, on a free one-shot source (none free: it is dropped).
    void Play_SFXAudioAt(AudioKey audioKey, const eng::Vec3& position);
    // The looped effect from `position`, as Play_SFXAudio(audioKey, loopTime) otherwise.
    void Play_SFXAudioAt(AudioKey audioKey, const eng::Vec3& position, int loopTime);
    // The effect on an object's own source, which keeps its loop and placement settings and so
    // follows the object; a looping source sounds until its owner stops it.
    void Play_SFXAudioAt(AudioKey audioKey, eng::AudioSource& source);
    // On the object's own source when it has one, else from where it stands now.
    void Play_SFXAudioAt(AudioKey audioKey, const eng::Transform& on);
    // The captioned effects sounding now, oldest first (ended ones are dropped on the way).
    std::vector<HeardCaption> ActiveCaptions();

    void ToggleSound();
    void ToggleCaptions();
    void ToggleMusic();
    void SaveSettingData(SettingType type, bool isEnable);
    // Reads every switch and both volumes from the setting record.
    void InitRestrictSetting();
    // Scales the background source and the effect pool from the volumes they were made with.
    void SetVolumes(float music, float effects);
    void Play_Vibrate(VibrationType vibeType);

protected:
    void Awake() override;

private:
    void ResolveClipNames();
    bool HasEffectClip(AudioKey audioKey, const char* operation) const;
    eng::AudioSource* FreeOneShotSource() const;
    void PlayOneShot(AudioKey audioKey, const eng::Vec3* at);
    void StartLoop(AudioKey audioKey, int loopTime, const eng::Vec3* at);
    eng::Routine PlayLoopIE(AudioKey audioKey, int loopTime);
    // Flat at the manager, or fully placed at a point.
    static void Place(eng::AudioSource& source, const eng::Vec3* at);
    void Captioned(AudioKey audioKey, eng::AudioSource& source);

    struct Sounding {
        AudioKey key{};
        eng::Ref<eng::AudioSource> source;
        eng::AudioClipPtr clip;  // the caption ends when the source moves on to another clip
    };
    std::vector<Sounding> sounding_;

    float bgBaseVolume_ = 1;
    std::vector<float> sfxBaseVolumes_;
    std::vector<std::string> bgClipNames_;
    std::vector<std::string> sfxClipNames_;
};
