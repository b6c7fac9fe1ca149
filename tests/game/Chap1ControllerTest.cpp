// Chapter 1's cues come from its chapter file: the file must say what the chapter's story table
// says, and the script must play what the file says.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/SceneFile.h"
#include "engine/platform/Haptics.h"
#include "engine/store/Prefs.h"
#include "game/core/Chap1Controller.h"
#include "game/core/Constant.h"
#include "game/core/DataAsset.h"
#include "game/interaction/LankyHand.h"
#include "game/services/ads/AdsManager.h"
#include "tests/game/AdsTestSupport.h"
#include "tests/game/ChapterWorld.h"
#include "tests/game/HandWorld.h"

namespace {

using handtest::HandWorld;
using Vex::InputManager::InputType;

bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

ChapterInforSO ChapterOne() {
    ChapterInforSO info;
    EXPECT_TRUE(DataAsset::Load("chapters/Chapter 1", info));
    return info;
}

// The story table of chapter 1, by quest: what starting there and entering there do. Quests
// past the end of the file are not checked; the file must not invent cues the table lacks.
struct StoryRow {
    std::vector<AudioKey> startSounds;
    std::vector<std::pair<AudioKey, int>> enterSounds;  // effect, times repeated (0: once)
    std::vector<VibrationType> vibrations;
};

StoryRow ChapterOneStory(int quest) {
    switch (quest) {
        case 0:
            return {{AudioKey::FindNewPlayMate}, {}, {}};
        case 1:
        case 5:
        case 8:
            return {{}, {{AudioKey::FootSound, 5}}, {}};
        case 7:
            return {{}, {{AudioKey::ElectricOn, 0}}, {VibrationType::heavy}};
        case 12:
            return {{}, {}, {VibrationType::light}};
        default:
            return {};
    }
}

TEST(Chap1Controller, TheChapterFileHoldsTheStoryTable) {
    const ChapterInforSO info = ChapterOne();
    ASSERT_EQ(info.allQuest.size(), 14u) << "the chapter's script runs from quest 0 to 13";
    Chap1Controller script;
    const std::vector<int>& ads = script.QuestsWithAds();
    EXPECT_EQ(ads, (std::vector<int>{4, 6, 8, 10}));
    for (size_t q = 0; q < info.allQuest.size(); ++q) {
        const QuestInfor& entry = info.allQuest[q];
        const StoryRow row = ChapterOneStory(static_cast<int>(q));
        EXPECT_EQ(entry.hands, (std::vector<Hand>{Hand::Blue, Hand::Red})) << q;
        ASSERT_EQ(entry.startSounds.size(), row.startSounds.size()) << q;
        for (size_t i = 0; i < row.startSounds.size(); ++i) {
            EXPECT_EQ(entry.startSounds[i].key, row.startSounds[i]) << q;
            EXPECT_EQ(entry.startSounds[i].loopTime, 0) << q;
        }
        ASSERT_EQ(entry.enterSounds.size(), row.enterSounds.size()) << q;
        for (size_t i = 0; i < row.enterSounds.size(); ++i) {
            EXPECT_EQ(entry.enterSounds[i].key, row.enterSounds[i].first) << q;
            EXPECT_EQ(entry.enterSounds[i].loopTime, row.enterSounds[i].second) << q;
        }
        EXPECT_EQ(entry.enterVibrations, row.vibrations) << q;
        EXPECT_EQ(entry.enterMusic, -1) << q;
        EXPECT_EQ(entry.interstitial, std::find(ads.begin(), ads.end(), static_cast<int>(q)) != ads.end()) << q;
        EXPECT_EQ(entry.startPoint.size(), 4u) << q;
    }
}

struct ChapterOneWorld {
    explicit ChapterOneWorld(bool handsShown = true) : h(handsShown) {
        h.gm->_chapterInfor = ChapterOne();
        script = h.w.Create("Chapter")->AddComponent<Chap1Controller>();
        h.gm->chapterController = script;
    }
    HandWorld h;
    Chap1Controller* script = nullptr;
};

// The chapter opens with both launchers and both buttons, wherever it resumes; only a start at
// quest 0 plays the meeting sting.
TEST(Chap1Controller, EveryStartGivesBothHandsAndOnlyQuestZeroPlaysTheSting) {
    for (int quest : {0, 3}) {
        ChapterOneWorld c(false);
        HandWorld& h = c.h;
        ASSERT_FALSE(h.left->gameObject().activeSelf());
        c.script->OnInitQuest(quest);
        EXPECT_TRUE(h.left->gameObject().activeSelf()) << quest;
        EXPECT_TRUE(h.right->gameObject().activeSelf()) << quest;
        EXPECT_TRUE(h.Button(InputType::BlueHand)->gameObject().activeSelf()) << quest;
        EXPECT_TRUE(h.Button(InputType::RedHand)->gameObject().activeSelf()) << quest;
        EXPECT_EQ(Has(h.Sounding(), "FindNewPlayMate"), quest == 0) << quest;
    }
}

// Footsteps on entering quest 1, nothing on the quest after; a quest the file does not have
// is reported and plays nothing.
TEST(Chap1Controller, EnteringAQuestPlaysItsCuesAndAnUnknownQuestIsAnError) {
    struct Case {
        int quest;
        bool footsteps;
        bool error;
    };
    for (const Case c : {Case{1, true, false}, Case{2, false, false}, Case{14, false, true}}) {
        ChapterOneWorld world;
        world.h.Silence();
        eng::LogCapture log;
        world.script->OnQuestInteract(c.quest);
        const eng::AudioSource* loop = world.h.sfx.back();
        EXPECT_EQ(loop->isPlaying() && loop->clip && loop->clip->name() == "FootSound", c.footsteps) << c.quest;
        EXPECT_EQ(log.ContainsPart("has no quest 14"), c.error) << c.quest;
    }
}

// The fixed list decides the interstitial; a file that disagrees with it is reported.
TEST(Chap1Controller, TheFixedAdQuestsShowTheInterstitialAndOverruleTheFile) {
    struct Case {
        int quest;
        bool fileSaysAd;
        bool shown;
        bool error;
    };
    for (const Case c : {Case{4, true, true, false}, Case{3, false, false, false}, Case{2, true, false, true},
                         Case{4, false, true, true}}) {
        adstest::KitGuard guard;
        auto state = std::make_shared<adstest::ScriptedAds::State>();
        Orbis::Ads::AdsManager::testMode = false;
        Orbis::Ads::AdsManager::adapterFactory = [state] { return std::make_unique<adstest::ScriptedAds>(state); };
        ChapterOneWorld world;
        world.h.w.Create("[AdsManager]")->AddComponent<Orbis::Ads::AdsManager>();
        world.h.w.Step();
        world.h.gm->_chapterInfor.allQuest[static_cast<size_t>(c.quest)].interstitial = c.fileSaysAd;
        eng::LogCapture log;
        world.script->OnQuestInteract(c.quest);
        EXPECT_EQ(state->Count("ShowInterstitial"), c.shown ? 1 : 0) << c.quest;
        EXPECT_EQ(log.ContainsPart("the fixed list wins"), c.error) << c.quest;
    }
}

// Cues chapter 1 does not use yet still play from the file: a track change, a vibration, the
// right hand taken away.
TEST(Chap1Controller, AFileEntryChangesTheTrackVibratesAndSetsTheHands) {
    eng::Haptics::SetGamepad(nullptr);
    ChapterOneWorld world;
    HandWorld& h = world.h;
    QuestInfor& entry = h.gm->_chapterInfor.allQuest[2];
    entry.enterMusic = static_cast<int>(AudioKey::Bg_High);
    entry.enterVibrations = {VibrationType::heavy};
    entry.enterSounds = {{AudioKey::ElectricOn, 0}};
    entry.hands = {Hand::Blue, Hand::NoneRight};
    h.Silence();
    eng::LogCapture log;
    world.script->OnQuestInteract(2);
    const eng::AudioSource* bg = SoundManager::Instance->bgAudioSource.Get();
    ASSERT_TRUE(bg->clip);
    EXPECT_EQ(bg->clip->name(), "Bg_High");
    EXPECT_TRUE(Has(h.Sounding(), "ElectricOn"));
    EXPECT_TRUE(log.ContainsPart("a heavy pulse"));
    world.script->OnInitQuest(2);
    EXPECT_TRUE(h.Button(InputType::BlueHand)->gameObject().activeSelf());
    EXPECT_FALSE(h.Button(InputType::RedHand)->gameObject().activeSelf()) << "no right hand, no right button";
}

eng::AnimationClipPtr Clip(const std::string& name, bool loop) {
    auto clip = std::make_shared<eng::AnimationClip>();
    clip->name = name;
    clip->length = 3;
    clip->loop = loop;
    return clip;
}

// Chapter 1 played through the game manager over its real chapter file, resumed at `quest`,
// with a scripted ad network and the long arm of the ending.
struct ChapterOneRun {
    explicit ChapterOneRun(int quest) {
        Orbis::Ads::AdsManager::testMode = false;
        Orbis::Ads::AdsManager::adapterFactory = [s = ads] { return std::make_unique<adstest::ScriptedAds>(s); };
        cw.w.Create("[AdsManager]")->AddComponent<Orbis::Ads::AdsManager>();
        cw.w.engine.BeginBatch();  // the animator wakes with its states set
        eng::GameObject* arm = cw.w.Create("LongArm");
        animator = arm->AddComponent<eng::Animator>();
        animator->states = {{"Hidden", "", 1}, {"Grab", "", 1}};
        animator->transitions = {{"Hidden", "Grab", "Play", "", true, false}};
        animator->SetClip("Hidden", Clip("Hidden", true));
        animator->SetClip("Grab", Clip("Grab", false));
        lanky = arm->AddComponent<LankyHand>();
        lanky->Animator = animator;
        cw.w.engine.EndBatch();
        cw.Save(0, quest);
        cw.AddPlainQuests(14);
        // The manager wakes with chapter 1's file and script in place, as the scene loads it.
        cw.w.engine.BeginBatch();
        cw.StartChapter(0);
        cw.gm->_chapterInfor = ChapterOne();
        script = cw.w.Create("Chapter")->AddComponent<Chap1Controller>();
        script->animLankyHand = lanky;
        cw.gm->chapterController = script;
        cw.w.engine.EndBatch();
        cw.w.Step(2);
    }
    int AdShows(const std::string& where, int level) const {
        int n = 0;
        for (const Orbis::AnalyticsEvent& e : events.events) {
            if (e.name.find("ad_show") == std::string::npos) continue;
            bool placed = false, leveled = false;
            for (const auto& [key, value] : e.params) {
                placed = placed || (key == "af_where" && value == where);
                leveled = leveled || (key == "af_level" && value == std::to_string(level));
            }
            n += placed && leveled;
        }
        return n;
    }

    adstest::KitGuard guard;
    std::shared_ptr<adstest::ScriptedAds::State> ads = std::make_shared<adstest::ScriptedAds::State>();
    adstest::EventRecorder events;
    flowtest::ChapterWorld cw;
    eng::Animator* animator = nullptr;
    LankyHand* lanky = nullptr;
    Chap1Controller* script = nullptr;
};

// Play moving on into quest 7 wakes the store's power with one strong pulse; into quest 6 it
// asks for the quest-clear interstitial at the level of quest 6.
TEST(Chap1Controller, EnteringQuestSevenVibratesStronglyOnceAndSixShowsTheQuestClearAd) {
    eng::Haptics::SetGamepad(nullptr);
    ChapterOneRun run(5);
    ASSERT_EQ(run.cw.gm->CurrentQuest(), 5);
    EXPECT_EQ(run.ads->Count("ShowInterstitial"), 0) << "resuming at 5 shows none";

    run.cw.Advance();
    run.cw.w.Step();
    ASSERT_EQ(run.cw.gm->CurrentQuest(), 6);
    EXPECT_EQ(run.ads->Count("ShowInterstitial"), 1);
    EXPECT_EQ(run.AdShows("quest_clear", 6), 1) << "the analytics write Quest_Clear in lower case";

    eng::LogCapture log;
    run.cw.Advance();
    run.cw.w.Step();
    ASSERT_EQ(run.cw.gm->CurrentQuest(), 7);
    int heavy = 0, light = 0;
    for (const std::string& line : log.Texts()) {
        heavy += line.find("a heavy pulse") != std::string::npos;
        light += line.find("a light pulse") != std::string::npos;
    }
    EXPECT_EQ(heavy, 1);
    EXPECT_EQ(light, 0);
    EXPECT_TRUE(Has(run.cw.Sounding(), "ElectricOn"));
    EXPECT_EQ(run.ads->Count("ShowInterstitial"), 1) << "7 is no ad quest";
}

// The long arm takes Tansy whether the chapter enters the ending or resumes there, and not
// a quest earlier.
TEST(Chap1Controller, TheEndingStartsTheGrabOnEnteringAndOnResuming) {
    struct Case {
        int resumeAt;
        bool advance;
        bool grabbing;
    };
    for (const Case c : {Case{12, false, false}, Case{12, true, true}, Case{13, false, true}}) {
        ChapterOneRun run(c.resumeAt);
        if (c.advance) run.cw.Advance();
        run.cw.w.Step();
        EXPECT_EQ(run.animator->IsInState("Grab"), c.grabbing) << c.resumeAt << " " << c.advance;
    }
}

// The shipped scene resumed at the ending: its long arm, bound to the script, carries Tansy off
// at the grab and is gone when the grab ends.
TEST(Chap1Controller, ResumingTheSceneAtTheEndingTheLongArmCarriesTansyOff) {
    gametest::SavedDataScope scope;
    std::string record = gametest::kFreshPlayerRecord;
    record.replace(record.find("\"currentQuest\":0"), 16, "\"currentQuest\":13");
    eng::Prefs::SetString(Constant::DataKey_PlayerData, record);
    scope.w.engine.buildList = {"_Game/Scenes/Chapter 1"};
    eng::SceneFile::InstallSceneResolver();
    ASSERT_TRUE(scope.w.engine.LoadSceneNow("_Game/Scenes/Chapter 1"));
    scope.w.Step(2);
    eng::GameObject* room = eng::Engine::Get().Find("Quest13");
    ASSERT_NE(room, nullptr);
    eng::Transform* tansy = room->transform().Find("Tansy");
    eng::Transform* arm = room->transform().Find("LongArm");
    ASSERT_TRUE(tansy && arm);
    auto* lanky = arm->gameObject().GetComponent<LankyHand>();
    ASSERT_NE(lanky, nullptr);
    EXPECT_EQ(lanky->tansy.Get(), tansy);
    EXPECT_EQ(tansy->parent(), &room->transform()) << "not taken yet";

    scope.w.Run(2.0);
    EXPECT_EQ(tansy->parent(), lanky->hand.Get()) << "in the arm's hand after the grab";
    scope.w.Run(1.5);
    EXPECT_FALSE(arm->gameObject().activeInHierarchy()) << "the arm has withdrawn with her";
}

}  // namespace
