#pragma once
// Which hand a launcher or a pickup carries. The left launcher always holds the blue hand; the
// right one holds one of the three right-hand models, or none.
#include <cstdint>

enum class Hand : int32_t {
    Blue = 0,       // the left hand
    Red = 1,        // right hand, red model
    Mace = 2,       // right hand, mace model (breaks barriers while it flies)
    Green = 3,      // right hand, green model (carries electric charge)
    NoneRight = 4,  // no right-hand model
};
