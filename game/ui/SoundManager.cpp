#include "game/ui/SoundManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Haptics.h"
#include "game/core/GameDataManager.h"
#include "game/ui/SoundBank.h"

void SoundManager::Describe(eng::TypeBuilder<SoundManager>& t) {
    t.Field("bgAudioSource", &SoundManager::bgAudioSource)
        .Field("sfxAudioSources", &SoundManager::sfxAudioSources)
        .Field("bgClips", &SoundManager::bgClipNames_)
        .Sound()
        .Field("sfxClips", &SoundManager::sfxClipNames_)
        .Sound();
}

void SoundManager::Awake() {
    PersistentSingleton<SoundManager>::Awake();
    // A copy in a later scene is on its way out: touching the sources would start a second
    // background track next to the first manager's.
    if (IsDestroying()) return;
    ResolveClipNames();
    bgAudioSource->loop = true;
    for (size_t i = 0; i < sfxAudioSources.size(); ++i) sfxAudioSources[i]->loop = i + 1 == sfxAudioSources.size();
    isLoopingSFX = false;
    InitRestrictSetting();
}

void SoundManager::ResolveClipNames() {
    // Clips handed over ready-made (tests, tools) stay as they are.
    if (!bgClips.empty() || !sfxClips.empty()) return;
    // Without names from the data every key gets the clip of its own name, so the lists follow
    // the AudioKey order by construction.
    if (bgClipNames_.empty())
        for (int i = 0; i < AudioKeys::kBackgroundCount; ++i)
            bgClipNames_.push_back(AudioKeys::BackgroundName(static_cast<AudioKey>(i)));
    if (sfxClipNames_.empty())
        for (int i = 0; i < AudioKeys::kEffectCount; ++i)
            sfxClipNames_.push_back(AudioKeys::EffectName(static_cast<AudioKey>(i)));
    eng::AudioClipLibrary& library = eng::AudioSystem::Get().clips();
    SoundBank::Install(library);
    auto resolve = [&library](const std::vector<std::string>& names, std::vector<eng::AudioClipPtr>& out) {
        out.clear();
        for (const std::string& name : names) {
            eng::AudioClipPtr clip = library.Find(name);
            if (!clip) eng::Log::Errorf("SoundManager: no audio clip named '{}'", name);
            out.push_back(std::move(clip));
        }
    };
    resolve(bgClipNames_, bgClips);
    resolve(sfxClipNames_, sfxClips);
}

void SoundManager::Play_BGAudio(AudioKey audioKey) {
    if (!isBGMOn) return;
    const int i = static_cast<int>(audioKey);
    if (i < 0 || i >= static_cast<int>(bgClips.size())) {
        eng::Log::Errorf("Play_BGAudio: background key {} is outside the {} background clips", i, bgClips.size());
        return;
    }
    bgAudioSource->clip = bgClips[static_cast<size_t>(i)];
    bgAudioSource->Play();
}

void SoundManager::Stop_BGAudio() { bgAudioSource->Stop(); }

void SoundManager::Stop_AllAudio() {
    bgAudioSource->Stop();
    for (auto& source : sfxAudioSources) source->Stop();
}

bool SoundManager::HasEffectClip(AudioKey audioKey, const char* operation) const {
    const int i = static_cast<int>(audioKey);
    if (i >= 0 && i < static_cast<int>(sfxClips.size())) return true;
    eng::Log::Errorf("{}: effect key {} is outside the {} effect clips", operation, i, sfxClips.size());
    return false;
}

void SoundManager::Play_SFXAudio(AudioKey audioKey) {
    if (!isSFXOn) return;
    if (!HasEffectClip(audioKey, "Play_SFXAudio")) return;
    // The last source belongs to the looped effect, even while it is idle.
    const int oneShotSources = static_cast<int>(sfxAudioSources.size()) - 1;
    for (int i = 0; i < oneShotSources; ++i) {
        eng::AudioSource* source = sfxAudioSources[static_cast<size_t>(i)].Get();
        if (source->isPlaying()) continue;
        source->clip = sfxClips[static_cast<size_t>(audioKey)];
        source->Play();
        return;
    }
}

void SoundManager::Play_SFXAudio(AudioKey audioKey, int loopTime) {
    if (!isSFXOn || isLoopingSFX) return;
    // Checked before the routine takes the loop slot: a request that cannot play must not keep
    // every later looped effect out.
    if (!HasEffectClip(audioKey, "Play_SFXAudio")) return;
    if (sfxAudioSources.empty()) {
        eng::Log::Error("Play_SFXAudio: the sound manager has no effect sources for a looped effect");
        return;
    }
    StartRoutine(PlayLoopIE(audioKey, loopTime));
}

eng::Routine SoundManager::PlayLoopIE(AudioKey audioKey, int loopTime) {
    isLoopingSFX = true;
    eng::AudioSource* loopSource = sfxAudioSources.back().Get();
    const eng::AudioClipPtr clip = sfxClips[static_cast<size_t>(audioKey)];
    loopSource->clip = clip;
    loopSource->Play();
    // Real time, as the mixer plays: on game time a paused game (time scale 0 under a panel)
    // would hold the wait while the looping source goes on repeating the clip.
    co_await eng::RealSeconds{(clip ? clip->length() : 0.f) * static_cast<float>(loopTime)};
    loopSource->Stop();
    isLoopingSFX = false;
}

void SoundManager::ToggleSound() {
    isSFXOn = !isSFXOn;
    SaveSettingData(SettingType::SFXSound, isSFXOn);
}

void SoundManager::ToggleMusic() {
    isBGMOn = !isBGMOn;
    SaveSettingData(SettingType::BGMusic, isBGMOn);
}

void SoundManager::SaveSettingData(SettingType type, bool isEnable) {
    GameDataManager::Instance->settingData->Set_SettingData(type, isEnable);
    InitRestrictSetting();
}

void SoundManager::InitRestrictSetting() {
    SettingData* settings = GameDataManager::Instance->settingData;
    isBGMOn = settings->Get_SettingData(SettingType::BGMusic);
    isSFXOn = settings->Get_SettingData(SettingType::SFXSound);
    isVibrateOn = settings->Get_SettingData(SettingType::Vibrate);
    // Turning music on always starts the calm track, whatever a chapter had chosen before.
    const bool playing = bgAudioSource->isPlaying();
    if (isBGMOn && !playing)
        Play_BGAudio(AudioKey::Bg_Normal);
    else if (!isBGMOn && playing)
        bgAudioSource->Stop();
}

void SoundManager::Play_Vibrate(VibrationType vibeType) {
    if (!isVibrateOn) return;
    // Impact pulses only: the haptics layer never falls back to a long plain vibration.
    switch (vibeType) {
        case VibrationType::medium:
            eng::Haptics::Pulse(eng::HapticStrength::Medium);
            break;
        case VibrationType::heavy:
            eng::Haptics::Pulse(eng::HapticStrength::Heavy);
            break;
        default:
            eng::Haptics::Pulse(eng::HapticStrength::Light);
            break;
    }
}

ENG_REGISTER_COMPONENT(SoundManager)
