/*
 * Maps a difficulty to its analytics text; a value outside the enum, such as 3, falls through the
 * switch and gives "3".
 */
#include "game/services/LevelDifficulty.h"

namespace Orbis {

std::string DifficultyText(LevelDifficulty difficulty) {
    switch (difficulty) {
        case LevelDifficulty::Easy:
            return "easy";
        case LevelDifficulty::Normal:
            return "normal";
        case LevelDifficulty::Hard:
            return "hard";
    }
    return std::to_string(static_cast<int32_t>(difficulty));
}

}  // namespace Orbis
