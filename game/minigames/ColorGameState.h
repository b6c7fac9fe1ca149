#pragma once
// Whether the colour machine judges pad presses now.
enum class ColorGameState {
    Playing = 0,  // pads are judged
    Waiting = 1,  // a sequence is being shown; pads are ignored
};
