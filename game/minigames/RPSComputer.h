#pragma once
// The rock-paper-scissors machine. A hit on one of its buttons plays a round out over two
// seconds: both hand pictures shake, then show the player's hand and the bot's, the outcome
// line and the score (the bot's wins left, the player's right). The third
// counted win reports to the quest; a loss requests an interstitial ad and costs nothing else.
// The machine stays playable after the win, reporting nothing more.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/data/Json.h"
#include "game/interaction/QuestBoundObject.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class RPSButton;

class RPSComputer : public QuestBoundObject {
public:
    eng::Ref<RPSButton> buttonRock;
    eng::Ref<RPSButton> buttonPaper;
    eng::Ref<RPSButton> buttonScissor;
    eng::Ref<eng::Image> playerImg;
    eng::Ref<eng::Image> botImg;
    eng::Ref<eng::Text> titleTMP;
    eng::Ref<eng::Text> resultTMP;
    std::vector<std::string> playerHand;  // sprite names of rock, paper, scissors
    std::vector<std::string> botHand;
    int winTimes = 0;
    int loseTimes = 0;
    int selectedAnswer = -1;  // the player's hand, 1..3; -1 while none is chosen
    bool isLoadingResult = false;

    static constexpr float kShakeAngle = 15.f;     // degrees either way
    static constexpr float kShakeSeconds = 0.15f;  // one swing
    static constexpr int kShakeSwings = 6;
    static constexpr float kRevealWait = 1.f;  // from the press to the outcome
    static constexpr float kScoreWait = 1.f;   // from the outcome to the next round
    static constexpr int kWinsNeeded = 3;

    static void Describe(eng::TypeBuilder<RPSComputer>& t);

    // Paints the hand pictures its prefab names.
    void Awake() override;

    // Plays a round with the hand already chosen.
    void OnInteract() override;
    // A button chose `hand` and plays a round with it.
    void Choose(int hand);
    // Developer hook: a random hand at even odds.
    void TEST_INTERACT();

protected:
    // Set-up by the quest: even odds, the buttons bound, the score zeroed.
    void OnRestored(bool done) override;

private:
    eng::Routine PlayGameIE();
    void ResetState();
    void OnCollected();
    void Shake(eng::Image* image, float angle, const std::vector<std::string>& sprites, int index);
};
