// Chapter 2's shipped scene as the hands see it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/SceneFile.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/interaction/HandShot.h"
#include "tests/game/SavedDataFixture.h"

namespace {

// The counter's glass is solid to a hand: one fired into it stops on the pane instead of
// passing through to the wall behind; one fired over it, as the hint says, reaches the switch.
TEST(Chap2Scene, TheCounterGlassStopsAHandAndTheSwitchesAreReachedOverIt) {
    gametest::SavedDataScope scope;
    scope.w.engine.buildList = {"_Game/Scenes/Chapter 2"};
    eng::SceneFile::InstallSceneResolver();
    ASSERT_TRUE(scope.w.engine.LoadSceneNow("_Game/Scenes/Chapter 2"));
    scope.w.Step(2);
    struct Case {
        eng::Vec3 aim;
        const char* hits;
    };
    const eng::Vec3 eye(0, 1.6f, 3);  // the player at the counter
    for (const Case& c : {Case{{-2.6f, 1.4f, 6}, "GlassL"}, Case{{2.6f, 1.4f, 6}, "GlassR"},
                          Case{{-2.5f, 3.5f, 9.85f}, "SwitchLeft"}, Case{{2.5f, 3.5f, 9.85f}, "SwitchRight"}}) {
        eng::RaycastHit hit;
        ASSERT_TRUE(eng::Physics::Raycast(eye, glm::normalize(c.aim - eye), hit, HandShot::kRange,
                                          HandShot::kShootableLayers | HandShot::kBlockingLayers))
            << c.hits;
        ASSERT_NE(hit.collider, nullptr) << c.hits;
        EXPECT_EQ(hit.collider->gameObject().name(), c.hits);
    }
}

}  // namespace
