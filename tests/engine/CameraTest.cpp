/*
 * Drives a follow camera by hand: a test sets its fields, calls UpdateWithInput with a step of
 * 1/60 s, then reads the camera's transform and reported state back. In the look input, x is yaw
 * and y is pitch, both in degrees at the default settings; the second argument is zoom. The camera
 * starts 6 units behind the target and looks down 20 degrees, and most expected numbers below are
 * worked out from those two values. Tests that change a default value call Awake again before the
 * first update, and tests with scenery step the world once after adding the colliders.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "TestWorld.h"
#include "engine/motor/CharacterCamera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

using eng::Vec3;

namespace {

class CameraFixture : public ::testing::Test {
protected:
    // AddComponent awakes the camera here, before the test body runs, so it already holds its own
    // defaults by then. The target stands at 1.6, and later tests build their walls and ceilings
    // around that height.
    void SetUp() override {
        target = w.Create("target");
        target->transform().SetPosition({0, 1.6f, 0});
        cam = w.Create("camera")->AddComponent<eng::CharacterCamera>();
        cam->SetFollowTransform(&target->transform());
    }
    Vec3 CamPos() const { return cam->transform().position(); }
    Vec3 CamForward() const { return cam->transform().forward(); }
    // The y of a unit forward vector is the sine of its angle above the horizon, hence the minus
    // sign: a y of -0.342 gives 20 degrees down. asin only covers -90 to 90, so a camera tipped
    // past vertical would read as less than it is.
    float Pitch() const { return glm::degrees(std::asin(-CamForward().y)); }  // positive looks down

    test::TestWorld w;
    // Both pointers refer to objects made through w; the fixture does not free them itself.
    eng::GameObject* target = nullptr;
    eng::CharacterCamera* cam = nullptr;
    const float dt = 1.f / 60.f;
};

TEST_F(CameraFixture, OrbitsBehindTheTargetAtTheDefaultDistance) {
    cam->UpdateWithInput(dt, 0, {0, 0, 0});
    EXPECT_NEAR(glm::distance(CamPos(), target->transform().position()), 6.f, 1e-3);
    EXPECT_NEAR(Pitch(), 20.f, 0.01f);
    // At 6 units and 20 degrees the camera sits 6 * cos 20 = 5.64 behind the target and 6 * sin 20
    // = 2.05 above it.
    EXPECT_LT(CamPos().z, 0.f) << "behind a target facing +Z";
    EXPECT_EQ(target->transform().position(), Vec3(0, 1.6f, 0)) << "the rig moves only itself";
}

TEST_F(CameraFixture, YawTurnsThePlanarDirection) {
    cam->UpdateWithInput(dt, 0, {90, 0, 0});
    EXPECT_NEAR(cam->PlanarDirection.x, 1.f, 1e-4);
    EXPECT_NEAR(cam->PlanarDirection.z, 0.f, 1e-4);
    // PlanarDirection stays level, so its x reaches 1, while the view direction keeps its 20
    // degrees of pitch and its x is only cos 20 = 0.94.
    EXPECT_NEAR(CamForward().x, std::cos(glm::radians(20.f)), 1e-3);
    cam->invertX = true;
    // The yaw adds up between calls. The first 90 turned +Z to +X; with invertX the same input
    // turns back, so the direction is +Z again.
    cam->UpdateWithInput(dt, 0, {90, 0, 0});
    EXPECT_NEAR(cam->PlanarDirection.z, 1.f, 1e-4);
}

struct PitchCase {
    const char* name;
    // Limits in degrees with the sign of Pitch: the minimum bounds looking up, the maximum looking
    // down.
    float minAngle, maxAngle;
    float input;     // look up for positive
    float expected;  // resulting pitch, positive looks down
};

class CameraPitch : public CameraFixture, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(CameraPitch, VerticalAngleStaysWithinLimits) {
    const PitchCase& c = GetParam();
    cam->minVerticalAngle = c.minAngle;
    cam->maxVerticalAngle = c.maxAngle;
    cam->UpdateWithInput(dt, 0, {0, c.input, 0});
    // The target angle is the clamped number itself. Pitch is worked back from the transform
    // through asin, which is steep near 90 degrees and magnifies float error, so it gets the wider
    // tolerance.
    EXPECT_NEAR(cam->TargetVerticalAngle(), c.expected, 1e-3);
    EXPECT_NEAR(Pitch(), c.expected, 0.05f);
}

// The expected angle is 20 minus the input, held to the limits: 20 - 30 = -10 is free, 20 - 500
// stops at -89, 20 + 500 stops at 89, and 20 - 80 = -60 stops at -30.
INSTANTIATE_TEST_SUITE_P(Camera, CameraPitch,
                         ::testing::Values(PitchCase{"FreeLookUp", -89, 89, 30, -10},
                                           PitchCase{"ClampedUp", -89, 89, 500, -89},
                                           PitchCase{"ClampedDown", -89, 89, -500, 89},
                                           PitchCase{"NarrowLimits", -30, 45, 80, -30}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(CameraFixture, ZoomStaysBetweenMinAndMax) {
    cam->minDistance = 2;
    cam->maxDistance = 8;
    cam->UpdateWithInput(dt, 10, {0, 0, 0});
    EXPECT_FLOAT_EQ(cam->TargetDistance, 8.f);
    // The step starts from the clamped 8, not from the sum the large zoom would have reached. An
    // input of -0.5 takes off 2.5, which is 5 units of distance per unit of zoom.
    cam->UpdateWithInput(dt, -0.5f, {0, 0, 0});
    EXPECT_FLOAT_EQ(cam->TargetDistance, 5.5f);
    cam->UpdateWithInput(dt, -10, {0, 0, 0});
    EXPECT_FLOAT_EQ(cam->TargetDistance, 2.f);
    // TargetDistance jumps with the input while CurrentDistance follows over several frames; 120
    // frames give it two seconds to arrive.
    for (int i = 0; i < 120; ++i) cam->UpdateWithInput(dt, 0, {0, 0, 0});
    EXPECT_NEAR(cam->CurrentDistance(), 2.f, 0.01f) << "eases to the target distance";
}

TEST_F(CameraFixture, ScenerySwingsTheCameraInUnlessIgnored) {
    auto* wall = w.Create("wall");
    wall->transform().SetPosition({0, 1.6f, -3});
    // The box is 0.2 thick around z = -3, so the face towards the target is at -2.9, well inside
    // the 6 units the camera wants.
    wall->AddComponent<eng::BoxCollider>()->size = {10, 10, 0.2f};
    auto* body = target->AddComponent<eng::CapsuleCollider>();  // the player's own body
    w.Step();
    // A level view sends the camera straight back at the wall, so distance along the view equals
    // distance in z.
    cam->defaultVerticalAngle = 0;
    cam->Awake();
    cam->UpdateWithInput(dt, 0, {0, 0, 0});
    EXPECT_TRUE(cam->Obstructed());
    // The check sphere (0.2) stops before the wall's face at 2.9; the body it starts inside does not count.
    EXPECT_LT(cam->CurrentDistance(), 2.9f - 0.2f + 1e-2f);
    EXPECT_GT(cam->CurrentDistance(), 0.5f) << "its own start inside the body is not an obstruction";
    cam->IgnoredColliders.push_back(wall->GetComponent<eng::Collider>());
    cam->IgnoredColliders.push_back(body);
    // With both colliders ignored nothing is in the way, but the distance eases back out, so it
    // needs many frames to reach 6 again.
    for (int i = 0; i < 200; ++i) cam->UpdateWithInput(dt, 0, {0, 0, 0});
    EXPECT_FALSE(cam->Obstructed());
    EXPECT_NEAR(cam->CurrentDistance(), 6.f, 0.01f);
}

struct HeadroomCase {
    const char* name;
    float gap;  // from the followed point up to the ceiling's underside; negative: the point is inside it
    // Used as both the default and the minimum distance; 0 puts the camera at the followed point.
    float distance;
    bool blocked;
};

// GoogleTest finds this by argument lookup and prints the case name in messages; without it the
// struct would be shown as raw bytes.
void PrintTo(const HeadroomCase& c, std::ostream* os) { *os << c.name; }

class CameraHeadroom : public CameraFixture, public ::testing::WithParamInterface<HeadroomCase> {};

// A jump under a low ceiling brings the followed head closer to it than the check radius, or
// past its underside: the view must stay under it, from behind the head as from the eye.
TEST_P(CameraHeadroom, StaysUnderALowCeiling) {
    const HeadroomCase& c = GetParam();
    const float underside = 1.6f + c.gap;
    auto* ceiling = w.Create("ceiling");
    // The box is 0.3 thick and placed by its centre, so half of that is added to put its lower
    // face at the underside. A gap of 0.1 gives an underside of 1.7 and a centre of 1.85.
    ceiling->transform().SetPosition({0, underside + 0.15f, 0});
    ceiling->AddComponent<eng::BoxCollider>()->size = {10, 0.3f, 10};
    w.Step();
    cam->defaultDistance = cam->minDistance = c.distance;
    cam->defaultVerticalAngle = 30;  // looking down puts an orbiting camera above the head
    cam->Awake();
    cam->UpdateWithInput(dt, 0, {0, 0, 0});
    EXPECT_EQ(cam->HeadBlocked(), c.blocked);
    // The whole check sphere has to fit below the ceiling, not just the camera's point. With a gap
    // of 0.1 the camera must be under about 1.5, which is lower than the followed point at 1.6.
    EXPECT_LT(CamPos().y, underside - cam->obstructionCheckRadius + 1e-3f);
    // A blocked view is pushed away from its usual place, so its exact distance is only checked
    // when there is room.
    if (!c.blocked) {
        EXPECT_NEAR(glm::distance(CamPos(), target->transform().position()), c.distance, 1e-3f) << "room enough";
    }
}

// With room above, the orbit at 3 units and 30 degrees rises 1.5 to 3.1, under the limit of 3.6 -
// 0.2 = 3.4. The eye case leaves a gap of 0.21, just over the check radius of 0.2, and so marks
// the edge of being blocked.
INSTANTIATE_TEST_SUITE_P(Camera, CameraHeadroom,
                         ::testing::Values(HeadroomCase{"OrbitCloserThanTheCheckRadius", 0.1f, 3, true},
                                           HeadroomCase{"EyeInsideTheCeiling", -0.1f, 0, true},
                                           HeadroomCase{"OrbitWithRoomAbove", 2.f, 3, false},
                                           HeadroomCase{"EyeWithRoomAbove", 0.21f, 0, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(CameraFixture, DistanceZeroIsTheFirstPersonView) {
    cam->minDistance = 0;
    cam->defaultDistance = 0;
    cam->Awake();
    cam->UpdateWithInput(dt, 0, {45, -10, 0});
    EXPECT_NEAR(glm::distance(CamPos(), target->transform().position()), 0.f, 1e-5);
    // The pitch input of -10 looks further down, 20 + 10 = 30, and the yaw of 45 does not change
    // it.
    EXPECT_NEAR(Pitch(), 30.f, 0.05f);
    target->transform().SetPosition({3, 1.6f, 2});
    cam->UpdateWithInput(dt, 0, {0, 0, 0});
    EXPECT_NEAR(glm::distance(CamPos(), Vec3(3, 1.6f, 2)), 0.f, 1e-5) << "follows the head at once";
}

TEST_F(CameraFixture, RotationSharpnessSmoothsTheTurn) {
    cam->rotationSharpness = 5;
    cam->UpdateWithInput(dt, 0, {0, 0, 0});
    // Smoothing is already on in the first update, so the start angle is measured, not taken to be
    // 20.
    const float before = Pitch();
    cam->UpdateWithInput(dt, 0, {0, -40, 0});  // aims 40 degrees further down
    const float moved = Pitch() - before;
    EXPECT_GT(moved, 1.f);
    EXPECT_LT(moved, 10.f) << "only part of the way in one frame";
    // The input is zero from here on, yet the view keeps turning towards the stored target angle,
    // 20 + 40 = 60.
    for (int i = 0; i < 300; ++i) cam->UpdateWithInput(dt, 0, {0, 0, 0});
    EXPECT_NEAR(Pitch(), 60.f, 0.1f);
}

TEST_F(CameraFixture, FollowsAFixedPoint) {
    cam->SetFollowPoint({10, 2, 10});
    for (int i = 0; i < 5; ++i) cam->UpdateWithInput(dt, 0, {0, 0, 0});
    EXPECT_NEAR(glm::distance(CamPos(), Vec3(10, 2, 10)), 6.f, 1e-3);
    // Setting a point drops the transform that SetUp gave the camera, so the two ways of following
    // replace each other.
    EXPECT_EQ(cam->FollowTransform(), nullptr);
}

}  // namespace
