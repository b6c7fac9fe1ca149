// The shipped chapters as the hands see them: what looks solid stops a hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/SceneFile.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/interaction/HandShot.h"
#include "tests/game/SavedDataFixture.h"

namespace {

struct Shot {
    eng::Vec3 eye;
    eng::Vec3 aim;
    const char* hits;  // the name of what the hand lands on
};

struct SceneShots {
    const char* scene;
    std::vector<Shot> shots;
};

// A hand fired into the counter glass, a cabinet, a machine or the ball pit stops on it rather
// than passing through to the wall behind; one fired over the counter glass, as chapter 2's
// hint says, reaches its switch. A hand aimed at the lower edge of a swing ring's blue beacon
// lands on the ring: had it flown past, its touch would count the ring without the swing,
// leaving the player on the near side of the pit with the quest moved on.
TEST(ChapterHandBlockers, WhatLooksSolidStopsAHand) {
    const std::vector<SceneShots> scenes = {
        {"_Game/Scenes/Chapter 1",
         {{{0, 1.6f, 1.5f}, {3.3f, 0.45f, 4}, "Bench"},
          {{0, 1.6f, 21.5f}, {-3.4f, 1, 22.5f}, "Cabinet"},
          {{66.15f, 2.8f, 90.35f}, {62.65f, 1.45f, 95.35f}, "BallPit"},
          {{0, 1.6f, 30.9f}, {0, 4.9f - 0.48f, 37}, "Anchor"}}},
        {"_Game/Scenes/Chapter 2",
         {{{0, 1.6f, 3}, {-2.6f, 1.4f, 6}, "GlassL"},
          {{0, 1.6f, 3}, {2.6f, 1.4f, 6}, "GlassR"},
          {{0, 1.6f, 3}, {-2.5f, 3.5f, 9.85f}, "SwitchLeft"},
          {{0, 1.6f, 3}, {2.5f, 3.5f, 9.85f}, "SwitchRight"},
          {{0, 1.6f, 16.5f}, {-3.6f, 1.4f, 20}, "Machine"},
          {{0, 1.6f, 74}, {-3.6f, 1, 79}, "Cabinet1"},
          {{0, 1.6f, 74}, {3.6f, 1, 79}, "Cabinet2"},
          {{0, 1.6f, 30.3f}, {0, 4.6f - 0.48f, 35}, "Anchor"}}},
    };
    for (const SceneShots& s : scenes) {
        gametest::SavedDataScope scope;
        scope.w.engine.buildList = {s.scene};
        eng::SceneFile::InstallSceneResolver();
        ASSERT_TRUE(scope.w.engine.LoadSceneNow(s.scene)) << s.scene;
        scope.w.Step(2);
        for (const Shot& shot : s.shots) {
            eng::RaycastHit hit;
            ASSERT_TRUE(eng::Physics::Raycast(shot.eye, glm::normalize(shot.aim - shot.eye), hit, HandShot::kRange,
                                              HandShot::kShootableLayers | HandShot::kBlockingLayers))
                << s.scene << " " << shot.hits;
            ASSERT_NE(hit.collider, nullptr) << s.scene << " " << shot.hits;
            EXPECT_EQ(hit.collider->gameObject().name(), shot.hits) << s.scene;
        }
    }
}

}  // namespace
