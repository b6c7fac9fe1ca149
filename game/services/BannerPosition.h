#pragma once
#include <cstdint>

namespace Orbis {

// Where the banner strip sits; stored as its number in the config resources.
enum class BannerPosition : int32_t { Top = 0, Bottom = 1 };

}  // namespace Orbis
