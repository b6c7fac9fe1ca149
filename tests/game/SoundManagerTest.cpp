// The sound manager: background track and switches, the one-shot pool, the looped effect and
// haptic pulses, on synthetic clips of known length.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SavedDataFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/ui/AudioKey.h"
#include "game/ui/SoundManager.h"

namespace {

// The sample count is the length at 44100 samples a second; adding 0.5 before the cast rounds to
// the nearest whole sample, so 0.8 s gives 35280. The constant level is enough because these tests
// look at names, times and playing state, not at the sound itself.
eng::AudioClipPtr Tone(const std::string& name, double seconds) {
    return eng::AudioClip::Create(name, std::vector<float>(static_cast<size_t>(seconds * 44100 + 0.5), 0.25f));
}

// A source that was never given a clip reads as an empty string, so tests can compare names
// without checking for null first.
std::string ClipOf(const eng::AudioSource* s) { return s->clip ? s->clip->name() : ""; }

// A manager with `oneShots` one-shot sources plus the loop source, every effect 0.8 s long and
// every track 10 s, on 0.1 s frames.
struct SoundWorld : gametest::SavedDataScope {
    SoundManager* sound = nullptr;
    eng::AudioSource* bg = nullptr;
    std::vector<eng::AudioSource*> sfx;  // the last one is the loop source

    // The saved settings are written before StartManager and Build, so the sound manager finds
    // them when it starts. An empty string writes nothing and leaves the defaults, with all
    // switches on.
    explicit SoundWorld(int oneShots = 3, const std::string& savedSettings = "") {
        w.dt = 0.1;
        if (!savedSettings.empty()) eng::Prefs::SetString("PlayerSetting", savedSettings);
        StartManager();
        sound = Build("SoundManager", oneShots, bg, sfx);
    }

    SoundManager* Build(const std::string& name, int oneShots, eng::AudioSource*& bgOut,
                        std::vector<eng::AudioSource*>& sfxOut) {
        // The manager is added before its sources and clips exist, so its start-up has to wait for
        // EndBatch, when the lists below are complete. Without the batch it would start with
        // nothing to play. After EndBatch the calm track is already sounding, before any frame has
        // run.
        w.engine.BeginBatch();
        eng::GameObject* go = w.Create(name);
        SoundManager* m = go->AddComponent<SoundManager>();
        bgOut = Source(go, "Bg");
        sfxOut.clear();
        // The bound is inclusive to make room for the loop source at the end: 3 gives four
        // sources, 0 gives the loop source alone, and -1 gives none.
        for (int i = 0; i <= oneShots; ++i) sfxOut.push_back(Source(go, "Sfx" + std::to_string(i)));
        m->bgAudioSource = bgOut;
        for (eng::AudioSource* s : sfxOut) m->sfxAudioSources.emplace_back(s);
        // Both clip lists are filled in key order and start from zero, so a key's number is its
        // index in either list. The same number can therefore name a track in one and an effect in
        // the other.
        for (int i = 0; i < AudioKeys::kBackgroundCount; ++i)
            m->bgClips.push_back(Tone(AudioKeys::BackgroundName(static_cast<AudioKey>(i)), 10.0));
        for (int i = 0; i < AudioKeys::kEffectCount; ++i)
            m->sfxClips.push_back(Tone(AudioKeys::EffectName(static_cast<AudioKey>(i)), 0.8));
        w.engine.EndBatch();
        return m;
    }
    eng::AudioSource* Source(eng::GameObject* parent, const std::string& name) {
        auto* s = w.Create(name, &parent->transform())->AddComponent<eng::AudioSource>();
        // Sources must stay silent until the manager plays them, or the isPlaying checks would
        // prove nothing.
        s->playOnAwake = false;
        return s;
    }
    eng::AudioSource* loopSource() const { return sfx.back(); }  // needs at least one source
};

TEST(SoundManager, StartsTheCalmTrackWhenMusicIsAllowed) {
    SoundWorld s;
    EXPECT_TRUE(s.bg->isPlaying());
    EXPECT_EQ(ClipOf(s.bg), "Bg_Normal");
    EXPECT_TRUE(s.bg->loop);
    // Only the last source may loop: with four sources, i + 1 equals the size at index 3 alone.
    for (size_t i = 0; i < s.sfx.size(); ++i) EXPECT_EQ(s.sfx[i]->loop, i + 1 == s.sfx.size()) << i;
    EXPECT_TRUE(s.sound->isBGMOn && s.sound->isSFXOn && s.sound->isVibrateOn);
    EXPECT_FALSE(s.sound->isLoopingSFX);
}

TEST(SoundManager, WithMusicSwitchedOffNoTrackEverStarts) {
    SoundWorld s(3, R"({"isBGMusicAllowed":false})");
    EXPECT_FALSE(s.sound->isBGMOn);
    EXPECT_FALSE(s.bg->isPlaying());
    s.sound->Play_BGAudio(AudioKey::Bg_Normal);
    s.w.Step();
    EXPECT_FALSE(s.bg->isPlaying());
}

TEST(SoundManager, ValueTwoIsBrokenHandAsAnEffectAndBgNormalAsATrack) {
    SoundWorld s;
    // The manager starts on Bg_Normal, so another track is played first; otherwise the later check
    // for Bg_Normal would pass even if the request did nothing.
    s.sound->Play_BGAudio(AudioKey::Bg_High);
    ASSERT_EQ(ClipOf(s.bg), "Bg_High");
    s.sound->Play_SFXAudio(static_cast<AudioKey>(2));
    s.sound->Play_BGAudio(static_cast<AudioKey>(2));
    EXPECT_EQ(ClipOf(s.sfx[0]), "BrokenHand");
    EXPECT_EQ(ClipOf(s.bg), "Bg_Normal");
}

TEST(SoundManager, BusyPoolDropsOneShotsAndNeverBorrowsTheLoopSource) {
    SoundWorld s(3);
    const AudioKey keys[] = {AudioKey::Switch, AudioKey::Spray, AudioKey::Ting};
    for (AudioKey k : keys) s.sound->Play_SFXAudio(k);
    // Two frames bring the effects to about 0.2 s. A source restarted by the dropped request would
    // read zero and fail the check for more than 0.1 s.
    s.w.Step(2);
    s.sound->Play_SFXAudio(AudioKey::JumpScare);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ClipOf(s.sfx[static_cast<size_t>(i)]), AudioKeys::EffectName(keys[i]));
        EXPECT_TRUE(s.sfx[static_cast<size_t>(i)]->isPlaying());
        EXPECT_GT(s.sfx[static_cast<size_t>(i)]->time(), 0.1f) << "not restarted";
    }
    EXPECT_FALSE(s.loopSource()->isPlaying()) << "idle, and still not used for one-shots";
    EXPECT_EQ(ClipOf(s.loopSource()), "");

    // Together with the two earlier frames this makes 1.0 s, past the 0.8 s length of each effect.
    s.w.Step(8);  // every effect has ended
    s.sound->Play_SFXAudio(AudioKey::JumpScare);
    EXPECT_EQ(ClipOf(s.sfx[0]), "JumpScare") << "the first free source takes it";
    EXPECT_TRUE(s.sfx[0]->isPlaying());
}

TEST(SoundManager, PoolOfOneNeverPlaysOneShotsButStillLoops) {
    // The only source is the last one, which is kept for loops, so no source is left for
    // one-shots.
    SoundWorld s(0);
    ASSERT_EQ(s.sfx.size(), 1u);
    s.sound->Play_SFXAudio(AudioKey::Alert);
    EXPECT_FALSE(s.loopSource()->isPlaying());
    // Passing a repetition count sends the same key to the loop source instead of the pool.
    s.sound->Play_SFXAudio(AudioKey::Alert, 2);
    EXPECT_TRUE(s.loopSource()->isPlaying());
    EXPECT_EQ(ClipOf(s.loopSource()), "Alert");
}

TEST(SoundManager, LoopedEffectSoundsForItsRepetitionsThenStops) {
    SoundWorld s;
    s.sound->Play_SFXAudio(AudioKey::FootSound, 5);  // 5 x 0.8 s
    EXPECT_TRUE(s.sound->isLoopingSFX);
    // The loop lasts 5 x 0.8 = 4.0 s, which is 40 frames of 0.1 s. Stopping at 39 and then
    // stepping once more pins the end to a single frame.
    s.w.Step(39);
    EXPECT_TRUE(s.loopSource()->isPlaying()) << "3.9 s: the clip keeps looping";
    s.w.Step();
    EXPECT_FALSE(s.loopSource()->isPlaying()) << "4 s";
    EXPECT_FALSE(s.sound->isLoopingSFX);
}

// A panel that pauses the game (time scale 0) must not hold the loop open: the clip would go
// on repeating under the panel for as long as it stays up.
TEST(SoundManager, LoopedEffectEndsOnTimeWhileTheGameIsPaused) {
    SoundWorld s;
    s.sound->Play_SFXAudio(AudioKey::Fuzzle_Growl, 10);  // 10 x 0.8 s
    s.w.Step(10);
    // One second has passed, and from here scaled time stands still. The loop's end at 8.0 s is
    // reached only if the wait counts unscaled time: 10 frames before the pause, then 69 and 1
    // during it.
    eng::Time::SetTimeScale(0);
    s.w.Step(69);
    EXPECT_TRUE(s.loopSource()->isPlaying()) << "7.9 s: still within its ten repetitions";
    s.w.Step();
    EXPECT_FALSE(s.loopSource()->isPlaying()) << "8 s of real time, paused for 7 of them";
    EXPECT_FALSE(s.sound->isLoopingSFX);
    // Thirty more seconds under the pause, then ten after it, check that the loop ends once and
    // for all.
    s.w.Step(300);
    EXPECT_FALSE(s.loopSource()->isPlaying()) << "a long pause after it does not bring it back";
    eng::Time::SetTimeScale(1);
    s.w.Step(100);
    EXPECT_FALSE(s.loopSource()->isPlaying()) << "nor does resuming the game";
}

TEST(SoundManager, SecondLoopedRequestIsDroppedUntilTheFirstEnds) {
    SoundWorld s;
    s.sound->Play_SFXAudio(AudioKey::FootSound, 5);
    s.w.Step(10);
    s.sound->Play_SFXAudio(AudioKey::Fuzzle_Growl, 3);
    EXPECT_EQ(ClipOf(s.loopSource()), "FootSound");
    // Ten frames before and thirty now make the 4.0 s of the first loop. The refused request is
    // not queued: the slot is free afterwards, and the growl has to be asked for again.
    s.w.Step(30);
    ASSERT_FALSE(s.sound->isLoopingSFX);
    s.sound->Play_SFXAudio(AudioKey::Fuzzle_Growl, 3);
    EXPECT_EQ(ClipOf(s.loopSource()), "Fuzzle_Growl");
    EXPECT_TRUE(s.loopSource()->isPlaying());
}

TEST(SoundManager, StopAllSilencesALoopAtOnceButItsSlotStaysTakenUntilItsTimeIsUp) {
    SoundWorld s;
    s.sound->Play_SFXAudio(AudioKey::Switch);
    s.sound->Play_SFXAudio(AudioKey::Fuzzle_Foostep, 5);
    s.w.Step(10);
    s.sound->Stop_AllAudio();
    EXPECT_FALSE(s.loopSource()->isPlaying());
    EXPECT_FALSE(s.bg->isPlaying());
    EXPECT_FALSE(s.sfx[0]->isPlaying());
    // The flag tells whether the slot is taken, not whether anything is heard. Stopping the audio
    // does not cut the wait short, so the flag clears only after the full 5 x 0.8 s: 10 frames
    // before the stop and 30 after it.
    EXPECT_TRUE(s.sound->isLoopingSFX);
    s.sound->Play_SFXAudio(AudioKey::Alert, 2);
    EXPECT_FALSE(s.loopSource()->isPlaying()) << "dropped while the silenced loop still waits";
    s.w.Step(30);
    EXPECT_FALSE(s.sound->isLoopingSFX);
    s.sound->Play_SFXAudio(AudioKey::Alert, 2);
    EXPECT_TRUE(s.loopSource()->isPlaying());
}

TEST(SoundManager, SwitchingMusicBackOnRestartsTheCalmTrackWhateverPlayedBefore) {
    SoundWorld s;
    s.sound->Play_BGAudio(AudioKey::Bg_High);
    s.w.Step(5);
    s.sound->ToggleMusic();
    EXPECT_FALSE(s.sound->isBGMOn);
    EXPECT_FALSE(s.bg->isPlaying());
    EXPECT_FALSE(s.settings().Get_SettingData(SettingType::BGMusic));
    // The switch must reach the stored text as well as the settings in memory, or it would be lost
    // on the next start.
    EXPECT_NE(gametest::SavedDataScope::Stored("PlayerSetting").find(R"("isBGMusicAllowed":false)"), std::string::npos);
    // This refused request must not be remembered either: switching music on again below brings
    // back Bg_Normal, not Bg_High.
    s.sound->Play_BGAudio(AudioKey::Bg_High);
    EXPECT_FALSE(s.bg->isPlaying()) << "music is off";

    s.sound->ToggleMusic();
    EXPECT_TRUE(s.bg->isPlaying());
    EXPECT_EQ(ClipOf(s.bg), "Bg_Normal");
    EXPECT_FLOAT_EQ(s.bg->time(), 0.f) << "from the start";
    EXPECT_TRUE(s.settings().Get_SettingData(SettingType::BGMusic));
}

TEST(SoundManager, SoundSwitchDropsNewEffectsButLeavesTrackAndSoundingEffects) {
    SoundWorld s;
    s.sound->Play_BGAudio(AudioKey::Bg_High);
    s.sound->Play_SFXAudio(AudioKey::Spray);
    // One frame leaves the spray at 0.1 s of its 0.8 s, so it is still sounding when the switch is
    // turned off.
    s.w.Step();
    s.sound->ToggleSound();
    EXPECT_FALSE(s.sound->isSFXOn);
    EXPECT_FALSE(s.settings().Get_SettingData(SettingType::SFXSound));
    EXPECT_EQ(ClipOf(s.bg), "Bg_High");
    EXPECT_TRUE(s.bg->isPlaying());
    EXPECT_TRUE(s.sfx[0]->isPlaying()) << "already sounding";
    s.sound->Play_SFXAudio(AudioKey::Ting);
    s.sound->Play_SFXAudio(AudioKey::Ting, 3);
    // With the first source busy, the second is the one a new one-shot would have taken, so its
    // silence shows that the request was dropped.
    EXPECT_FALSE(s.sfx[1]->isPlaying());
    EXPECT_FALSE(s.sound->isLoopingSFX);
}

struct PulseCase {
    VibrationType type;
    const char* strength;
};

class Pulses : public ::testing::TestWithParam<PulseCase> {};

TEST_P(Pulses, MapToImpactStrengthsAndStopWithVibrationOff) {
    SoundWorld s;
    {
        // The inner scope ends this capture before the second one starts, so the pulse logged here
        // cannot be mistaken for one made with vibration off.
        eng::LogCapture log;
        s.sound->Play_Vibrate(GetParam().type);
        EXPECT_TRUE(log.ContainsPart(std::string("a ") + GetParam().strength + " pulse")) << GetParam().strength;
    }
    s.settings().Set_SettingData(SettingType::Vibrate, false);
    // The setting is changed behind the manager's back, without its own toggle, so the manager has
    // to read the settings again before the change takes effect.
    s.sound->InitRestrictSetting();
    eng::LogCapture log;
    s.sound->Play_Vibrate(GetParam().type);
    EXPECT_FALSE(log.ContainsPart("Haptics"));
}

// The last case casts 9, which is none of the three named strengths, and expects the light pulse
// as the fallback.
INSTANTIATE_TEST_SUITE_P(SoundManager, Pulses,
                         ::testing::Values(PulseCase{VibrationType::light, "light"},
                                           PulseCase{VibrationType::medium, "medium"},
                                           PulseCase{VibrationType::heavy, "heavy"},
                                           PulseCase{static_cast<VibrationType>(9), "light"}));

// Keys past the end of a clip list play nothing and, for a looped request, must not hold the
// loop slot: that would silence every later looped effect for the rest of the run.
TEST(SoundManager, KeysOutsideTheClipListsPlayNothingAndKeepTheLoopSlotFree) {
    SoundWorld s;
    eng::LogCapture log;
    s.sound->Play_SFXAudio(static_cast<AudioKey>(36));
    // The fixture makes one clip for each background key, numbered from zero, so 3 is the first
    // index past the end. The track already playing must carry on.
    s.sound->Play_BGAudio(static_cast<AudioKey>(3));
    s.sound->Play_SFXAudio(static_cast<AudioKey>(40), 3);
    EXPECT_FALSE(s.sfx[0]->isPlaying());
    EXPECT_EQ(ClipOf(s.bg), "Bg_Normal");
    EXPECT_FALSE(s.sound->isLoopingSFX);
    EXPECT_TRUE(log.ContainsPart("effect key 40"));
    EXPECT_TRUE(log.ContainsPart("background key 3"));
    // A count of 1 is still a looped request. It is accepted only if the bad key above left the
    // slot free.
    s.sound->Play_SFXAudio(AudioKey::Alert, 1);
    EXPECT_TRUE(s.loopSource()->isPlaying());
}

// A scene without effect sources has no loop source to take: the request is refused at once
// instead of reading past the list or holding the loop slot.
TEST(SoundManager, NoEffectSourcesRefusesLoopedEffects) {
    // With -1 the fixture's loop over sources never runs, so the list is empty. loopSource() must
    // not be called in this test, since back() on an empty vector is undefined.
    SoundWorld s(-1);
    ASSERT_TRUE(s.sfx.empty());
    eng::LogCapture log;
    s.sound->Play_SFXAudio(AudioKey::Alert);
    s.sound->Play_SFXAudio(AudioKey::Alert, 2);
    EXPECT_FALSE(s.sound->isLoopingSFX);
    EXPECT_TRUE(log.ContainsPart("no effect sources"));
}

// A manager placed in a later scene destroys itself; until its object is gone it must not
// start a second background track beside the first manager's.
TEST(SoundManager, LaterCopyPlaysNothingAndTheFirstKeepsItsTrack) {
    SoundWorld s;
    s.sound->Play_BGAudio(AudioKey::Bg_High);
    s.w.Step(5);
    // The track is about 0.5 s in by now. A restart would put it back near zero, below this value
    // after the three frames that follow.
    const float before = s.bg->time();
    eng::AudioSource* copyBg = nullptr;
    std::vector<eng::AudioSource*> copySfx;
    // The builder captures locals by reference, which holds because the scene is loaded and
    // stepped within this test. Build writes the copy's sources into them for the checks below.
    s.w.engine.sceneBuilders["Later"] = [&](std::string&) {
        s.Build("SoundManagerCopy", 3, copyBg, copySfx);
        return true;
    };
    ASSERT_TRUE(eng::SceneManager::LoadScene("Later"));
    s.w.Step();
    ASSERT_NE(copyBg, nullptr);
    EXPECT_FALSE(copyBg->isPlaying());
    // After the first frame the slot still belongs to the first manager, and two more frames are
    // allowed for the copy's object to disappear.
    EXPECT_EQ(SoundManager::Instance.Get(), s.sound);
    s.w.Step(2);
    EXPECT_EQ(s.w.engine.Find("SoundManagerCopy"), nullptr);
    EXPECT_EQ(ClipOf(s.bg), "Bg_High");
    EXPECT_GT(s.bg->time(), before) << "not restarted";
    int playing = 0;
    // Counting every source in the engine also catches an effect or track started by any other
    // object; the one left playing is the first manager's track.
    for (eng::AudioSource* a : s.w.engine.FindObjectsOfType<eng::AudioSource>()) playing += a->isPlaying() ? 1 : 0;
    EXPECT_EQ(playing, 1);
}

}  // namespace
