// The door prefab on the nav mesh: closed, its leaf shuts the doorway to agents; swung open, the
// leaf's obstacle goes with it and the way is clear.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TestWorld.h"
#include "engine/data/SceneFile.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "game/minigames/Door.h"

using eng::Vec3;

namespace {

// A wall across the whole floor along z = 0 with the door standing in its only doorway.
class DoorNav : public ::testing::Test {
protected:
    void SetUp() override {
        Solid("floor", {0, -0.5f, 0}, {20, 1, 20});
        Solid("wallL", {-5.4f, 1.5f, 0}, {9.2f, 3, 0.3f});
        Solid("wallR", {5.4f, 1.5f, 0}, {9.2f, 3, 0.3f});
        eng::GameObject* root = eng::SceneFile::InstantiatePrefab("Props/Door");
        ASSERT_NE(root, nullptr);
        door = root->GetComponent<Door>();
        ASSERT_NE(door, nullptr);
        auto* go = w.Create("ghoul");
        go->transform().SetPosition({0, 0, -4});
        agent = go->AddComponent<eng::NavMeshAgent>();
    }
    void Solid(const std::string& name, Vec3 pos, Vec3 size) {
        auto* go = w.Create(name);
        go->transform().SetPosition(pos);
        go->AddComponent<eng::BoxCollider>()->size = size;
    }
    Vec3 At() const { return agent->transform().position(); }

    test::TestWorld w;
    Door* door = nullptr;
    eng::NavMeshAgent* agent = nullptr;
};

TEST_F(DoorNav, ClosedDoorStopsTheAgentAndTheOpenedOneLetsItThrough) {
    ASSERT_TRUE(agent->SetDestination({0, 0, 4}));
    w.Run(8);
    EXPECT_LT(At().z, -0.2f) << "waits in front of the closed door";
    EXPECT_GT(At().z, -1.5f);

    door->SetUp_DefaultState(-1, true);  // opens it
    w.Run(5);
    EXPECT_NEAR(At().x, 0.f, 0.1f);
    EXPECT_NEAR(At().z, 4.f, 0.1f);

    door->CloseDoor();
    w.Run(1);
    ASSERT_TRUE(agent->SetDestination({0, 0, -4}));
    w.Run(4);
    EXPECT_GT(At().z, 0.2f) << "shut in again";
}

}  // namespace
