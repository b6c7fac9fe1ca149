#include <gtest/gtest.h>

#include <algorithm>

#include "game/core/Chap1Controller.h"
#include "tests/game/HandWorld.h"

namespace {

using handtest::HandWorld;
using Vex::InputManager::InputType;

bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

}  // namespace

// The chapter opens with both launchers and both buttons, wherever it resumes; only a fresh
// start at quest 0 plays the meeting sting.
TEST(Chap1Controller, EveryStartGivesBothHandsAndOnlyQuestZeroPlaysTheSting) {
    for (int quest : {0, 3}) {
        HandWorld h(false);
        auto* script = h.w.Create("Chapter")->AddComponent<Chap1Controller>();
        h.gm->chapterController = script;
        ASSERT_FALSE(h.left->gameObject().activeSelf());
        script->OnInitQuest(quest);
        EXPECT_TRUE(h.left->gameObject().activeSelf()) << quest;
        EXPECT_TRUE(h.right->gameObject().activeSelf()) << quest;
        EXPECT_TRUE(h.Button(InputType::BlueHand)->gameObject().activeSelf()) << quest;
        EXPECT_TRUE(h.Button(InputType::RedHand)->gameObject().activeSelf()) << quest;
        EXPECT_EQ(Has(h.Sounding(), "FindNewPlayMate"), quest == 0) << quest;
    }
}

// Footsteps on entering quests 1, 5 and 8, nothing on the quests between.
TEST(Chap1Controller, FootstepsOnEnteringTheirQuests) {
    struct Case {
        int quest;
        bool footsteps;
    };
    for (const Case c : {Case{1, true}, Case{2, false}, Case{5, true}, Case{8, true}}) {
        HandWorld h;
        h.Silence();
        h.w.Create("Chapter")->AddComponent<Chap1Controller>()->OnQuestInteract(c.quest);
        const eng::AudioSource* loop = h.sfx.back();
        EXPECT_EQ(loop->isPlaying() && loop->clip && loop->clip->name() == "FootSound", c.footsteps) << c.quest;
    }
}
