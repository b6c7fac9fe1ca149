// Chapter 2's script: the right hand breaks on entering quest 2 and stays broken whenever the
// chapter resumes later, with the error effect but without replaying the breaking sounds.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/core/Chap2Controller.h"
#include "game/core/DataAsset.h"
#include "tests/game/HandWorld.h"

namespace {

using handtest::HandWorld;
using Vex::InputManager::InputType;

bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

ChapterInforSO ChapterTwo() {
    ChapterInforSO info;
    EXPECT_TRUE(DataAsset::Load("chapters/Chapter 2", info));
    return info;
}

struct ChapterTwoWorld {
    ChapterTwoWorld() {
        h.gm->_chapterInfor = ChapterTwo();
        fx = h.w.Create("FxError");
        fx->SetActive(false);
        script = h.w.Create("Chapter")->AddComponent<Chap2Controller>();
        script->fxError = fx;
        h.gm->chapterController = script;
        h.Silence();
    }
    bool RightHandBroken() {
        return !h.redModel->activeSelf() && !h.Button(InputType::RedHand)->gameObject().activeSelf();
    }
    HandWorld h;
    eng::GameObject* fx = nullptr;
    Chap2Controller* script = nullptr;
};

// What the chapter's story asks of its file, quest by quest: which hands a start there gives,
// what entering plays, and the interstitials of the fixed list.
TEST(Chap2Controller, TheChapterFileHoldsTheStoryTable) {
    const ChapterInforSO info = ChapterTwo();
    ASSERT_GE(info.allQuest.size(), 8u);
    EXPECT_EQ(info.requiredToyAmount, 5);
    Chap2Controller script;
    const std::vector<int>& ads = script.QuestsWithAds();
    EXPECT_EQ(ads, (std::vector<int>{4, 7, 8, 9}));
    for (size_t q = 0; q < info.allQuest.size(); ++q) {
        const QuestInfor& entry = info.allQuest[q];
        std::vector<Hand> hands{Hand::Blue, Hand::Red};
        if (q >= 2) hands.push_back(Hand::NoneRight);
        if (q >= 14) hands.push_back(Hand::Green);
        EXPECT_EQ(entry.hands, hands) << q;
        std::vector<AudioKey> enter;
        if (q == 1 || q == 4 || q == 11) enter = {AudioKey::ElectricOn};
        if (q == 2) enter = {AudioKey::BrokenHand, AudioKey::FindNewPlayMate};
        if (q == 9) enter = {AudioKey::FootSound};
        if (q == 14) enter = {AudioKey::ReachRig_On};
        std::vector<AudioKey> got;
        for (const SoundCue& cue : entry.enterSounds) got.push_back(cue.key);
        EXPECT_EQ(got, enter) << q;
        EXPECT_TRUE(entry.startSounds.empty()) << q;
        EXPECT_EQ(entry.interstitial, std::find(ads.begin(), ads.end(), static_cast<int>(q)) != ads.end()) << q;
        EXPECT_EQ(entry.startPoint.size(), 4u) << q;
    }
}

// Resuming before the break keeps both hands and no sparks; resuming after it shows the broken
// hand and the error effect, silently: the breaking sounds belong to the moment it breaks.
TEST(Chap2Controller, ResumingAfterTheBreakShowsTheBrokenHandWithoutItsSounds) {
    struct Case {
        int quest;
        bool broken;
    };
    for (const Case c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{5, true}}) {
        ChapterTwoWorld world;
        world.script->OnInitQuest(c.quest);
        EXPECT_EQ(world.RightHandBroken(), c.broken) << c.quest;
        EXPECT_TRUE(world.h.Button(InputType::BlueHand)->gameObject().activeSelf()) << c.quest;
        EXPECT_EQ(world.fx->activeSelf(), c.broken) << c.quest;
        EXPECT_FALSE(Has(world.h.Sounding(), "BrokenHand")) << c.quest;
        EXPECT_FALSE(Has(world.h.Sounding(), "FindNewPlayMate")) << c.quest;
    }
}

// Entering quest 2 in play breaks the hand there and then: the hand goes, the launcher sparks
// on the right launcher, and the break and the girl's humming are heard. Quest 3 does nothing
// of the kind.
TEST(Chap2Controller, EnteringQuestTwoBreaksTheHandWithItsSounds) {
    for (int quest : {2, 3}) {
        ChapterTwoWorld world;
        world.script->OnInitQuest(1);
        world.h.Silence();
        world.script->OnQuestInteract(quest);
        const bool breaks = quest == 2;
        EXPECT_EQ(world.RightHandBroken(), breaks) << quest;
        EXPECT_EQ(world.fx->activeSelf(), breaks) << quest;
        EXPECT_EQ(Has(world.h.Sounding(), "BrokenHand"), breaks) << quest;
        EXPECT_EQ(Has(world.h.Sounding(), "FindNewPlayMate"), breaks) << quest;
        if (breaks) {
            EXPECT_EQ(world.fx->transform().parent(), &world.h.right->transform()) << "sparks on the launcher";
        }
    }
}

// From quest 14 the right launcher carries the green hand and its button is back; the old
// error effect still shows the launcher's damage.
TEST(Chap2Controller, FromQuestFourteenTheRightHandIsGreen) {
    ChapterTwoWorld world;
    auto& quests = world.h.gm->_chapterInfor.allQuest;
    quests.resize(15, quests.back());
    quests[14].hands = {Hand::Blue, Hand::Red, Hand::NoneRight, Hand::Green};
    world.script->OnInitQuest(14);
    EXPECT_TRUE(world.h.greenModel->activeSelf());
    EXPECT_FALSE(world.h.redModel->activeSelf());
    EXPECT_TRUE(world.h.Button(InputType::RedHand)->gameObject().activeSelf());
    EXPECT_TRUE(world.fx->activeSelf());
}

}  // namespace
