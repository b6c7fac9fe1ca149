#pragma once
// The rules of the rock-paper-scissors machine. Hands are 1 rock, 2 paper, 3 scissors. The
// machine does not play fair: the outcome is drawn first from three weights and the bot's
// hand is then picked to produce it.
#include "game/minigames/MiniGameResult.h"

class RockPaperScissors {
public:
    static inline int _rateWin = 1;
    static inline int _rateDraw = 1;
    static inline int _rateLose = 1;

    // A developer build always lets the player win.
    static void SetRate(int rateWin, int rateDraw, int rateLose);
    // One round against the player's hand: the drawn outcome, judged on the hand that gives it.
    static MiniGameResult Fight(int intChoosePlayer);
    // The bot hand giving `result` against `playerAnswer`; 0 for a hand or result out of range.
    static int GetBotAnswer(MiniGameResult result, int playerAnswer);
    // Ordinary rules.
    static MiniGameResult GetLogicGame(int player, int bot);

private:
    static MiniGameResult GetAnswerFromRate();
};
