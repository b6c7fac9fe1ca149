// The player's input collector over the real input path: presses of the on-screen buttons
// through the event system, the joystick, and drags of the look area turning the camera.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HandWorld.h"

namespace {

using eng::Vec3;
using handtest::HandWorld;
using handtest::InputType;
using handtest::ShotState;
using handtest::StateOf;

// ---------------------------------------------------------------- one frame per press

// What the fingers do on the jump button before each frame.
struct Frame {
    int downs = 0;  // down-and-up taps, or a down left held when `hold`
    bool hold = false;
    bool release = false;
};
struct PressCase {
    const char* name;
    std::vector<Frame> frames;
    int jumpFrames;  // frames whose inputs carried JumpDown
};
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }
class InputOneFramePerPress : public ::testing::TestWithParam<PressCase> {};

TEST_P(InputOneFramePerPress, CountsEachPressOnce) {
    HandWorld h;
    int jumpFrames = 0;
    auto step = [&] {
        h.w.Step();
        // A frame whose inputs asked for a jump restarts the request clock in its update.
        jumpFrames += h.controller->TimeSinceJumpRequested() == 0.f;
    };
    for (const Frame& f : GetParam().frames) {
        for (int i = 0; i < f.downs; ++i) {
            h.Down(InputType::Jump);
            if (!f.hold) h.Up(InputType::Jump);
        }
        if (f.release) h.Up(InputType::Jump);
        step();
    }
    for (int i = 0; i < 5; ++i) step();
    EXPECT_EQ(jumpFrames, GetParam().jumpFrames);
}

INSTANTIATE_TEST_SUITE_P(
    Input, InputOneFramePerPress,
    ::testing::Values(PressCase{"NoPress", {{}}, 0}, PressCase{"TapBetweenTwoFrames", {{1}}, 1},
                      PressCase{"HeldForManyFrames", {{1, true}, {}, {}, {}, {}, {0, false, true}}, 1},
                      PressCase{"TwoTapsInOneFrame", {{2}}, 1}, PressCase{"TwoTapsTwoFramesApart", {{1}, {}, {1}}, 2},
                      PressCase{"TapsOnBackToBackFrames", {{1}, {1}, {1}}, 3}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(InputPlayer, HoldingAHandButtonFiresOnceAndNeverRecalls) {
    HandWorld h;
    h.Wall("Wall", 6);
    h.Sync();
    h.Down(InputType::BlueHand);
    h.w.Run(1.5);  // out in 0.2 s; a repeated press would have brought it back
    EXPECT_EQ(StateOf(*h.left), ShotState::Attached);
    h.Up(InputType::BlueHand);
    h.w.Step();
    EXPECT_EQ(StateOf(*h.left), ShotState::Attached);
    h.Down(InputType::BlueHand);
    h.Up(InputType::BlueHand);
    h.w.Step();
    EXPECT_EQ(StateOf(*h.left), ShotState::Returning);
}

TEST(InputPlayer, BothHandButtonsInOneFrameFireBothHands) {
    HandWorld h;
    h.Wall("Wall", 6);
    h.Sync();
    h.Down(InputType::BlueHand, 1);
    h.Down(InputType::RedHand, 2);
    h.Up(InputType::BlueHand, 1);
    h.Up(InputType::RedHand, 2);
    h.w.Step();
    EXPECT_EQ(StateOf(*h.left), ShotState::FlyingOut);
    EXPECT_EQ(StateOf(*h.right), ShotState::FlyingOut);
    EXPECT_EQ(h.Sounding(), (std::vector<std::string>{"Reachrig_Shoot", "Reachrig_Shoot"}));
}

TEST(InputPlayer, HoldingJumpJumpsOnce) {
    HandWorld h;
    h.w.Run(0.3);  // settle on the floor
    ASSERT_TRUE(h.motor->GroundingStatus.IsStableOnGround);
    h.Down(InputType::Jump);
    int takeoffs = 0;
    bool rising = false;
    for (int i = 0; i < 150; ++i) {
        h.w.Step();
        const bool up = h.motor->BaseVelocity.y > 1.f;
        takeoffs += up && !rising;
        rising = up;
    }
    h.Up(InputType::Jump);
    EXPECT_EQ(takeoffs, 1);
    EXPECT_TRUE(h.motor->GroundingStatus.IsStableOnGround);
}

TEST(InputPlayer, TheCrouchButtonChangesNothing) {
    HandWorld h;
    h.w.Run(0.3);
    const Vec3 before = h.motor->TransientPosition();
    const eng::Quat turn = h.motor->TransientRotation();
    for (int i = 0; i < 10; ++i) {
        h.Down(InputType::Crouch);
        h.w.Step(3);
        h.Up(InputType::Crouch);
        h.w.Step(3);
    }
    EXPECT_NEAR(glm::length(h.motor->TransientPosition() - before), 0.f, 1e-4f);
    EXPECT_NEAR(std::abs(glm::dot(h.motor->TransientRotation(), turn)), 1.f, 1e-5f);
    EXPECT_FLOAT_EQ(h.motor->Capsule()->height, 1.8f);
    EXPECT_FALSE(h.controller->JumpRequested());
}

TEST(InputPlayer, TheJoystickWalksTheWayTheCameraFaces) {
    HandWorld h;
    h.w.Run(0.2);
    h.joystick->SetExternalInput({0, 1});
    h.w.Run(1.0);
    h.joystick->ClearExternalInput();
    const Vec3 p = h.motor->TransientPosition();
    EXPECT_GT(p.z, 7.f);  // close to the top speed of 10 units/s
    EXPECT_NEAR(p.x, 0.f, 1e-3f);
}

// ---------------------------------------------------------------- look

TEST(InputPlayer, StartsTheRigOnTheEyeAndKeepsTheBodyOutOfItsWay) {
    HandWorld h;
    EXPECT_EQ(h.rig->FollowTransform(), h.eye);
    ASSERT_EQ(h.rig->IgnoredColliders.size(), 1u);
    EXPECT_EQ(h.rig->IgnoredColliders[0].Get(), h.motor->Capsule());
}

// Drag events on the look area during one frame, y down as pointers report them.
struct DragCase {
    const char* name;
    std::vector<eng::Vec2> moves;
    Vec3 look;
};
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }
class InputLookDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(InputLookDrag, TurnsTheCameraForThatFrameOnly) {
    const DragCase& c = GetParam();
    HandWorld h;
    h.w.Run(0.2);
    eng::UiSystem::Get().Layout();
    eng::EventSystem& es = eng::EventSystem::Get();
    eng::Vec2 at(1400, 300);
    es.PointerDown(5, at);
    for (eng::Vec2 m : c.moves) es.PointerMove(5, at += m);
    h.w.Step();
    EXPECT_NEAR(h.player->lookInputVector.x, c.look.x, 1e-4f);
    EXPECT_NEAR(h.player->lookInputVector.y, c.look.y, 1e-4f);
    EXPECT_EQ(h.player->lookInputVector.z, 0.f);
    // No new drag, no turn.
    h.w.Step();
    EXPECT_EQ(h.player->lookInputVector, Vec3(0));
    es.PointerUp(5, at);
}

INSTANTIATE_TEST_SUITE_P(
    Input, InputLookDrag,
    ::testing::Values(DragCase{"RightAndDown", {{100, 50}}, {13.f, -6.5f, 0}},
                      DragCase{"LeftAndUp", {{-40, -20}}, {-5.2f, 2.6f, 0}},
                      DragCase{"TheLatestEventWinsWithinAFrame", {{100, 0}, {30, -10}}, {3.9f, 1.3f, 0}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(InputPlayer, ADragTurnsTheViewByPointThirteenDegreesPerPixel) {
    HandWorld h;
    h.w.Run(0.2);
    eng::UiSystem::Get().Layout();
    eng::EventSystem& es = eng::EventSystem::Get();
    es.PointerDown(5, {1400, 300});
    es.PointerMove(5, {1500, 350});  // 100 right, 50 down
    h.w.Step();
    es.PointerUp(5, {1500, 350});
    const Vec3 f = h.cam->transform().forward();
    EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), 13.f, 0.01f);
    EXPECT_NEAR(glm::degrees(std::asin(f.y)), -6.5f, 0.01f);  // dragging down looks down
}

TEST(InputPlayer, WithoutTheLookAreaTheCameraStepIsSkipped) {
    HandWorld h;
    h.w.engine.DestroyImmediate(h.dragger);
    eng::LogCapture log;
    const eng::Quat before = h.cam->transform().rotation();
    h.w.Step();
    EXPECT_TRUE(log.Contains("The HumbleSingleton is not found (NULL) on scene"));
    EXPECT_EQ(h.cam->transform().rotation(), before);
}

}  // namespace

namespace {

using handtest::HandWorld;
using handtest::InputType;

// The camera rides under the body, which turns toward the view a little each step after the
// view has turned: the shot still goes where the view looked when the button was pressed.
TEST(InputPlayer, TheAimFollowsTheViewNotTheBodyCatchingUpWithIt) {
    HandWorld h(true, true);
    for (int i = 0; i < 4; ++i) {
        eng::GameObject* wall = h.w.Create("Wall" + std::to_string(i));
        wall->SetLayer(3);
        wall->transform().SetPosition(eng::math::FromEulerDegrees({0, 90.f * static_cast<float>(i), 0}) *
                                      eng::Vec3(0, 1.6f, 10));
        wall->transform().SetEulerAngles({0, 90.f * static_cast<float>(i), 0});
        wall->AddComponent<eng::BoxCollider>()->size = {30, 10, 1};
    }
    h.w.Run(0.3);
    eng::UiSystem::Get().Layout();
    eng::EventSystem& es = eng::EventSystem::Get();
    es.PointerDown(5, {1400, 300});
    es.PointerMove(5, {1400 + 60.f / 0.13f, 300});  // a 60 degree turn in one drag
    h.w.Step();
    es.PointerUp(5, {1400 + 60.f / 0.13f, 300});
    const eng::Vec3 view = h.cam->transform().forward();
    const eng::Vec3 from = h.cam->transform().position();
    ASSERT_NEAR(glm::degrees(std::atan2(view.x, view.z)), 60.f, 0.1f);
    h.w.Step(2);  // the body turns after the view, and shows each turn a step late
    h.Down(InputType::BlueHand);
    h.Up(InputType::BlueHand);
    h.w.Step();
    ASSERT_TRUE(h.left->IsShot());
    const eng::Vec3 shot = glm::normalize(h.left->hit.point - from);
    EXPECT_GT(glm::dot(shot, view), std::cos(glm::radians(0.5f)))
        << "shot yaw " << glm::degrees(std::atan2(shot.x, shot.z));
}

}  // namespace
