#include <gtest/gtest.h>

#include "tools/SceneLint.h"

// Every scene shipped in assets/ loads and runs its first frames without an error line.
TEST(SceneLint, EveryShippedSceneLoadsCleanly) {
    const auto scenes = tools::ListScenes();
    ASSERT_FALSE(scenes.empty());
    for (const auto& p : tools::LintScenes(scenes)) ADD_FAILURE() << p.scene << ": " << p.message;
}
