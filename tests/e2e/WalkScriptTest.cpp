// The walkthrough file's errors name the file and the step; the checking steps and the goal.
#include <gtest/gtest.h>

#include "engine/data/Json.h"
#include "tools/Walkthrough.h"

namespace {

// The error is compared whole, so a case pins the wording and the leading script name too.
struct ScriptCase {
    const char* name;
    const char* json;
    const char* error;  // "" when the script is valid
};

class WalkScriptParse : public ::testing::TestWithParam<ScriptCase> {};

// ParseWalkScript fills `script` through a reference and returns the error as text, empty on
// success.
TEST_P(WalkScriptParse, ReadsTheScriptOrNamesTheFault) {
    tools::WalkScript script;
    EXPECT_EQ(tools::ParseWalkScript(eng::ParseJson(GetParam().json), "death.walk", script), GetParam().error);
}

// Messages count steps from 1: in ShownWithoutTarget the `wait` passes without a target, so the
// fault lies in step 2. In SceneWithoutName a `target` does not stand in for the missing `scene`.
INSTANTIATE_TEST_SUITE_P(
    Walk, WalkScriptParse,
    ::testing::Values(ScriptCase{"ChecksAfterADeath",
                                 R"({"goal":"steps","steps":[{"do":"shown","target":"Canvas/Revive"},
                       {"do":"hidden","target":"Canvas/Revive"},{"do":"near","target":"Edge"},
                       {"do":"scene","scene":"Home"}]})",
                                 ""},
                      ScriptCase{"UnknownGoal", R"({"goal":"lose","steps":[]})",
                                 "death.walk: goal 'lose' is neither 'win' nor 'steps'"},
                      ScriptCase{"ShownWithoutTarget", R"({"steps":[{"do":"wait"},{"do":"shown"}]})",
                                 "death.walk: step 2: 'shown' needs a target"},
                      ScriptCase{"SceneWithoutName", R"({"steps":[{"do":"scene","target":"Home"}]})",
                                 "death.walk: step 1: 'scene' needs a scene name"}),
    [](const auto& p) { return std::string(p.param.name); });

// Both scripts have an empty step list, which is valid, so the goal is the one difference: leaving
// it out sets untilWin, "steps" clears it.
TEST(WalkScript, AChapterWalkPlaysToTheWinPanelUnlessItsGoalIsItsSteps) {
    tools::WalkScript chapter, death;
    ASSERT_EQ(tools::ParseWalkScript(eng::ParseJson(R"({"steps":[]})"), "a", chapter), "");
    ASSERT_EQ(tools::ParseWalkScript(eng::ParseJson(R"({"goal":"steps","steps":[]})"), "b", death), "");
    EXPECT_TRUE(chapter.untilWin);
    EXPECT_FALSE(death.untilWin);
}

}  // namespace
