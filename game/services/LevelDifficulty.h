#pragma once
#include <cstdint>
#include <string>

namespace Orbis {

enum class LevelDifficulty : int32_t { Easy = 0, Normal = 1, Hard = 2 };

// "easy", "normal", "hard"; any other value as its decimal number (analytics send it so).
std::string DifficultyText(LevelDifficulty difficulty);

}  // namespace Orbis
