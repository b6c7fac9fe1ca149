// Captions of the effects that tell the player something: what the panel shows while such an
// effect sounds, from which side and how near, and the switch that turns them off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SavedDataFixture.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/data/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/CaptionPanel.h"
#include "game/ui/SoundManager.h"

namespace {

// A sound manager with two one-shot sources and the loop source (every effect 0.8 s long), a
// listener at the origin facing +z, and the caption panel; 0.1 s frames.
struct CaptionWorld : gametest::SavedDataScope {
    // Plain pointers set by the constructor; the components belong to objects in the world w and
    // must not be deleted here.
    SoundManager* sound = nullptr;
    eng::AudioListener* ear = nullptr;
    CaptionPanel* panel = nullptr;

    // An empty savedSettings leaves the player's setting record untouched; anything else is stored
    // as that record.
    explicit CaptionWorld(const std::string& savedSettings = "") {
        // With 0.1 s frames an effect of 0.8 s lasts eight steps, which is what the step counts in
        // the tests rest on.
        w.dt = 0.1;
        // Must be stored before the sound manager is created, because the manager takes its
        // switches from this record.
        if (!savedSettings.empty()) eng::Prefs::SetString("PlayerSetting", savedSettings);
        eng::Localization::SetLanguage("English");
        StartManager();
        // The batch keeps the components from waking until the sources, clips and panel parts are
        // all assigned.
        w.engine.BeginBatch();
        eng::GameObject* go = w.Create("SoundManager");
        sound = go->AddComponent<SoundManager>();
        sound->bgAudioSource = Source(go, "Bg");
        // The order counts: the last source is the loop source, and the two before it play the
        // one-shot effects.
        for (int i = 0; i < 3; ++i) sound->sfxAudioSources.emplace_back(Source(go, "Sfx" + std::to_string(i)));
        const auto clip = [](double seconds) {
            return eng::AudioClip::Create("tone", std::vector<float>(static_cast<size_t>(seconds * 44100), 0.25f));
        };
        for (int i = 0; i < AudioKeys::kBackgroundCount; ++i) sound->bgClips.push_back(clip(10));
        for (int i = 0; i < AudioKeys::kEffectCount; ++i) sound->sfxClips.push_back(clip(0.8));
        ear = w.Create("Ear")->AddComponent<eng::AudioListener>();
        eng::RectTransform* root = eng::RectTransform::Create("Captions");
        panel = root->gameObject().AddComponent<CaptionPanel>();
        eng::RectTransform* box = eng::RectTransform::Create("Box", &root->transform());
        panel->box = box->gameObject().AddComponent<eng::Image>();
        panel->text = eng::RectTransform::Create("Text", &box->transform())->gameObject().AddComponent<eng::Text>();
        w.engine.EndBatch();
    }
    eng::AudioSource* Source(eng::GameObject* parent, const std::string& name) {
        auto* s = w.Create(name, &parent->transform())->AddComponent<eng::AudioSource>();
        s->playOnAwake = false;
        return s;
    }
    // Runs one frame before reading, so that the panel has caught up. Each call therefore also
    // moves time on by 0.1 s.
    std::string Shown() {
        w.Step();
        return panel->Shown();
    }
};

// The three repeats last 2.4 s. Two readings, 19 steps and a third reading reach 2.2 s, where the
// caption still shows; two more steps and the last reading reach 2.5 s, where it must be gone.
TEST(Captions, FootstepLoopIsCaptionedForItsLengthAndTurnsWithTheListener) {
    CaptionWorld c;
    c.sound->Play_SFXAudioAt(AudioKey::Fuzzle_Foostep, {-3, 0, 0}, 3);  // 3 x 0.8 s
    EXPECT_EQ(c.Shown(), "[heavy footsteps, left, close]");
    c.ear->transform().SetEulerAngles({0, 180, 0});
    EXPECT_EQ(c.Shown(), "[heavy footsteps, right, close]") << "the listener turned round";
    c.w.Step(19);
    EXPECT_EQ(c.Shown(), "[heavy footsteps, right, close]") << "2.2 s: still looping";
    c.w.Step(2);
    EXPECT_EQ(c.Shown(), "") << "the loop is over";
    EXPECT_FALSE(c.panel->box->gameObject().activeSelf());
}

TEST(Captions, SideAndNearnessOfAPlacedSound) {
    struct Case {
        eng::Vec3 at;
        const char* shown;
    };
    // The larger horizontal offset decides the side: {5, 0, 2} is right although it also lies
    // ahead. Height adds no word of its own, as {0, 2, -3} shows.
    const Case cases[] = {
        {{0, 0, 12}, "[a growl, ahead, far]"},
        {{0, 2, -3}, "[a growl, behind, close]"},
        {{5, 0, 2}, "[a growl, right, close]"},
        {{-20, 0, 8}, "[a growl, left, far]"},
    };
    for (const Case& k : cases) {
        // A new world for each row, so the growl of the row before cannot still be sounding.
        CaptionWorld c;
        c.sound->Play_SFXAudioAt(AudioKey::Fuzzle_Growl, k.at);
        EXPECT_EQ(c.Shown(), k.shown);
    }
}

TEST(Captions, FlatEffectsNameTheSoundAloneAndUncaptionedOnesShowNothing) {
    CaptionWorld c;
    eng::GameObject* bare = c.w.Create("Bare");
    bare->transform().SetPosition({-3, 0, 0});
    // The effect has no caption, but it must still be placed: it borrows the manager's first
    // one-shot source, which moves to the object's position.
    c.sound->Play_SFXAudioAt(AudioKey::Switch, bare->transform());  // no source of its own
    EXPECT_EQ(c.Shown(), "");
    eng::AudioSource* placed = c.sound->sfxAudioSources[0].Get();
    EXPECT_EQ(placed->spatialBlend, 1.f);
    EXPECT_EQ(placed->transform().position(), eng::Vec3(-3, 0, 0));
    c.sound->Play_SFXAudio(AudioKey::Alert);
    EXPECT_EQ(c.Shown(), "[an alarm]");
    EXPECT_EQ(c.sound->sfxAudioSources[1]->spatialBlend, 0.f) << "a flat effect on the next source";
    // Lets both effects run out, so the scream below gets the first source again and must undo its
    // spatial blend.
    c.w.Step(8);
    c.sound->Play_SFXAudio(AudioKey::GirlScream);  // the placed source is free again
    EXPECT_EQ(c.Shown(), "[a scream]");
    EXPECT_EQ(placed->spatialBlend, 0.f) << "flat again";
}

TEST(Captions, OnACreaturesOwnSourceTheCaptionFollowsItUntilItStops) {
    CaptionWorld c;
    eng::GameObject* creature = c.w.Create("Creature");
    creature->transform().SetPosition({0, 0, 10});
    auto* steps = creature->AddComponent<eng::AudioSource>();
    steps->playOnAwake = false;
    // The creature's source loops by itself, so the caption ends with Stop() and not with the
    // length of the clip.
    steps->loop = true;
    steps->spatialBlend = 1;
    c.sound->Play_SFXAudioAt(AudioKey::Fuzzle_Foostep, creature->transform());
    EXPECT_TRUE(steps->isPlaying()) << "on the creature's own source";
    EXPECT_EQ(c.Shown(), "[heavy footsteps, ahead, far]");
    creature->transform().SetPosition({-2, 0, 1});
    c.w.Step(20);  // longer than the clip: it loops
    EXPECT_EQ(c.Shown(), "[heavy footsteps, left, close]");
    steps->Stop();
    EXPECT_EQ(c.Shown(), "");
}

// Turning captions off hides them without stopping the sound. Only two frames pass after the growl
// starts, 0.2 s of its 0.8 s, so it can still be captioned when the switch goes back on.
TEST(Captions, SwitchedOffTheyStayHiddenAndTheChoiceIsSaved) {
    CaptionWorld c;
    c.sound->ToggleCaptions();
    EXPECT_FALSE(c.sound->isCaptionOn);
    EXPECT_NE(c.Stored("PlayerSetting").find("\"isCaptionAllowed\":false"), std::string::npos);
    c.sound->Play_SFXAudioAt(AudioKey::Fuzzle_Growl, {0.5f, 0, 1});
    EXPECT_EQ(c.Shown(), "");
    c.sound->ToggleCaptions();
    EXPECT_EQ(c.Shown(), "[a growl, ahead, close]") << "a sound still playing shows once they are back on";
}

TEST(Captions, TheSwitchLoadsFromTheRecordAndRecordsWithoutItReadOn) {
    struct Case {
        const char* record;
        bool on;
    };
    // The second record has no caption entry, which must read as on. Its effects switch is off,
    // which must not turn the captions off with it.
    const Case cases[] = {
        {R"({"isSFXAllowed":true,"isCaptionAllowed":false})", false},
        {R"({"isBGMusicAllowed":true,"isSFXAllowed":false,"isVibrateAllowed":true,"isReview":false})", true},
    };
    for (const Case& k : cases) {
        CaptionWorld c(k.record);
        EXPECT_EQ(c.sound->isCaptionOn, k.on) << k.record;
    }
}

}  // namespace
