#pragma once
// The four on-screen buttons.
#include <cstdint>

namespace Vex::InputManager {

enum class InputType : int32_t {
    Jump = 0,
    Crouch = 1,
    BlueHand = 2,  // fire or recall the blue (left) hand
    RedHand = 3,   // fire or recall the right hand, whichever model it shows
};

}  // namespace Vex::InputManager
