// The character controller on the motor: the move and look vectors it makes of the stick and
// the camera, and its jumps: grace times before landing and after leaving the ground, and
// the double and wall jumps with their switches.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HandWorld.h"

namespace {

using eng::Vec3;
using handtest::HandWorld;
using handtest::InputType;

// ---------------------------------------------------------------- SetInputs

struct MoveCase {
    const char* name;
    Vec3 cameraEuler;  // pitch, yaw, roll in degrees
    eng::Vec2 stick;
    Vec3 move;
    Vec3 look;
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }
class ControllerSetInputs : public ::testing::TestWithParam<MoveCase> {};

TEST_P(ControllerSetInputs, TurnTheStickIntoAWorldMoveAlongTheCamera) {
    const MoveCase& c = GetParam();
    test::TestWorld w;
    auto* controller = w.Create("Player")->AddComponent<MyCharacterController>();
    PlayerCharacterInputs in;
    in.CameraRotation = eng::math::FromEulerDegrees(c.cameraEuler);
    in.MoveAxisRight = c.stick.x;
    in.MoveAxisForward = c.stick.y;
    controller->SetInputs(in);
    const Vec3 move = controller->MoveInputVector();
    const Vec3 look = controller->LookInputVector();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(move[i], c.move[i], 1e-4f) << "move " << i;
        EXPECT_NEAR(look[i], c.look[i], 1e-4f) << "look " << i;
    }
}

constexpr float kD = 0.70710678f;

INSTANTIATE_TEST_SUITE_P(
    Controller, ControllerSetInputs,
    ::testing::Values(MoveCase{"ForwardAlongTheView", {0, 0, 0}, {0, 1}, {0, 0, 1}, {0, 0, 1}},
                      MoveCase{"TurnedRight", {0, 90, 0}, {0, 1}, {1, 0, 0}, {1, 0, 0}},
                      MoveCase{"StrafeWhileTurnedRight", {0, 90, 0}, {1, 0}, {0, 0, -1}, {1, 0, 0}},
                      MoveCase{"DiagonalClampedToOne", {0, 0, 0}, {1, 1}, {kD, 0, kD}, {0, 0, 1}},
                      MoveCase{"PitchIsIgnored", {40, 0, 0}, {0, 1}, {0, 0, 1}, {0, 0, 1}},
                      MoveCase{"StraightDownUsesTheCameraUp", {90, 0, 0}, {0, 1}, {0, 0, 1}, {0, 0, 1}},
                      MoveCase{"StraightUpUsesTheCameraUp", {-90, 0, 0}, {0, 1}, {0, 0, -1}, {0, 0, -1}},
                      MoveCase{"NoStickStillFacesTheView", {0, -90, 0}, {0, 0}, {0, 0, 0}, {-1, 0, 0}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(Controller, TheBodyTurnsTowardTheView) {
    HandWorld h;
    PlayerCharacterInputs in;
    in.CameraRotation = eng::math::FromEulerDegrees({0, 90, 0});
    h.player->SetEnabled(false);  // inputs given here only
    h.controller->SetInputs(in);
    h.w.Run(1.0);
    const Vec3 f = h.motor->CharacterForward();
    EXPECT_NEAR(f.x, 1.f, 1e-3f);
    EXPECT_NEAR(f.z, 0.f, 0.05f);
}

// ---------------------------------------------------------------- jumps

// The player on the floor, the controller set up by `setup`, stepped through the real input.
struct JumpWorld : HandWorld {
    JumpWorld() {
        w.Run(0.3);
        EXPECT_TRUE(motor->GroundingStatus.IsStableOnGround);
    }
    void Tap() {
        Down(InputType::Jump);
        Up(InputType::Jump);
    }
    // Steps until the body rises, for at most `seconds`; true when it did.
    bool Rises(float seconds) {
        const int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) {
            w.Step();
            if (motor->BaseVelocity.y > 5.f) return true;
        }
        return false;
    }
    // Lifts the player to `height` above the floor and lets go.
    void Drop(float height) {
        motor->SetPosition({0, height, 0});
        motor->BaseVelocity = Vec3(0);
    }
};

TEST(ControllerJump, AJumpFromTheFloorLeavesAtJumpSpeed) {
    JumpWorld j;
    j.Tap();
    ASSERT_TRUE(j.Rises(0.1f));
    EXPECT_NEAR(j.motor->BaseVelocity.y, 10.f - 30.f / 60.f, 0.6f);
    EXPECT_TRUE(j.controller->JumpConsumed());
    j.w.Run(1.0);
    EXPECT_TRUE(j.motor->GroundingStatus.IsStableOnGround);
    EXPECT_FALSE(j.controller->JumpConsumed());  // landing gives the jump back
}

struct GraceCase {
    const char* name;
    bool beforeLanding;  // true: pressed while falling; false: pressed after the ground is gone
    float grace;
    float pressAfter;  // seconds after the drop or after the ground went away
    bool jumps;
};
void PrintTo(const GraceCase& c, std::ostream* os) { *os << c.name; }
class ControllerJumpGrace : public ::testing::TestWithParam<GraceCase> {};

TEST_P(ControllerJumpGrace, DecidesWhetherALatePressStillJumps) {
    const GraceCase& c = GetParam();
    JumpWorld j;
    if (c.beforeLanding) {
        // From 1.5 m the fall takes about 0.32 s; the press waits for the ground or not.
        j.controller->JumpPreGroundingGraceTime = c.grace;
        j.Drop(1.5f);
        j.w.Run(c.pressAfter);
        ASSERT_FALSE(j.motor->GroundingStatus.FoundAnyGround);
        j.Tap();
        EXPECT_EQ(j.Rises(0.6f), c.jumps);
    } else {
        // Standing on a platform that vanishes: the fall starts at once.
        j.controller->JumpPostGroundingGraceTime = c.grace;
        eng::GameObject* ledge = j.w.Create("Ledge");
        ledge->transform().SetPosition({0, 1.5f, 0});
        ledge->AddComponent<eng::BoxCollider>()->size = {2, 1, 2};
        j.motor->SetPosition({0, 2.0f, 0});
        j.w.Run(0.3);
        ASSERT_TRUE(j.motor->GroundingStatus.IsStableOnGround);
        ledge->SetActive(false);
        j.w.Run(c.pressAfter);
        ASSERT_FALSE(j.motor->GroundingStatus.FoundAnyGround);
        j.Tap();
        EXPECT_EQ(j.Rises(0.1f), c.jumps);
    }
}

INSTANTIATE_TEST_SUITE_P(Controller, ControllerJumpGrace,
                         ::testing::Values(GraceCase{"PressedInTheAirWithoutGraceIsDropped", true, 0.f, 0.1f, false},
                                           GraceCase{"PressedInTheAirWaitsForTheGround", true, 0.3f, 0.1f, true},
                                           GraceCase{"PressedTooEarlyForTheGrace", true, 0.1f, 0.05f, false},
                                           GraceCase{"AfterLeavingTheGroundWithoutGrace", false, 0.f, 0.1f, false},
                                           GraceCase{"AfterLeavingTheGroundWithinTheGrace", false, 0.2f, 0.1f, true},
                                           GraceCase{"AfterLeavingTheGroundPastTheGrace", false, 0.1f, 0.2f, false}),
                         [](const auto& c) { return std::string(c.param.name); });

struct AirJumpCase {
    const char* name;
    bool allowDouble;
    int airPresses;
    int airJumps;
};
void PrintTo(const AirJumpCase& c, std::ostream* os) { *os << c.name; }
class ControllerDoubleJump : public ::testing::TestWithParam<AirJumpCase> {};

TEST_P(ControllerDoubleJump, GivesOneMoreJumpInTheAirWhenAllowed) {
    const AirJumpCase& c = GetParam();
    JumpWorld j;
    j.controller->AllowDoubleJump = c.allowDouble;
    j.Tap();
    ASSERT_TRUE(j.Rises(0.1f));
    int airJumps = 0;
    for (int i = 0; i < c.airPresses; ++i) {
        // Wait for the top of the arc, then press again.
        while (j.motor->BaseVelocity.y > 1.f) j.w.Step();
        j.Tap();
        airJumps += j.Rises(0.1f);
    }
    EXPECT_EQ(airJumps, c.airJumps);
    EXPECT_EQ(j.controller->DoubleJumpConsumed(), c.airJumps > 0);
    j.w.Run(2.0);
    ASSERT_TRUE(j.motor->GroundingStatus.IsStableOnGround);
    EXPECT_FALSE(j.controller->DoubleJumpConsumed());  // landing gives it back
    EXPECT_FALSE(j.controller->JumpConsumed());
}

INSTANTIATE_TEST_SUITE_P(Controller, ControllerDoubleJump,
                         ::testing::Values(AirJumpCase{"NotAllowed", false, 1, 0}, AirJumpCase{"Allowed", true, 1, 1},
                                           AirJumpCase{"OnlyOnce", true, 2, 1}),
                         [](const auto& c) { return std::string(c.param.name); });

struct WallJumpCase {
    const char* name;
    bool allowWall;
    bool jumps;
};
void PrintTo(const WallJumpCase& c, std::ostream* os) { *os << c.name; }
class ControllerWallJump : public ::testing::TestWithParam<WallJumpCase> {};

TEST_P(ControllerWallJump, PushesOffAWallTouchedInTheAir) {
    const WallJumpCase& c = GetParam();
    JumpWorld j;
    j.controller->AllowWallJump = c.allowWall;
    eng::GameObject* wall = j.w.Create("WallAhead");
    wall->transform().SetPosition({0, 2, 1.0f});
    wall->AddComponent<eng::BoxCollider>()->size = {4, 4, 0.5f};
    j.Tap();
    ASSERT_TRUE(j.Rises(0.1f));
    j.joystick->SetExternalInput({0, 1});  // steer into the wall
    j.w.Run(0.25);
    EXPECT_EQ(j.controller->CanWallJump(), c.allowWall);  // a hit in the last move
    j.Tap();
    j.w.Step(2);
    j.joystick->ClearExternalInput();
    // Off the wall: along its normal, away from it.
    EXPECT_EQ(j.motor->BaseVelocity.z < -5.f, c.jumps) << j.motor->BaseVelocity.z;
    EXPECT_FALSE(j.controller->CanWallJump() && c.jumps);
}

INSTANTIATE_TEST_SUITE_P(Controller, ControllerWallJump,
                         ::testing::Values(WallJumpCase{"NotAllowed", false, false},
                                           WallJumpCase{"Allowed", true, true}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(ControllerJump, SlidingGroundCountsOnlyWhenAllowed) {
    // A slope too steep to stand on: "grounded" for a jump only with AllowJumpingWhenSliding.
    for (bool allow : {false, true}) {
        JumpWorld j;
        j.controller->AllowJumpingWhenSliding = allow;
        eng::GameObject* slope = j.w.Create("Slope");
        slope->transform().SetPosition({0, 3, 3});
        slope->transform().SetEulerAngles({-70, 0, 0});
        slope->AddComponent<eng::BoxCollider>()->size = {6, 0.5f, 8};
        j.motor->SetPosition({0, 4.5f, 2.2f});
        j.w.Run(0.1);
        bool touching = false;
        for (int i = 0; i < 30 && !touching; ++i) {
            j.w.Step();
            touching = j.motor->GroundingStatus.FoundAnyGround && !j.motor->GroundingStatus.IsStableOnGround;
        }
        ASSERT_TRUE(touching) << allow;
        j.controller->JumpPostGroundingGraceTime = 0;
        j.Tap();
        j.w.Step(2);
        EXPECT_EQ(j.controller->JumpConsumed(), allow) << allow;
    }
}

}  // namespace
