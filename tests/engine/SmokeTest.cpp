/*
 * Checks that a world can create an object and step.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"

TEST(Smoke, CreatesAndSteps) {
    test::TestWorld w;
    auto* go = w.Create("a");
    w.Step(3);
    EXPECT_EQ(go->name(), "a");
}
