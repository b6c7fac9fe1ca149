// Chapter 3's script: no right hand, a green hand lent for quests 1 to 3, and the chaser that
// sleeps until quest 10 and then hunts. The chase start plays once whether the chapter enters
// quest 10 or resumes there, and again on every revive during the chase.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneFile.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/store/Prefs.h"
#include "game/core/Chap3Controller.h"
#include "game/core/Constant.h"
#include "game/core/DataAsset.h"
#include "game/core/RevivePanel.h"
#include "game/interaction/Fuzzle.h"
#include "tests/game/HandWorld.h"

namespace {

using handtest::HandWorld;
using Vex::InputManager::InputType;

ChapterInforSO ChapterThree() {
    ChapterInforSO info;
    EXPECT_TRUE(DataAsset::Load("chapters/Chapter 3", info));
    return info;
}

// The file holds the hands of the story (the right hand gone, green for quests 1 to 3) and the
// fixed interstitials; the chase cues are the script's, so the file has none for them.
TEST(Chap3Controller, TheChapterFileHoldsTheStoryTable) {
    const ChapterInforSO info = ChapterThree();
    ASSERT_EQ(info.allQuest.size(), 12u) << "the chapter's script runs from quest 0 to 11";
    EXPECT_EQ(info.requiredToyAmount, 10);
    Chap3Controller script;
    const std::vector<int>& ads = script.QuestsWithAds();
    EXPECT_EQ(ads, (std::vector<int>{4, 7, 8, 9}));
    for (size_t q = 0; q < info.allQuest.size(); ++q) {
        const QuestInfor& entry = info.allQuest[q];
        std::vector<Hand> hands{Hand::Blue, Hand::Red, Hand::NoneRight};
        if (q >= 1 && q <= 3) hands.push_back(Hand::Green);
        EXPECT_EQ(entry.hands, hands) << q;
        EXPECT_EQ(entry.enterMusic, -1) << q;
        EXPECT_TRUE(entry.enterVibrations.empty()) << q;
        EXPECT_EQ(entry.interstitial, std::find(ads.begin(), ads.end(), static_cast<int>(q)) != ads.end()) << q;
        EXPECT_EQ(entry.startPoint.size(), 4u) << q;
    }
}

struct ChapterThreeHands {
    ChapterThreeHands() {
        h.gm->_chapterInfor = ChapterThree();
        script = h.w.Create("Chapter")->AddComponent<Chap3Controller>();
        script->lanky = h.w.Create("Lanky")->AddComponent<Fuzzle>();
        h.gm->chapterController = script;
    }
    bool Green() const { return h.greenModel->activeSelf(); }
    bool RightButton() { return h.Button(InputType::RedHand)->gameObject().activeSelf(); }
    HandWorld h;
    Chap3Controller* script = nullptr;
};

// Wherever the chapter resumes the right hand is gone, except that the lent green hand (with
// its button) is there for quests 1 to 3.
TEST(Chap3Controller, ResumingGivesTheGreenHandOnlyForQuestsOneToThree) {
    for (int quest : {0, 1, 3, 4, 11}) {
        ChapterThreeHands c;
        c.script->OnInitQuest(quest);
        const bool lent = quest >= 1 && quest <= 3;
        EXPECT_EQ(c.Green(), lent) << quest;
        EXPECT_FALSE(c.h.redModel->activeSelf()) << quest;
        EXPECT_EQ(c.RightButton(), lent) << quest;
        EXPECT_TRUE(c.h.Button(InputType::BlueHand)->gameObject().activeSelf()) << quest;
    }
}

// Played through, the hand is lent on entering quest 1 and taken back on entering quest 4, so
// play and a resume agree on the hands of every quest.
TEST(Chap3Controller, EnteringQuestOneLendsTheGreenHandAndQuestFourTakesItBack) {
    ChapterThreeHands c;
    c.script->OnInitQuest(0);
    ASSERT_FALSE(c.Green());
    c.script->OnQuestInteract(1);
    EXPECT_TRUE(c.Green());
    EXPECT_TRUE(c.RightButton());
    c.script->OnQuestInteract(2);
    c.script->OnQuestInteract(3);
    EXPECT_TRUE(c.Green()) << "still lent";
    c.script->OnQuestInteract(4);
    EXPECT_FALSE(c.Green());
    EXPECT_FALSE(c.RightButton());
}

// The shipped scene resumed from a save at `quest`, its chaser and its start found by name.
class ChapterThreeScene {
public:
    explicit ChapterThreeScene(int quest) {
        std::string record = gametest::kFreshPlayerRecord;
        record.replace(record.find("\"currentChapter\":0"), 18, "\"currentChapter\":2");
        record.replace(record.find("\"currentQuest\":0"), 16, "\"currentQuest\":" + std::to_string(quest));
        eng::Prefs::SetString(Constant::DataKey_PlayerData, record);
        scope.w.engine.buildList = {"_Game/Scenes/Chapter 3"};
        eng::SceneFile::InstallSceneResolver();
        loaded = scope.w.engine.LoadSceneNow("_Game/Scenes/Chapter 3");
        scope.w.Step(2);
        if (eng::GameObject* go = eng::Engine::Get().Find("Lanky")) lanky = go->GetComponent<Fuzzle>();
        if (eng::GameObject* go = eng::Engine::Get().Find("LankyStart")) start = &go->transform();
    }

    // How many sources play the effect now: one per time it was played.
    static int Playing(const std::string& effect) {
        int n = 0;
        for (const auto& source : SoundManager::Instance->sfxAudioSources)
            n += source && source->isPlaying() && source->clip && source->clip->name() == effect;
        return n;
    }
    std::string Track() const {
        const eng::AudioSource* bg = SoundManager::Instance->bgAudioSource.Get();
        return bg && bg->clip && bg->isPlaying() ? bg->clip->name() : "";
    }
    bool Awake() const {
        return lanky->gameObject().activeInHierarchy() && lanky->enabled() && lanky->animator->enabled() &&
               lanky->collider->enabled();
    }
    float FromStart() const { return glm::length(lanky->transform().position() - start->position()); }
    float FromPlayer() const {
        return glm::length(lanky->transform().position() - GameManager::Instance->character->transform().position());
    }

    gametest::SavedDataScope scope;
    bool loaded = false;
    Fuzzle* lanky = nullptr;
    eng::Transform* start = nullptr;
};

// Resuming at the chase (or after it began) plays its start once: the high track, one chase
// cry, the chaser at its start, awake and running at the player. Resuming earlier leaves it
// asleep and silent.
TEST(Chap3Controller, ResumingAtTheChasePlaysItsStartOnceAndTheChaserRuns) {
    struct Case {
        int quest;
        bool chasing;
    };
    for (const Case c : {Case{9, false}, Case{10, true}, Case{11, true}}) {
        ChapterThreeScene s(c.quest);
        ASSERT_TRUE(s.loaded && s.lanky && s.start) << c.quest;
        ASSERT_EQ(GameManager::Instance->CurrentQuest(), c.quest);
        EXPECT_EQ(s.Playing("Alert"), c.chasing ? 1 : 0) << c.quest;
        EXPECT_EQ(s.Playing("LankyStartChase"), c.chasing ? 1 : 0) << c.quest;
        EXPECT_EQ(s.Awake(), c.chasing) << c.quest;
        EXPECT_EQ(s.Track() == "Bg_High", c.chasing) << c.quest;
        if (!c.chasing) continue;
        EXPECT_LT(s.FromStart(), 0.5f) << c.quest;
        EXPECT_TRUE(s.lanky->animator->GetBool(eng::Animator::StringToHash("Run"))) << c.quest;
        const float before = s.FromPlayer();
        s.scope.w.Run(0.8);
        EXPECT_LT(s.FromPlayer(), before - 1.f) << c.quest << ": it closes in";
    }
}

// Entering the chase in play wakes the sleeper and plays the start once; a revive during the
// chase plays it again and puts the chaser back at its start.
TEST(Chap3Controller, EnteringTheChaseStartsItAndAReviveStartsItAgain) {
    ChapterThreeScene s(9);
    ASSERT_TRUE(s.loaded && s.lanky && s.start);
    GameManager::Instance->NextQuestSetUp();
    ASSERT_EQ(GameManager::Instance->CurrentQuest(), 10);
    EXPECT_EQ(s.Playing("Alert"), 1);
    EXPECT_EQ(s.Playing("LankyStartChase"), 1);
    EXPECT_TRUE(s.Awake());
    EXPECT_EQ(s.Track(), "Bg_High");
    s.scope.w.Run(1.0);
    ASSERT_GT(s.FromStart(), 1.f) << "it has set off";
    for (const auto& source : SoundManager::Instance->sfxAudioSources) source->Stop();

    RevivePanel::OnRevive.Invoke();
    GameManager::Instance->ResetCurrentQuest();
    EXPECT_EQ(s.Playing("Alert"), 1);
    EXPECT_EQ(s.Playing("LankyStartChase"), 1);
    EXPECT_LT(s.FromStart(), 0.5f);
    EXPECT_TRUE(s.Awake());
}

// The last quest asks the chaser for both the bait and the grate. Wherever the player waits
// on the grate's stripes or past them, the chaser's way from the shutter crosses the bait and
// then drops it in before it can reach the player: a chaser that went round the bait and fell
// in would leave the quest unfinishable, and one that caught a player on the stripes unfair.
TEST(Chap3Controller, TheChaserTakesTheBaitAndFallsInWhereverThePlayerWaitsOnOrBeyondTheGrate) {
    struct Spot {
        const char* where;
        float x, z;
    };
    for (const Spot spot :
         {Spot{"by the exit", 0.f, 159.5f}, Spot{"the exit's left corner", -3.6f, 161.3f},
          Spot{"the exit's right corner", 3.6f, 161.3f}, Spot{"on the grate's end", 3.6f, 154.f},
          Spot{"on the stripes' near edge", 0.f, 153.f}, Spot{"on the stripes' near edge by the wall", 3.6f, 153.f},
          Spot{"past the grate, left wall", -3.6f, 155.3f}, Spot{"past the grate, right wall", 3.6f, 155.3f}}) {
        ChapterThreeScene s(11);
        ASSERT_TRUE(s.loaded && s.lanky) << spot.where;
        GameManager::Instance->character->SetPositionAndRotation({spot.x, 0.f, spot.z}, eng::Quat{1, 0, 0, 0}, true);
        s.scope.w.Run(30.0);
        EXPECT_EQ(GameManager::Instance->CurrentQuest(), 12) << spot.where << ": the chapter should be over";
        EXPECT_FALSE(s.lanky->agent->enabled()) << spot.where << ": it should be in the grate";
    }
}

}  // namespace
