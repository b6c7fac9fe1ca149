/*
 * Runs walking agents and mesh queries against small scenes of box colliders and checks where they
 * end up. The fixture's tests share a floor and wall built before each test body, add an agent
 * with a goal, then step the world by its fixed dt and compare positions within small tolerances.
 * The mesh is reached through one global accessor and is built on first use, so a test calls Build
 * itself only when nothing else would trigger it. The last two tests make their own worlds, to
 * cover a level with nothing to walk on and building during a scene load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "TestWorld.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/DebugDraw.h"
#include "engine/physics/Rigidbody.h"

using eng::Vec3;

namespace {

// A 20 x 20 m floor (top at y = 0) with a 10 m wall across the middle, x in [-5, 5], z = 0.
class NavFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Boxes are centred on their position: the floor's centre at y = -0.5 with height 1 puts
        // its top at 0, and the wall spans y 0 to 2 and z -0.5 to 0.5.
        Solid("floor", {0, -0.5f, 0}, {20, 1, 20});
        Solid("wall", {0, 1, 0}, {10, 2, 1});
    }
    eng::GameObject* Solid(const std::string& name, Vec3 pos, Vec3 size) {
        auto* go = w.Create(name);
        go->transform().SetPosition(pos);
        go->AddComponent<eng::BoxCollider>()->size = size;
        return go;
    }
    eng::NavMeshAgent* Agent(const std::string& name, Vec3 pos) {
        auto* go = w.Create(name);
        go->transform().SetPosition(pos);
        return go->AddComponent<eng::NavMeshAgent>();
    }
    // Runs until the agent stands still near its goal or time runs out; true if it stopped.
    bool RunUntilStopped(eng::NavMeshAgent* a, double seconds) {
        for (double t = 0; t < seconds; t += w.dt) {
            w.Step();
            if (!a->pathPending() && a->remainingDistance() <= a->stoppingDistance + 0.05f &&
                glm::length(a->velocity()) < 0.01f)
                return true;
        }
        return false;
    }
    // Height is ignored, so a point above the wall counts as inside too.
    static bool InsideWall(const Vec3& p) { return std::abs(p.x) < 5.f && std::abs(p.z) < 0.5f; }
    // Over the ground: the mesh surface sits up to a cell above the floor.
    static float Flat(const Vec3& a, const Vec3& b) { return glm::distance(Vec3(a.x, 0, a.z), Vec3(b.x, 0, b.z)); }

    test::TestWorld w;
};

struct ArriveCase {
    const char* name;
    float stoppingDistance;
};

// Runs the fixture's scene once per stopping distance; the case name becomes the test's suffix.
class NavArrive : public NavFixture, public ::testing::WithParamInterface<ArriveCase> {};

TEST_P(NavArrive, ReachesAPointAroundTheWallAndStopsWithinItsStoppingDistance) {
    auto* a = Agent("ghoul", {0, 0, -6});
    a->stoppingDistance = GetParam().stoppingDistance;
    const Vec3 goal(0, 0, 6);
    ASSERT_TRUE(a->SetDestination(goal));
    EXPECT_TRUE(eng::NavMesh::Get().IsBuilt()) << "built on demand by the first destination";
    float widest = 0;
    // Steps by hand for the full 12 seconds instead of using RunUntilStopped, because the wall
    // check has to hold on every frame and not just at the end.
    for (double t = 0; t < 12; t += w.dt) {
        w.Step();
        const Vec3 p = a->transform().position();
        widest = std::max(widest, std::abs(p.x));
        ASSERT_FALSE(InsideWall(p)) << "walked through the wall at " << p.x << "," << p.z;
    }
    const Vec3 end = a->transform().position();
    // The wall ends at x = 5 and the straight line from start to goal runs along x = 0, so only a
    // detour can take the agent past 5.
    EXPECT_GT(widest, 5.f) << "went around the end of the wall";
    EXPECT_LE(Flat(end, goal), GetParam().stoppingDistance + 0.05f);
    EXPECT_LT(glm::length(a->velocity()), 0.01f);
    EXPECT_NEAR(end.y, 0.f, 0.2f);
    EXPECT_TRUE(a->hasPath());
    EXPECT_FALSE(a->pathPending());
    // It stays put.
    w.Run(1.0);
    EXPECT_LT(glm::distance(a->transform().position(), end), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Nav, NavArrive,
                         ::testing::Values(ArriveCase{"AtThePoint", 0.f}, ArriveCase{"StopsShort", 1.5f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(NavFixture, StoppingDistanceStopsShortOfTheGoal) {
    auto* a = Agent("ghoul", {-8, 0, 6});
    a->stoppingDistance = 2.f;
    ASSERT_TRUE(a->SetDestination({8, 0, 6}));
    ASSERT_TRUE(RunUntilStopped(a, 12));
    const float d = Flat(a->transform().position(), Vec3(8, 0, 6));
    EXPECT_LE(d, 2.f + 0.05f);
    // The lower bound catches an agent that ignores the setting: it would end near 0 m, while a
    // correct one stops at up to 2.05 m.
    EXPECT_GT(d, 0.5f) << "braked when within the stopping distance, not at the goal";
}

TEST_F(NavFixture, WarpedAgentContinuesFromItsNewPlace) {
    auto* a = Agent("ghoul", {-8, 0, -8});
    const Vec3 goal(8, 0, 8);
    ASSERT_TRUE(a->SetDestination(goal));
    w.Run(0.5);
    ASSERT_TRUE(a->Warp({6, 0, 5}));
    EXPECT_NEAR(a->transform().position().x, 6.f, 0.05f);
    EXPECT_NEAR(a->transform().position().z, 5.f, 0.05f);
    w.Step();
    // A step after the warp shows whether the agent's own simulated position moved along with the
    // transform; if it hadn't, this step would write the old place back.
    EXPECT_LT(Flat(a->transform().position(), Vec3(6, 0, 5)), 0.2f) << "no slide back from the old place";
    EXPECT_TRUE(RunUntilStopped(a, 4)) << "about 3.6 m left, not the whole way";
    EXPECT_LT(Flat(a->transform().position(), goal), 0.06f);
}

TEST_F(NavFixture, MovingTheTransformIsAWarp) {
    auto* a = Agent("ghoul", {-8, 0, -8});
    ASSERT_TRUE(a->SetDestination({8, 0, 8}));
    w.Run(0.5);
    a->transform().SetPosition({7, 0, 7});
    w.Step();
    // Reads the agent's simulated position, not the transform, to show that it picked up the
    // outside move.
    EXPECT_LT(Flat(a->nextPosition(), Vec3(7, 0, 7)), 0.2f);
}

TEST_F(NavFixture, DisabledAgentNeitherMovesNorReplans) {
    auto* a = Agent("ghoul", {-8, 0, -8});
    ASSERT_TRUE(a->SetDestination({8, 0, 8}));
    w.Run(0.5);
    a->SetEnabled(false);
    const Vec3 at = a->transform().position();
    // A disabled agent refuses a destination, and the old path is gone as well, so enabling it
    // again leaves it standing until a new one is set.
    EXPECT_FALSE(a->SetDestination({8, 0, -8}));
    w.Run(1.0);
    EXPECT_EQ(a->transform().position(), at);
    EXPECT_FALSE(a->hasPath());
    a->SetEnabled(true);
    w.Run(1.0);
    EXPECT_LT(glm::distance(a->transform().position(), at), 0.05f) << "forgot its path while disabled";
    EXPECT_TRUE(a->SetDestination({-8, 0, 8}));
}

TEST_F(NavFixture, StoppedAgentKeepsItsPath) {
    auto* a = Agent("ghoul", {-8, 0, -8});
    ASSERT_TRUE(a->SetDestination({-8, 0, 8}));
    w.Run(0.5);
    a->isStopped = true;
    w.Run(1.5);  // brakes, then stands
    const Vec3 at = a->transform().position();
    w.Run(0.5);
    EXPECT_LT(glm::distance(a->transform().position(), at), 0.01f);
    EXPECT_TRUE(a->hasPath());
    // No new SetDestination here: the kept path alone must carry the agent on to its goal.
    a->isStopped = false;
    EXPECT_TRUE(RunUntilStopped(a, 8));
}

TEST_F(NavFixture, WithoutUpdatePositionTheTransformStays) {
    auto* a = Agent("ghoul", {-8, 0, -8});
    a->updatePosition = false;
    a->updateRotation = false;
    ASSERT_TRUE(a->SetDestination({-8, 0, 8}));
    w.Run(1.0);
    EXPECT_EQ(a->transform().position(), Vec3(-8, 0, -8));
    // The simulation still runs: from z = -8 it must have covered more than 2 m in the second,
    // though the transform didn't move at all.
    EXPECT_GT(a->nextPosition().z, -6.f);
}

TEST_F(NavFixture, AgentFacesWhereItWalks) {
    auto* a = Agent("ghoul", {-8, 0, -8});
    a->angularSpeed = 720;
    ASSERT_TRUE(a->SetDestination({8, 0, -8}));  // along +X
    w.Run(1.0);
    // Forward is a unit vector, so x above 0.95 means facing within about 18 degrees of +X.
    EXPECT_GT(a->transform().forward().x, 0.95f);
}

TEST_F(NavFixture, SamplePositionFindsTheNearestPointOnTheMesh) {
    eng::NavMeshHit hit;
    ASSERT_TRUE(eng::NavMesh::SamplePosition({3, 1.5f, 3}, hit, 2.f));
    EXPECT_NEAR(hit.position.y, 0.f, 0.2f);
    EXPECT_NEAR(hit.position.x, 3.f, 0.05f);
    // The query point hangs 1.5 m over the floor, so the distance is almost purely vertical; the
    // slack allows for the mesh lying slightly above the floor.
    EXPECT_NEAR(hit.distance, 1.5f, 0.2f);
    EXPECT_FALSE(eng::NavMesh::SamplePosition({40, 0, 40}, hit, 2.f));
    EXPECT_FALSE(hit.hit);
    // The wall is no floor: its top is too small for an agent once eroded, so the nearest
    // point lies beside it.
    ASSERT_TRUE(eng::NavMesh::SamplePosition({0, 0, 0}, hit, 3.f));
    // Half the wall's thickness is 0.5 m, and the mesh keeps roughly an agent's radius further
    // away; 0.3 leaves room for the cell size.
    EXPECT_GE(std::abs(hit.position.z), 0.5f + 0.3f);
}

TEST_F(NavFixture, CalculatePathGoesAroundAndReportsUnreachableEnds) {
    Solid("island", {0, 5, 30}, {6, 1, 6});  // far off and high up: no way there
    eng::NavMeshPath path;
    ASSERT_TRUE(eng::NavMesh::CalculatePath({0, 0, -6}, {0, 0, 6}, path));
    EXPECT_EQ(path.status, eng::NavMeshPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u) << "at least one turn at the end of the wall";
    EXPECT_NEAR(path.corners.back().z, 6.f, 0.05f);
    bool wide = false;
    for (const Vec3& c : path.corners) wide |= std::abs(c.x) > 5.f;
    EXPECT_TRUE(wide);
    // A goal that can't be reached still returns true, with a path that leads as far as it can.
    // The floor ends at z = 10, so the last corner must lie before 10.5.
    ASSERT_TRUE(eng::NavMesh::CalculatePath({0, 0, -6}, {0, 5.5f, 30}, path));
    EXPECT_EQ(path.status, eng::NavMeshPathStatus::Partial);
    EXPECT_LT(path.corners.back().z, 10.5f);
}

TEST_F(NavFixture, OnlyStaticSolidCollidersAreWalkedOn) {
    // A trigger, a rigid body and an ignored-layer slab all over the same spot far out.
    auto* zone = Solid("zone", {0, 0.5f, 20}, {8, 1, 8});
    zone->GetComponent<eng::Collider>()->isTrigger = true;
    auto* crate = Solid("crate", {20, 0.5f, 0}, {8, 1, 8});
    crate->AddComponent<eng::Rigidbody>()->isKinematic = true;
    auto* decor = Solid("decor", {-20, 0.5f, 0}, {8, 1, 8});
    decor->SetLayer(9);
    // A bit mask with one bit per layer, here layer 9. It has to be set before Build, which reads
    // the colliders.
    eng::NavMesh::Get().ignoredLayers = 1 << 9;
    ASSERT_TRUE(eng::NavMesh::Get().Build());
    eng::NavMeshHit hit;
    // The points lie on the slabs' tops at y = 1. The floor's edge is 10 m away, beyond the 1.5 m
    // reach, so a hit could only come from a slab.
    for (const Vec3& p : {Vec3(0, 1, 20), Vec3(20, 1, 0), Vec3(-20, 1, 0)})
        EXPECT_FALSE(eng::NavMesh::SamplePosition(p, hit, 1.5f)) << p.x << "," << p.z;
}

TEST_F(NavFixture, DebugPolygonsLieOnTheFloor) {
    ASSERT_TRUE(eng::NavMesh::Get().Build());
    eng::DebugLineList lines;
    eng::NavMesh::Get().DrawPolygons(lines);
    ASSERT_FALSE(lines.lines.empty());
    for (const auto& l : lines.lines) {
        EXPECT_LE(std::abs(l.a.x), 10.f);
        EXPECT_LE(std::abs(l.a.z), 10.f);
        EXPECT_NEAR(l.a.y, 0.f, 0.3f);
    }
}

TEST(NavBuild, ALevelWithoutFloorsSaysSoOnce) {
    test::TestWorld w;
    eng::LogCapture log;
    auto* ball = w.Create("ball");
    ball->AddComponent<eng::SphereCollider>();
    auto* a = w.Create("ghoul")->AddComponent<eng::NavMeshAgent>();
    EXPECT_FALSE(a->SetDestination({1, 0, 1}));
    // Three requests need a mesh here, two destinations and a sample, yet the failed build may be
    // logged only once.
    EXPECT_FALSE(a->SetDestination({2, 0, 2}));
    eng::NavMeshHit hit;
    EXPECT_FALSE(eng::NavMesh::SamplePosition({0, 0, 0}, hit, 5));
    int errors = 0;
    for (const auto& l : log.Lines())
        if (l.level == eng::LogLevel::Error) {
            ++errors;
            EXPECT_EQ(l.text,
                      "Navigation mesh for scene '(unnamed)' couldn't be built: no static colliders to walk on");
        }
    EXPECT_EQ(errors, 1);
}

TEST(NavBuild, SceneWithASurfaceBuildsOnLoad) {
    test::TestWorld w;
    eng::LogCapture log;
    w.engine.sceneBuilders["Cellar"] = [&w](std::string&) {
        auto* floor = w.Create("floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<eng::BoxCollider>()->size = {10, 1, 10};
        // Nobody asks for a path in this scene; the surface component alone makes the load build
        // the mesh, using its own radius.
        w.Create("nav")->AddComponent<eng::NavMeshSurface>()->agentRadius = 1.f;
        return true;
    };
    w.engine.sceneBuilders["Void"] = [&w](std::string&) {
        w.Create("nav")->AddComponent<eng::NavMeshSurface>();
        return true;
    };
    ASSERT_TRUE(w.engine.LoadSceneNow("Cellar"));
    EXPECT_TRUE(eng::NavMesh::Get().IsBuilt());
    eng::NavMeshHit hit;
    // The edge keeps the surface's 1 m agent radius from the floor's edge (the default would be 0.4 m).
    EXPECT_TRUE(eng::NavMesh::SamplePosition({3.8f, 0, 0}, hit, 0.3f));
    // The floor ends at x = 5, so a 1 m radius puts the mesh edge near 4. 3.8 lies on it, while
    // 4.5 is about 0.5 m off and out of the 0.3 m reach; with a 0.4 m radius the edge would be
    // near 4.6 and this would hit.
    EXPECT_FALSE(eng::NavMesh::SamplePosition({4.5f, 0, 0}, hit, 0.3f));
    ASSERT_TRUE(w.engine.LoadSceneNow("Void"));
    // The load succeeds even though the build fails, and Cellar's mesh must not linger in the new
    // scene.
    EXPECT_FALSE(eng::NavMesh::Get().IsBuilt());
    EXPECT_TRUE(log.Contains("Navigation mesh for scene 'Void' couldn't be built: no static colliders to walk on"));
}

}  // namespace
