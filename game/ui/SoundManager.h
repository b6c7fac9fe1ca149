#pragma once
// The single owner of the game's audio and haptics: one background track, one-shot effects on
// a fixed pool of sources, one looped effect at a time on the pool's last source, and the
// player's music, effect and vibration switches (kept in the setting record).
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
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
    bool isLoopingSFX = false;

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
    void ToggleSound();
    void ToggleMusic();
    void SaveSettingData(SettingType type, bool isEnable);
    void InitRestrictSetting();
    void Play_Vibrate(VibrationType vibeType);

protected:
    void Awake() override;

private:
    eng::Routine PlayLoopIE(AudioKey audioKey, int loopTime);
    void ResolveClipNames();
    bool HasEffectClip(AudioKey audioKey, const char* operation) const;

    std::vector<std::string> bgClipNames_;
    std::vector<std::string> sfxClipNames_;
};
