/*
 * Plays each round backwards: Fight draws an outcome from the weights, picks the bot hand that
 * yields it, then judges the two hands by the ordinary rules. The weights are static, so one
 * SetRate call governs the rounds that follow.
 */
#include "game/minigames/RockPaperScissors.h"

#include "engine/core/Random.h"
#include "game/core/Constant.h"

void RockPaperScissors::SetRate(int rateWin, int rateDraw, int rateLose) {
    if (Constant::IS_TEST_MODE) {
        rateWin = 1;
        rateDraw = 0;
        rateLose = 0;
    }
    _rateWin = rateWin;
    _rateDraw = rateDraw;
    _rateLose = rateLose;
}

MiniGameResult RockPaperScissors::Fight(int intChoosePlayer) {
    const MiniGameResult drawn = GetAnswerFromRate();
    return GetLogicGame(intChoosePlayer, GetBotAnswer(drawn, intChoosePlayer));
}

int RockPaperScissors::GetBotAnswer(MiniGameResult result, int playerAnswer) {
    if (playerAnswer < 1 || playerAnswer > 3) return 0;
    // Rows by result, columns by the player's hand.
    static constexpr int kBot[3][3] = {
        {3, 1, 2},  // Win: the hand the player's beats
        {2, 3, 1},  // Lose: the hand that beats the player's
        {1, 2, 3},  // Draw: the same hand
    };
    const int row = static_cast<int>(result);
    if (row < 0 || row > 2) return 0;
    return kBot[row][playerAnswer - 1];
}

MiniGameResult RockPaperScissors::GetLogicGame(int player, int bot) {
    // For hands 1 to 3 the difference decides: paper on rock is 2 - 1 = 1 and rock on scissors is
    // 1 - 3 = -2, both wins.
    switch (player - bot) {
        case 1:
        case -2:
            return MiniGameResult::Win;
        case -1:
        case 2:
            return MiniGameResult::Lose;
        default:
            return MiniGameResult::Draw;
    }
}

MiniGameResult RockPaperScissors::GetAnswerFromRate() {
    // With weights 2, 1 and 3, a roll of 0 or 1 wins, 2 draws and 3 or more loses.
    const int r = eng::Random::Range(0, _rateWin + _rateDraw + _rateLose);
    if (r < _rateWin) return MiniGameResult::Win;
    if (r < _rateWin + _rateDraw) return MiniGameResult::Draw;
    return MiniGameResult::Lose;
}
