// Chapter 4's script and scene: the chapter file holds the story's cues; the script brings the
// monster out on the stage at quest 8 (again on a revive there) and takes it away at 10; the
// fight quest of the stage is left through its FightExit.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneFile.h"
#include "engine/store/Prefs.h"
#include "game/core/Chap4Controller.h"
#include "game/core/Constant.h"
#include "game/core/DataAsset.h"
#include "game/core/FightExit.h"
#include "game/core/FightQuest.h"
#include "game/core/IngamePanelManager.h"
#include "game/core/RevivePanel.h"
#include "game/interaction/Fuzzle.h"
#include "game/interaction/HandShot.h"
#include "game/interaction/MyCharacterController.h"
#include "game/interaction/StretchHand.h"
#include "game/services/ads/AdsManager.h"
#include "tests/game/AdsTestSupport.h"
#include "tests/game/ChapterWorld.h"

namespace {

ChapterInforSO ChapterFour() {
    ChapterInforSO info;
    EXPECT_TRUE(DataAsset::Load("chapters/Chapter 4", info));
    return info;
}

// The story table of chapter 4, by quest: the effects entering plays (effect, times repeated;
// 0 once) and the vibrations.
std::vector<std::pair<AudioKey, int>> EnterSounds(int quest) {
    switch (quest) {
        case 1:
            return {{AudioKey::Fuzzle_Foostep, 4}};
        case 6:
            return {{AudioKey::Fuzzle_Foostep, 5}};
        case 8:
            return {{AudioKey::Alert, 0}, {AudioKey::Fuzzle_Growl, 10}};
        default:
            return {};
    }
}

TEST(Chap4Controller, TheChapterFileHoldsTheStoryTable) {
    const ChapterInforSO info = ChapterFour();
    ASSERT_EQ(info.allQuest.size(), 15u);
    Chap4Controller script;
    const std::vector<int>& ads = script.QuestsWithAds();
    EXPECT_EQ(ads, (std::vector<int>{4, 7, 11, 14}));
    for (size_t q = 0; q < info.allQuest.size(); ++q) {
        const QuestInfor& entry = info.allQuest[q];
        EXPECT_EQ(entry.hands, (std::vector<Hand>{Hand::Blue, Hand::Red, Hand::Green})) << q;
        std::vector<std::pair<AudioKey, int>> got;
        for (const SoundCue& cue : entry.enterSounds) got.emplace_back(cue.key, cue.loopTime);
        EXPECT_EQ(got, EnterSounds(static_cast<int>(q))) << q;
        EXPECT_TRUE(entry.startSounds.empty()) << q;
        const std::vector<VibrationType> pulse =
            q == 8 ? std::vector<VibrationType>{VibrationType::light} : std::vector<VibrationType>{};
        EXPECT_EQ(entry.enterVibrations, pulse) << q;
        EXPECT_EQ(entry.enterMusic, -1) << q;
        EXPECT_EQ(entry.interstitial, std::find(ads.begin(), ads.end(), static_cast<int>(q)) != ads.end()) << q;
        EXPECT_EQ(entry.startPoint.size(), 4u) << q;
    }
}

// The shipped scene of chapter 4 loaded headless from a save at `quest`, with a scripted ad
// network to count the interstitials.
struct ChapterFourScene {
    explicit ChapterFourScene(int quest) {
        Orbis::Ads::AdsManager::testMode = false;
        Orbis::Ads::AdsManager::adapterFactory = [s = ads] { return std::make_unique<adstest::ScriptedAds>(s); };
        std::string record = gametest::kFreshPlayerRecord;
        record.replace(record.find("\"currentChapter\":0"), 18, "\"currentChapter\":3");
        record.replace(record.find("\"currentQuest\":0"), 16, "\"currentQuest\":" + std::to_string(quest));
        eng::Prefs::SetString(Constant::DataKey_PlayerData, record);
        scope.w.Create("[AdsManager]")->AddComponent<Orbis::Ads::AdsManager>();
        scope.w.engine.buildList = {"_Game/Scenes/Chapter 4"};
        eng::SceneFile::InstallSceneResolver();
        loaded = scope.w.engine.LoadSceneNow("_Game/Scenes/Chapter 4");
        scope.w.Step(2);
        if (!loaded) return;
        script = eng::Engine::Get().Find("ChapterController")->GetComponent<Chap4Controller>();
        // Find skips inactive objects; the script holds the monster either way.
        if (script && script->fuzzle) monster = &script->fuzzle->gameObject();
        mark = eng::Engine::Get().Find("FuzzleMark");
    }
    bool MonsterOut() const { return monster && monster->activeSelf(); }
    float FromMark() const { return glm::distance(monster->transform().position(), mark->transform().position()); }
    // The looped effect now sounding, or "".
    std::string Looping() const {
        const auto& sources = SoundManager::Instance->sfxAudioSources;
        const eng::AudioSource* loop = sources.back().Get();
        return loop && loop->isPlaying() && loop->clip ? loop->clip->name() : "";
    }
    HandShot* RightLauncher() const {
        auto* controller = GameManager::Instance->character->GetComponent<MyCharacterController>();
        return controller->stretchHand->redHand.Get();
    }

    adstest::KitGuard guard;
    std::shared_ptr<adstest::ScriptedAds::State> ads = std::make_shared<adstest::ScriptedAds::State>();
    gametest::SavedDataScope scope;
    bool loaded = false;
    Chap4Controller* script = nullptr;
    eng::GameObject* monster = nullptr;
    eng::GameObject* mark = nullptr;
};

// Started on the stage the monster is already out at its mark, facing the way the mark faces;
// started anywhere else it is nowhere.
TEST(Chap4Controller, ResumingOnTheStageTheMonsterIsOutAtItsMarkAndElsewhereHidden) {
    for (int quest : {0, 7, 8, 9, 10}) {
        ChapterFourScene scene(quest);
        ASSERT_TRUE(scene.loaded && scene.script && scene.monster && scene.mark) << quest;
        EXPECT_EQ(scene.MonsterOut(), quest == 8) << quest;
        if (quest != 8) continue;
        EXPECT_LT(scene.FromMark(), 0.3f) << "two frames after the start it has barely moved";
        const float facing = glm::dot(scene.monster->transform().forward(), scene.mark->transform().forward());
        EXPECT_GT(facing, 0.99f) << "turned the mark's way";
    }
}

// Entering the stage in play brings the monster out at the mark, facing straight down the
// level (not the mark's way); entering quest 10 takes it away, and the quests between leave it.
TEST(Chap4Controller, EnteringQuestEightBringsTheMonsterOutAndTenTakesItAway) {
    ChapterFourScene scene(7);
    ASSERT_TRUE(scene.loaded);
    scene.script->OnQuestInteract(8);
    ASSERT_TRUE(scene.MonsterOut());
    EXPECT_LT(scene.FromMark(), 0.01f);
    EXPECT_GT(glm::dot(scene.monster->transform().forward(), eng::Vec3{0, 0, 1}), 0.999f);
    scene.script->OnQuestInteract(9);
    EXPECT_TRUE(scene.MonsterOut()) << "still out behind the shut door";
    scene.script->OnQuestInteract(10);
    EXPECT_FALSE(scene.MonsterOut());
}

// Caught on the stage and revived, the player finds the monster back at its mark and hears the
// growls again, with no interstitial: 8 is not an ad quest. A revive at quest 7, which is one,
// shows the interstitial again, so the count does see revives.
TEST(Chap4Controller, RevivingOnTheStageSendsTheMonsterBackAndGrowlsWithoutAnAd) {
    struct Case {
        int quest;
        bool monster;
        bool ad;
    };
    for (const Case c : {Case{8, true, false}, Case{7, false, true}}) {
        ChapterFourScene scene(c.quest);
        ASSERT_TRUE(scene.loaded) << c.quest;
        scene.scope.w.Run(1.5);  // it walks off its mark toward the player
        if (c.monster) {
            ASSERT_GT(scene.FromMark(), 1.f) << "chasing before the catch";
            ASSERT_EQ(scene.Looping(), "") << "no growls yet on a resume";
        }
        const int adsBefore = scene.ads->Count("ShowInterstitial");

        RevivePanel::OnRevive.Invoke();
        GameManager::Instance->ResetCurrentQuest();
        scene.scope.w.Step();

        EXPECT_EQ(scene.MonsterOut(), c.monster) << c.quest;
        if (c.monster) {
            EXPECT_LT(scene.FromMark(), 0.3f);
            EXPECT_EQ(scene.Looping(), "Fuzzle_Growl");
        }
        EXPECT_EQ(scene.ads->Count("ShowInterstitial") - adsBefore, c.ad ? 1 : 0) << c.quest;
    }
}

// A player new to the fight needs a moment to read the hint and find the doorway: standing still
// at the quest's start they are caught, but not before a few seconds have passed, whether they
// resume on the stage or are revived there.
TEST(Chap4Controller, TheMonsterGivesAStandingPlayerAFewSecondsBeforeTheCatch) {
    for (const bool revived : {false, true}) {
        ChapterFourScene scene(8);
        ASSERT_TRUE(scene.loaded);
        if (revived) {
            RevivePanel::OnRevive.Invoke();
            GameManager::Instance->ResetCurrentQuest();
        }
        constexpr double kStep = 0.1;
        double caught = -1;
        for (double t = 0; t < 15 && caught < 0; t += kStep) {
            scene.scope.w.Run(kStep);
            if (IngamePanelManager::Instance()->IsRevivePanelOpen()) caught = t + kStep;
        }
        EXPECT_GT(caught, 4.0) << "revived " << revived << ": caught after " << caught << " s";
        EXPECT_LT(caught, 10.0) << "revived " << revived << ": it must still be a threat";
    }
}

// The right launcher carries the green hand wherever the chapter resumes: before the mace is
// taken, and after it, when the green hand taken back from behind the bricks comes last.
TEST(Chap4Controller, TheRightHandIsGreenWhereverTheChapterResumes) {
    for (int quest : {0, 3, 4, 12}) {
        ChapterFourScene scene(quest);
        ASSERT_TRUE(scene.loaded) << quest;
        HandShot* right = scene.RightLauncher();
        ASSERT_NE(right, nullptr);
        ASSERT_TRUE(right->greenHand && right->maceHand && right->redHand);
        EXPECT_TRUE(right->greenHand->activeSelf()) << quest;
        EXPECT_FALSE(right->maceHand->activeSelf()) << quest;
        EXPECT_FALSE(right->redHand->activeSelf()) << quest;
    }
}

// The fight quest never completes by itself: its way out moves the chapter on, but only for the
// player's body and only while the fight is the current quest.
TEST(FightExit, OnlyThePlayerReachingItDuringTheFightMovesTheChapterOn) {
    struct Case {
        const char* name;
        int startAt;
        bool hand;
        int after;
    };
    for (const Case c : {Case{"the fight", 1, false, 2}, Case{"before it", 0, false, 0},
                         Case{"a hand during it", 1, true, 1}, Case{"after it", 2, false, 2}}) {
        flowtest::ChapterWorld cw;
        cw.AddPlainQuests(1);
        FightQuest* fight = cw.AddQuest<FightQuest>();
        cw.AddPlainQuests(2);
        cw.Save(0, c.startAt);
        cw.StartChapter(0);
        cw.w.Step();
        FightExit* exit = cw.w.Create("Exit")->AddComponent<FightExit>();
        exit->quest = fight;
        ASSERT_EQ(cw.gm->CurrentQuest(), c.startAt) << c.name;
        exit->OnTriggerEnter(c.hand ? *cw.blueHand : *cw.body);
        EXPECT_EQ(cw.gm->CurrentQuest(), c.after) << c.name;
        fight->OnDoStep(0);
        EXPECT_EQ(cw.gm->CurrentQuest(), c.after) << c.name << ": a step of the fight quest changes nothing";
    }
}

}  // namespace
