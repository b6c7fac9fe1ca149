// The object pools hand out blocks by size class; a block handed out twice, or one running
// into its neighbour, corrupts whichever object was made first.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "engine/core/ObjectPool.h"

namespace {

struct Block {
    unsigned char* p;
    std::size_t size;
    unsigned char mark;
};

bool Intact(const Block& b) {
    for (std::size_t i = 0; i < b.size; ++i)
        if (b.p[i] != b.mark) return false;
    return true;
}

TEST(ObjectPool, LiveBlocksNeverShareBytesThroughChurn) {
    std::mt19937 rng(7);
    // Every size around the class steps and past the largest pooled one.
    std::uniform_int_distribution<std::size_t> size(1, 1100);
    std::vector<Block> live;
    unsigned char mark = 1;
    for (int round = 0; round < 20000; ++round) {
        if (!live.empty() && rng() % 3 == 0) {
            const std::size_t i = rng() % live.size();
            ASSERT_TRUE(Intact(live[i])) << "block of " << live[i].size << " bytes overwritten";
            eng::PoolFree(live[i].p, live[i].size);
            live[i] = live.back();
            live.pop_back();
            continue;
        }
        const std::size_t n = size(rng);
        Block b{static_cast<unsigned char*>(eng::PoolAllocate(n)), n, mark};
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(b.p) % 16, 0u) << "objects need 16-byte alignment";
        std::memset(b.p, b.mark, b.size);
        live.push_back(b);
        mark = static_cast<unsigned char>(mark % 250 + 1);
    }
    for (const Block& b : live) {
        EXPECT_TRUE(Intact(b)) << "block of " << b.size << " bytes overwritten";
        eng::PoolFree(b.p, b.size);
    }
}

}  // namespace
