/*
 * Draws every number from one 64-bit Mersenne Twister built on first use, so reseeding it restarts
 * the sequence for all callers.
 */
#include "engine/core/Random.h"

#include <chrono>

namespace eng {

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 gen(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return gen;
}

void Random::Seed(uint64_t seed) { Engine().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // This distribution includes both ends, hence the minus one: Range(0, 3) draws 0, 1 or 2.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Engine());
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    std::uniform_real_distribution<float> d(min, max);
    return d(Engine());
}

float Random::Value01() { return Range(0.f, 1.f); }

}  // namespace eng
