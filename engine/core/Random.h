#pragma once
// The shared pseudo-random source. Seeded from the clock unless a test seeds it.
#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    static void Seed(uint64_t seed);
    // [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // [min, max]
    static float Range(float min, float max);
    static float Value01();
    static std::mt19937_64& Engine();
};

}  // namespace eng
