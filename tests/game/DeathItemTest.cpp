// A deadly object kills the player's body only: a hand or a crate falling into a pit is no death.
#include <gtest/gtest.h>

#include "ChapterWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/interaction/DeathItem.h"

namespace {

struct TouchCase {
    const char* name;
    const char* tag;  // of a body shaped like the player's hands: a kinematic trigger sphere
    bool dies;
};

class DeathItemTouch : public ::testing::TestWithParam<TouchCase> {};

// The revive panel starts hidden, so its becoming active is the sign of a death. The player case
// moves the real character into the pit; the others place a separate body there that differs from
// case to case in its tag alone.
TEST_P(DeathItemTouch, OnlyThePlayersBodyOpensTheRevivePanel) {
    flowtest::ChapterWorld cw;
    cw.w.engine.BeginBatch();
    eng::GameObject* revive = cw.w.Create("RevivePanel", &cw.panels->transform());
    revive->SetActive(false);
    cw.panels->revivePanel = revive;
    eng::GameObject* pit = cw.w.Create("Pit");
    // The box is 2 high, so it spans -21 to -19, far below where the player starts. The check
    // after two frames confirms that nothing has touched it yet.
    pit->transform().SetPosition({0, -20, 0});
    auto* box = pit->AddComponent<eng::BoxCollider>();
    box->size = {10, 2, 10};
    box->isTrigger = true;
    pit->AddComponent<DeathItem>();
    cw.w.engine.EndBatch();
    cw.w.Step(2);
    ASSERT_FALSE(revive->activeSelf());

    if (std::string(GetParam().tag) == Tags::Player) {
        cw.motor->SetPosition({0, -20, 0});
    } else {
        cw.w.engine.BeginBatch();
        eng::GameObject* other = cw.w.Create("Other");
        other->SetTag(GetParam().tag);
        other->transform().SetPosition({0, -20, 0});
        // A trigger sphere on a kinematic body without gravity stays where it is put, so it
        // overlaps the pit throughout the frames that follow.
        other->AddComponent<eng::SphereCollider>()->isTrigger = true;
        auto* body = other->AddComponent<eng::Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        cw.w.engine.EndBatch();
    }
    cw.w.Step(3);
    EXPECT_EQ(revive->activeSelf(), GetParam().dies);
}

INSTANTIATE_TEST_SUITE_P(DeathItem, DeathItemTouch,
                         ::testing::Values(TouchCase{"PlayerBody", "Player", true},
                                           TouchCase{"BlueHand", "BlueHand", false},
                                           TouchCase{"RedHand", "RedHand", false},
                                           TouchCase{"Untagged", "Untagged", false}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
