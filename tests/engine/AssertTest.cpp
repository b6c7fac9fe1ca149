#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/core/Assert.h"
#include "engine/render/Light.h"

// Programmer mistakes stop the program with where it happened and how to fix it.
#if defined(TANSY_ASSERTS) && TANSY_ASSERTS

namespace {
// The engine may run threads (audio); a re-executed child is safe with them.
struct ThreadsafeDeathTests : ::testing::Environment {
    void SetUp() override { ::testing::GTEST_FLAG(death_test_style) = "threadsafe"; }
};
[[maybe_unused]] auto* const kEnv = ::testing::AddGlobalTestEnvironment(new ThreadsafeDeathTests);
}  // namespace

TEST(AssertDeathTest, FailedAssertionNamesFileConditionAndFix) {
    const int count = 0;
    EXPECT_DEATH(ENG_ASSERT(count > 0, "add an entry before reading one"),
                 "AssertTest.cpp:[0-9]+: assertion failed: count > 0: add an entry before reading one");
}

TEST(AssertDeathTest, PassingAssertionDoesNothing) {
    int evaluated = 0;
    ENG_ASSERT(++evaluated == 1, "never shown");
    EXPECT_EQ(evaluated, 1);
}

TEST(AssertDeathTest, DereferencingAnEmptyRefNamesTheType) {
    eng::Ref<eng::Light> none;
    EXPECT_DEATH(none->intensity = 2, "Ref<Light> is set");
    EXPECT_DEATH((*none).intensity = 2, "Ref<Light> is set");
}

TEST(AssertDeathTest, DereferencingARefToADestroyedObjectNamesTheType) {
    test::TestWorld w;
    auto* go = w.Create("Lamp");
    eng::Ref<eng::Light> light(go->AddComponent<eng::Light>());
    light->intensity = 2;  // set: fine
    w.engine.Destroy(go);
    w.Step();
    EXPECT_DEATH(light->intensity = 3, "Ref<Light> is set: the Light it names is unset or destroyed");
}

#endif
