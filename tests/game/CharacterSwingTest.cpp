/*
 * Drives CharacterSwing::Move down its two paths: an anchor too low to swing from, which leaves
 * the player standing, and one high enough, which carries the player to the anchor and on to the
 * landing point. SwingRig wires the component to the motor, player and controller, and ControlsOn
 * reads their enabled flags.
 */
#include <gtest/gtest.h>

#include "game/interaction/CharacterSwing.h"
#include "tests/game/HandWorld.h"

namespace {

struct SwingRig : handtest::HandWorld {
    CharacterSwing* swing = nullptr;
    SwingRig() {
        swing = playerGo->AddComponent<CharacterSwing>();
        swing->_motor = motor;
        swing->_player = player;
        swing->_myCharacterController = controller;
        // With this limit an anchor 1 unit up is refused and one 6 units up is taken.
        swing->highDistance = 2;
    }
    bool ControlsOn() const { return motor->enabled() && player->enabled() && controller->enabled(); }
    eng::Vec3 Feet() const { return playerGo->transform().position(); }
};

}  // namespace

TEST(CharacterSwing, AnAnchorBelowTheHeightLimitIsIgnored) {
    SwingRig s;
    const eng::Vec3 start = s.Feet();
    s.swing->Move(start + eng::Vec3(0, 1, 3), start + eng::Vec3(0, 0, 6), false);
    EXPECT_FALSE(s.swing->IsSwing());
    EXPECT_TRUE(s.ControlsOn());
    s.w.Run(1);
    EXPECT_NEAR(glm::length(s.Feet() - start), 0.f, 0.05f);
}

// Six units at three per second: two seconds to the anchor, 0.6 s more to land, controls off
// all the while, and the motor is put down where the swing ends.
TEST(CharacterSwing, ReachesTheAnchorInDistanceOverSpeedThenLands) {
    SwingRig s;
    const eng::Vec3 start = s.Feet();
    const eng::Vec3 anchor = start + eng::Vec3(0, 6, 0);
    const eng::Vec3 end = start + eng::Vec3(0, 0, 4);
    s.swing->Move(anchor, end, true);
    EXPECT_TRUE(s.swing->IsSwing());
    EXPECT_FALSE(s.ControlsOn());
    // After 1.98 s at 3 units per second, 5.94 of the 6 units are done, inside the 0.1 tolerance.
    s.w.Run(1.98);
    EXPECT_NEAR(glm::length(s.Feet() - anchor), 0.f, 0.1f);
    EXPECT_TRUE(s.swing->IsSwing());
    // This makes 2.53 s, just short of landing at 2.6 s; the next run goes past it to 2.73 s.
    s.w.Run(0.55);
    EXPECT_TRUE(s.swing->IsSwing());
    EXPECT_FALSE(s.ControlsOn());
    s.w.Run(0.2);
    EXPECT_FALSE(s.swing->IsSwing());
    EXPECT_TRUE(s.ControlsOn());
    EXPECT_NEAR(glm::length(s.motor->TransientPosition() - end), 0.f, 0.05f);
}
