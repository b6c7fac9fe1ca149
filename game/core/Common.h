#pragma once
// Small helpers shared by the whole game.

class Common {
public:
    // The next value of the shared random source in [start, end); start when the range is empty.
    static int GetRandomInt(int start, int end);
};
