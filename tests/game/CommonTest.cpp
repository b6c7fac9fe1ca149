// The shared random helper's range.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "game/core/Common.h"

namespace {

TEST(Common, GetRandomIntStaysInsideTheHalfOpenRange) {
    eng::Random::Seed(7);
    // The end is exclusive, so from 0 to 1 there is a single possible value and each draw must
    // give 0.
    for (int i = 0; i < 200; ++i) EXPECT_EQ(Common::GetRandomInt(0, 1), 0);
    std::set<int> seen;
    // Two thousand draws over five values make a missed one vanishingly unlikely.
    for (int i = 0; i < 2000; ++i) {
        const int v = Common::GetRandomInt(0, 5);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5) << "the end is never drawn";
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4})) << "every hole can be picked";
    // With a negative range the end, here -1, must still be left out.
    for (int i = 0; i < 200; ++i) {
        const int v = Common::GetRandomInt(-3, -1);
        ASSERT_TRUE(v == -3 || v == -2) << v;
    }
}

}  // namespace
