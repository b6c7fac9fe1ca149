// The rock-paper-scissors rules (the weighted outcome, the bot hand that produces it) and the
// machine: the shaking pictures, the score, three counted wins completing the quest, a loss
// requesting an interstitial.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ChapterWorld.h"
#include "engine/core/Random.h"
#include "game/minigames/RPSButton.h"
#include "game/minigames/RPSComputer.h"
#include "game/minigames/RPSQuest.h"
#include "game/minigames/RockPaperScissors.h"
#include "game/services/ads/AdsManager.h"
#include "tests/game/AdsTestSupport.h"

namespace {

using flowtest::ChapterWorld;

// Degrees a picture is turned away from upright.
float Tilt(const eng::Image* image) { return glm::degrees(glm::angle(image->transform().localRotation())); }

TEST(RockPaperScissors, TheBotHandProducesEachOutcomeAgainstEachHand) {
    struct Case {
        MiniGameResult result;
        std::array<int, 3> bot;  // against rock, paper, scissors
    };
    for (const Case& c : {Case{MiniGameResult::Win, {3, 1, 2}}, Case{MiniGameResult::Lose, {2, 3, 1}},
                          Case{MiniGameResult::Draw, {1, 2, 3}}}) {
        for (int player = 1; player <= 3; ++player) {
            const int bot = RockPaperScissors::GetBotAnswer(c.result, player);
            EXPECT_EQ(bot, c.bot[static_cast<size_t>(player - 1)]) << static_cast<int>(c.result) << " " << player;
            EXPECT_EQ(RockPaperScissors::GetLogicGame(player, bot), c.result) << static_cast<int>(c.result);
        }
        for (int badHand : {-1, 0, 4}) EXPECT_EQ(RockPaperScissors::GetBotAnswer(c.result, badHand), 0);
    }
    EXPECT_EQ(RockPaperScissors::GetBotAnswer(static_cast<MiniGameResult>(3), 1), 0);
}

// Fight returns the drawn outcome, so counting its results over many seeded rounds counts the
// draws from the weights.
TEST(RockPaperScissors, TheOutcomeIsDrawnFromTheWeightsWhateverTheHand) {
    struct Case {
        std::array<int, 3> rates;     // win, draw, lose
        std::array<double, 3> share;  // expected win, lose, draw (MiniGameResult order)
    };
    const std::vector<Case> cases = {
        {{5, 5, 5}, {1 / 3., 1 / 3., 1 / 3.}},
        {{3, 1, 0}, {0.75, 0, 0.25}},
        {{0, 0, 2}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}},
        {{0, 0, 0}, {0, 1, 0}},  // no weight at all: a loss
    };
    constexpr int kRounds = 3000;
    for (const Case& c : cases) {
        RockPaperScissors::SetRate(c.rates[0], c.rates[1], c.rates[2]);
        for (int hand = 1; hand <= 3; ++hand) {
            eng::Random::Seed(11u + static_cast<uint64_t>(hand));
            std::array<int, 3> counts{};
            for (int i = 0; i < kRounds; ++i) ++counts[static_cast<size_t>(RockPaperScissors::Fight(hand))];
            for (size_t r = 0; r < 3; ++r)
                EXPECT_NEAR(counts[r] / static_cast<double>(kRounds), c.share[r], 0.03)
                    << "rates " << c.rates[0] << c.rates[1] << c.rates[2] << " hand " << hand << " result " << r;
        }
    }
    RockPaperScissors::SetRate(5, 5, 5);
}

// A chapter whose quest `rpsIndex` is the machine's, with a plain quest on either side as asked.
struct RpsWorld {
    ChapterWorld world;
    RPSQuest* quest = nullptr;
    RPSComputer* computer = nullptr;
    std::array<RPSButton*, 3> buttons{};
    eng::Image* playerImg = nullptr;
    eng::Image* botImg = nullptr;
    eng::Text* title = nullptr;
    eng::Text* result = nullptr;

    explicit RpsWorld(int rpsIndex = 0, int savedQuest = 0) {
        eng::Localization::SetTable({{"bot", "BOT"},
                                     {"you", "YOU"},
                                     {"playing", "..."},
                                     {"draw", "DRAW"},
                                     {"you_lose", "LOSE"},
                                     {"you_win", "WIN"},
                                     {"3win", "THREE"}});
        for (int i = 0; i < rpsIndex; ++i) world.AddQuest<flowtest::PlainQuest>();
        quest = world.AddQuest<RPSQuest>("RPS");
        world.AddQuest<flowtest::PlainQuest>();
        eng::GameObject* go = world.w.Create("Computer", &quest->transform());
        computer = go->AddComponent<RPSComputer>();
        const char* names[] = {"Rock", "Paper", "Scissor"};
        for (size_t i = 0; i < 3; ++i) {
            eng::GameObject* b = world.w.Create(names[i], &go->transform());
            b->transform().SetLocalPosition({static_cast<float>(i), 0.746f, 0});
            buttons[i] = b->AddComponent<RPSButton>();
        }
        computer->buttonRock = buttons[0];
        computer->buttonPaper = buttons[1];
        computer->buttonScissor = buttons[2];
        playerImg = world.w.Create("PlayerImg", &go->transform())->AddComponent<eng::Image>();
        botImg = world.w.Create("BotImg", &go->transform())->AddComponent<eng::Image>();
        title = world.w.Create("Title", &go->transform())->AddComponent<eng::Text>();
        result = world.w.Create("Result", &go->transform())->AddComponent<eng::Text>();
        computer->playerImg = playerImg;
        computer->botImg = botImg;
        computer->titleTMP = title;
        computer->resultTMP = result;
        computer->playerHand = {"p_rock", "p_paper", "p_scissors"};
        computer->botHand = {"b_rock", "b_paper", "b_scissors"};
        quest->computer = computer;
        if (savedQuest > 0) world.Save(0, savedQuest);
        world.StartChapter(0);
        world.w.Step();
    }

    // The blue hand hits the button of `hand` (1..3).
    void Hit(int hand) { buttons[static_cast<size_t>(hand - 1)]->OnTriggerEnter(*world.blueHand); }
    // One full round: a hit, then the two seconds of play-out.
    void Round(int hand, int rateWin, int rateDraw, int rateLose) {
        RockPaperScissors::SetRate(rateWin, rateDraw, rateLose);
        Hit(hand);
        world.w.Run(2.1);
    }
    int Chapter() const { return world.gm->CurrentQuest(); }
};

TEST(RPSComputer, SetUpTitlesTheMachineAndARoundShakesThenRevealsBothHands) {
    RpsWorld r;
    EXPECT_EQ(r.title->text, "<color=#D9D4A1>BOT</color> <color=#FFFFFF>vs</color> <color=#20FF00>YOU</color>");
    EXPECT_EQ(r.buttons[1]->_index, 2);

    r.world.Silence();
    RockPaperScissors::SetRate(0, 0, 1);  // paper loses to scissors
    r.Hit(2);
    r.world.w.Step();
    EXPECT_TRUE(r.computer->isLoadingResult);
    EXPECT_EQ(r.result->text, "...");
    EXPECT_EQ(r.playerImg->spriteName, "p_rock");
    EXPECT_EQ(r.botImg->spriteName, "b_rock");
    EXPECT_EQ(r.world.Sounding(), (std::vector<std::string>{"Switch", "Spray"}));
    r.world.w.Run(0.2);  // in the second swing
    EXPECT_GT(Tilt(r.playerImg), 1.f);
    EXPECT_GT(Tilt(r.botImg), 1.f);
    EXPECT_LT(r.buttons[1]->transform().localPosition().y, 0.74f);  // going down

    r.world.w.Run(0.8);  // the shake is over, both turning back upright
    EXPECT_EQ(r.playerImg->spriteName, "p_paper");
    EXPECT_EQ(r.botImg->spriteName, "b_scissors");
    EXPECT_EQ(r.result->text, "LOSE");
    EXPECT_EQ(r.title->text, "<color=#D9D4A1>1</color> <color=#FFFFFF>-</color> <color=#20FF00>0</color>");
    r.world.w.Run(0.2);
    EXPECT_LT(Tilt(r.playerImg), 0.1f);
    EXPECT_LT(Tilt(r.botImg), 0.1f);

    r.world.w.Run(1.0);
    EXPECT_FALSE(r.computer->isLoadingResult);
    EXPECT_EQ(r.computer->selectedAnswer, -1);
    r.world.w.Run(0.4);
    EXPECT_NEAR(r.buttons[1]->transform().localPosition().y, 0.746f, 1e-4f);
}

TEST(RPSComputer, ThreeCountedWinsAmongDrawsAndLossesCompleteTheQuestOnTheThird) {
    RpsWorld r;
    r.Round(1, 1, 0, 0);
    r.Round(2, 0, 1, 0);
    r.Round(3, 1, 0, 0);
    r.Round(3, 0, 0, 1);
    EXPECT_EQ(r.Chapter(), 0);
    EXPECT_EQ(r.computer->winTimes, 2);
    r.world.Silence();
    r.Round(2, 1, 0, 0);
    EXPECT_EQ(r.Chapter(), 1);
    EXPECT_EQ(r.result->text, "<color=#20FF00>THREE</color>");
    EXPECT_EQ(r.title->text, "<color=#D9D4A1>1</color> <color=#FFFFFF>-</color> <color=#20FF00>3</color>");
    EXPECT_TRUE(r.computer->GetState());

    // Still playable, reporting nothing more: the chapter stays where the win put it.
    r.Round(1, 1, 0, 0);
    EXPECT_EQ(r.computer->winTimes, 4);
    EXPECT_EQ(r.Chapter(), 1);
}

TEST(RPSComputer, AHitDuringThePlayOutIsIgnoredAndTheNextHitPlaysAgain) {
    RpsWorld r;
    RockPaperScissors::SetRate(1, 0, 0);
    r.Hit(1);
    r.world.w.Run(1.0);
    r.Hit(3);
    r.world.w.Run(1.05);
    EXPECT_EQ(r.playerImg->spriteName, "p_rock");
    EXPECT_EQ(r.computer->winTimes, 1);
    EXPECT_NEAR(r.buttons[2]->transform().localPosition().y, 0.746f, 1e-4f);  // never pressed
    r.Round(3, 1, 0, 0);
    EXPECT_EQ(r.computer->winTimes, 2);
    EXPECT_EQ(r.playerImg->spriteName, "p_scissors");
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The hint counts the wins as they come; draws and losses leave the count alone.
TEST(RPSQuest, TheHintCountsTheWins) {
    RpsWorld r;
    EXPECT_TRUE(EndsWith(r.world.hintText->text, "(0/3)")) << r.world.hintText->text;
    struct Round {
        int win, draw, lose;
        const char* count;
    };
    for (const Round& round :
         {Round{1, 0, 0, "(1/3)"}, Round{0, 1, 0, "(1/3)"}, Round{0, 0, 1, "(1/3)"}, Round{1, 0, 0, "(2/3)"}}) {
        r.Round(1, round.win, round.draw, round.lose);
        EXPECT_TRUE(EndsWith(r.world.hintText->text, round.count)) << r.world.hintText->text;
    }
}

// Wins count only once the chapter has reached the quest, and a quest cleared before the
// scene loaded never hears from its machine again; losses always count.
TEST(RPSComputer, WinsBeforeTheQuestOrAfterItWasClearedDoNotReport) {
    {
        RpsWorld early(1);
        for (int i = 0; i < 3; ++i) early.Round(1, 1, 0, 0);
        early.Round(1, 0, 0, 1);
        EXPECT_EQ(early.computer->winTimes, 0);
        EXPECT_EQ(early.computer->loseTimes, 1);
        EXPECT_EQ(early.result->text, "LOSE");
        EXPECT_EQ(early.Chapter(), 0);
    }
    {
        RpsWorld cleared(0, 1);
        ASSERT_EQ(cleared.Chapter(), 1);
        ASSERT_TRUE(cleared.computer->GetState());
        for (int i = 0; i < 3; ++i) cleared.Round(1, 1, 0, 0);
        EXPECT_EQ(cleared.computer->winTimes, 3);
        EXPECT_EQ(cleared.result->text, "WIN");  // no three-win line: nothing was reported
        EXPECT_EQ(cleared.Chapter(), 1);
    }
}

TEST(RPSComputer, ALossRequestsAnInterstitialAndAWinOrDrawDoesNot) {
    adstest::KitGuard guard;
    auto state = std::make_shared<adstest::ScriptedAds::State>();
    Orbis::Ads::AdsManager::testMode = false;
    Orbis::Ads::AdsManager::adapterFactory = [state] { return std::make_unique<adstest::ScriptedAds>(state); };
    RpsWorld r;
    r.world.w.Create("[AdsManager]")->AddComponent<Orbis::Ads::AdsManager>();
    r.world.w.Step();
    r.Round(1, 1, 0, 0);
    r.Round(1, 0, 1, 0);
    EXPECT_EQ(state->Count("ShowInterstitial"), 0);
    r.Round(1, 0, 0, 1);
    EXPECT_EQ(state->Count("ShowInterstitial"), 1);
    EXPECT_EQ(r.Chapter(), 0);  // a loss costs nothing else
}

}  // namespace
