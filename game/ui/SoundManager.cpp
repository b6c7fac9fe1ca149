/*
 * Gates every sound and pulse on the player's switches and routes effects to a pool source, the
 * loop source or an object's own source. Awake has to run first: it fills the clip lists, which
 * are indexed by AudioKey, and records the base volumes that later scaling starts from. A request
 * then passes the switch, the key check, the choice of source and the placement before it plays
 * and is noted for captions. Switch changes go through the setting record and are read back from
 * there, so the members mirror what is stored.
 */
#include "game/ui/SoundManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Haptics.h"
#include "game/core/GameDataManager.h"
#include "game/ui/SoundBank.h"
#include "game/ui/SoundCaption.h"

void SoundManager::Describe(eng::TypeBuilder<SoundManager>& t) {
    // The data supplies only clip names; ResolveClipNames turns them into clips during Awake.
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
    // Has to come before InitRestrictSetting, which may start Bg_Normal at once and needs bgClips
    // filled.
    ResolveClipNames();
    bgAudioSource->loop = true;
    // Only the last source loops: with four sources that is index 3, while 0 to 2 play their clip
    // once.
    for (size_t i = 0; i < sfxAudioSources.size(); ++i) sfxAudioSources[i]->loop = i + 1 == sfxAudioSources.size();
    isLoopingSFX = false;
    // The volumes are captured before InitRestrictSetting scales them. Captured afterwards, they
    // would already contain the player's setting and every later change would multiply on top of
    // it.
    bgBaseVolume_ = bgAudioSource->volume;
    sfxBaseVolumes_.clear();
    for (const auto& source : sfxAudioSources) sfxBaseVolumes_.push_back(source ? source->volume : 1.f);
    InitRestrictSetting();
}

// Scales from the recorded base, not from the current volume, so repeated calls do not compound: a
// base of 0.8 at 0.5 gives 0.4 however often it is set. The second bound skips sources that have
// no recorded base.
void SoundManager::SetVolumes(float music, float effects) {
    if (bgAudioSource) bgAudioSource->volume = bgBaseVolume_ * music;
    for (size_t i = 0; i < sfxAudioSources.size() && i < sfxBaseVolumes_.size(); ++i)
        if (sfxAudioSources[i]) sfxAudioSources[i]->volume = sfxBaseVolumes_[i] * effects;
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
    // Installed before the lookups below, so that Find can reach the bank for names the library
    // does not hold yet.
    SoundBank::Install(library);
    auto resolve = [&library](const std::vector<std::string>& names, std::vector<eng::AudioClipPtr>& out) {
        out.clear();
        for (const std::string& name : names) {
            eng::AudioClipPtr clip = library.Find(name);
            if (!clip) eng::Log::Errorf("SoundManager: no audio clip named '{}'", name);
            // A missing clip is still pushed, as null. Skipping it would shift every later clip
            // down by one and break the match between AudioKey and index.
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

// Leaves isBGMOn alone, so with music still on in the record the next InitRestrictSetting starts
// the calm track again.
void SoundManager::Stop_BGAudio() { bgAudioSource->Stop(); }

void SoundManager::Stop_AllAudio() {
    bgAudioSource->Stop();
    for (auto& source : sfxAudioSources) source->Stop();
}

// Checks the index range only; a slot whose name found no clip is null and still passes.
bool SoundManager::HasEffectClip(AudioKey audioKey, const char* operation) const {
    const int i = static_cast<int>(audioKey);
    if (i >= 0 && i < static_cast<int>(sfxClips.size())) return true;
    eng::Log::Errorf("{}: effect key {} is outside the {} effect clips", operation, i, sfxClips.size());
    return false;
}

// The size is cast to int before the subtraction, so an empty pool gives -1 and the loop is
// skipped instead of the count wrapping round. Returns null when every one-shot source is busy.
eng::AudioSource* SoundManager::FreeOneShotSource() const {
    // The last source belongs to the looped effect, even while it is idle.
    const int oneShotSources = static_cast<int>(sfxAudioSources.size()) - 1;
    for (int i = 0; i < oneShotSources; ++i) {
        eng::AudioSource* source = sfxAudioSources[static_cast<size_t>(i)].Get();
        if (!source->isPlaying()) return source;
    }
    return nullptr;
}

// Pool sources are reused, so the flat case has to undo an earlier placement: it clears the blend
// and returns the source to its parent's origin. ActiveCaptions later reads the blend to tell
// placed sounds from flat ones.
void SoundManager::Place(eng::AudioSource& source, const eng::Vec3* at) {
    if (!at) {
        source.spatialBlend = 0;
        source.transform().SetLocalPosition({0, 0, 0});
        return;
    }
    source.transform().SetPosition(*at);
    source.spatialBlend = 1;
    source.minDistance = kPlacedMinDistance;
    source.maxDistance = kPlacedMaxDistance;
}

// Call it after Play, since a source that is not playing is ignored. Any earlier entry for the
// same source is erased first, which keeps one entry per source and puts the newest at the end.
void SoundManager::Captioned(AudioKey audioKey, eng::AudioSource& source) {
    if (SoundCaption::Term(audioKey).empty() || !source.isPlaying()) return;
    std::erase_if(sounding_, [&source](const Sounding& s) { return s.source == &source; });
    sounding_.push_back({audioKey, &source, source.clip});
}

std::vector<SoundManager::HeardCaption> SoundManager::ActiveCaptions() {
    // An entry goes when its source is gone, has stopped or holds another clip. The clip test
    // matters when a source is reused for an effect without a caption: Captioned returns early
    // then and leaves the old entry behind.
    std::erase_if(sounding_, [](const Sounding& s) {
        const eng::AudioSource* source = s.source.Get();
        return !source || !source->isPlaying() || source->clip != s.clip;
    });
    std::vector<HeardCaption> heard;
    for (const Sounding& s : sounding_)
        heard.push_back({s.key, s.source->spatialBlend > 0, s.source->transform().position()});
    return heard;
}

void SoundManager::Play_SFXAudio(AudioKey audioKey) { PlayOneShot(audioKey, nullptr); }

void SoundManager::Play_SFXAudioAt(AudioKey audioKey, const eng::Vec3& position) { PlayOneShot(audioKey, &position); }

// A null `at` means a flat sound. The source is placed before Play so that it does not start from
// where its previous effect was.
void SoundManager::PlayOneShot(AudioKey audioKey, const eng::Vec3* at) {
    if (!isSFXOn) return;
    if (!HasEffectClip(audioKey, "Play_SFXAudio")) return;
    eng::AudioSource* source = FreeOneShotSource();
    if (!source) return;
    Place(*source, at);
    source->clip = sfxClips[static_cast<size_t>(audioKey)];
    source->Play();
    Captioned(audioKey, *source);
}

// Does not ask whether the source is busy: the new clip replaces the one it holds.
void SoundManager::Play_SFXAudioAt(AudioKey audioKey, eng::AudioSource& source) {
    if (!isSFXOn) return;
    if (!HasEffectClip(audioKey, "Play_SFXAudioAt")) return;
    source.clip = sfxClips[static_cast<size_t>(audioKey)];
    source.Play();
    Captioned(audioKey, source);
}

void SoundManager::Play_SFXAudioAt(AudioKey audioKey, const eng::Transform& on) {
    if (eng::AudioSource* own = on.gameObject().GetComponent<eng::AudioSource>())
        Play_SFXAudioAt(audioKey, *own);
    else
        Play_SFXAudioAt(audioKey, on.position());
}

void SoundManager::Play_SFXAudio(AudioKey audioKey, int loopTime) { StartLoop(audioKey, loopTime, nullptr); }

void SoundManager::Play_SFXAudioAt(AudioKey audioKey, const eng::Vec3& position, int loopTime) {
    StartLoop(audioKey, loopTime, &position);
}

void SoundManager::StartLoop(AudioKey audioKey, int loopTime, const eng::Vec3* at) {
    if (!isSFXOn || isLoopingSFX) return;
    // Checked before the routine takes the loop slot: a request that cannot play must not keep
    // every later looped effect out.
    if (!HasEffectClip(audioKey, "Play_SFXAudio")) return;
    if (sfxAudioSources.empty()) {
        eng::Log::Error("Play_SFXAudio: the sound manager has no effect sources for a looped effect");
        return;
    }
    // Placed here because PlayLoopIE is not given a position.
    Place(*sfxAudioSources.back(), at);
    StartRoutine(PlayLoopIE(audioKey, loopTime));
}

// Holds the loop slot from its first line to its last. The source repeats by itself, as Awake set
// its loop flag, so the routine only waits and then stops it: a clip of 1.5 seconds with loopTime
// 4 is stopped after 6. A null clip waits zero seconds, which frees the slot again.
eng::Routine SoundManager::PlayLoopIE(AudioKey audioKey, int loopTime) {
    isLoopingSFX = true;
    eng::AudioSource* loopSource = sfxAudioSources.back().Get();
    const eng::AudioClipPtr clip = sfxClips[static_cast<size_t>(audioKey)];
    loopSource->clip = clip;
    loopSource->Play();
    Captioned(audioKey, *loopSource);
    // Real time, as the mixer plays: on game time a paused game (time scale 0 under a panel)
    // would hold the wait while the looping source goes on repeating the clip.
    co_await eng::RealSeconds{(clip ? clip->length() : 0.f) * static_cast<float>(loopTime)};
    loopSource->Stop();
    isLoopingSFX = false;
}

// Blocks later requests only; effects already playing are not stopped by the refresh that follows.
void SoundManager::ToggleSound() {
    isSFXOn = !isSFXOn;
    SaveSettingData(SettingType::SFXSound, isSFXOn);
}

void SoundManager::ToggleCaptions() {
    isCaptionOn = !isCaptionOn;
    SaveSettingData(SettingType::Captions, isCaptionOn);
}

void SoundManager::ToggleMusic() {
    isBGMOn = !isBGMOn;
    SaveSettingData(SettingType::BGMusic, isBGMOn);
}

// Stores first and refreshes second, because InitRestrictSetting overwrites every switch with what
// the record returns.
void SoundManager::SaveSettingData(SettingType type, bool isEnable) {
    GameDataManager::Instance->settingData->Set_SettingData(type, isEnable);
    InitRestrictSetting();
}

// The switches are read before the music is touched, since Play_BGAudio returns early while
// isBGMOn is false. A track that is already playing with music on is left as it is, so calling
// this again does not restart it.
void SoundManager::InitRestrictSetting() {
    SettingData* settings = GameDataManager::Instance->settingData;
    isBGMOn = settings->Get_SettingData(SettingType::BGMusic);
    isSFXOn = settings->Get_SettingData(SettingType::SFXSound);
    isVibrateOn = settings->Get_SettingData(SettingType::Vibrate);
    isCaptionOn = settings->Get_SettingData(SettingType::Captions);
    SetVolumes(settings->Get_Value(SettingValue::MusicVolume), settings->Get_Value(SettingValue::EffectsVolume));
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
        // Light and any value not listed above share this pulse.
        default:
            eng::Haptics::Pulse(eng::HapticStrength::Light);
            break;
    }
}

ENG_REGISTER_COMPONENT(SoundManager)
