/*
 * Drives the character motor through a small physics world and checks where it ends up, whether it
 * is grounded and what it reports. The fixture builds a floor, a player with a motor and a
 * scripted controller, and lets the player land before each test body runs. Tests then set the
 * controller's wish to move or jump and step the world; the motor calls the controller back, which
 * turns the wish into a velocity and counts hits, steps and overlaps. Expected distances follow
 * from a speed of 4 m/s and fixed steps of 1/60 s, with small tolerances for contact gaps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/motor/KinematicCharacterMotor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

using eng::Vec3;

namespace {

// Walks where it is told, falls with gravity when not on stable ground, jumps on request.
class WalkController : public eng::ICharacterController {
public:
    // Must be set before the first step, since UpdateVelocity reads it without a check; SetUp does
    // so.
    eng::KinematicCharacterMotor* motor = nullptr;
    Vec3 move{0, 0, 0};  // planar direction times amount (0..1)
    float speed = 4.f;
    float gravity = 20.f;
    bool jump = false;
    float jumpSpeed = 6.f;
    // Seconds off the ground asked of the motor at each jump.
    float ungroundTime = 0.1f;
    std::set<eng::Collider*> ghosts;  // walked through
    // Callback names in the order they came. It grows with every step until a test or SetUp clears
    // it.
    std::vector<std::string> calls;
    int stepsClimbed = 0;
    int overlaps = 0;
    int movementHits = 0;

    void BeforeCharacterUpdate(float) override { calls.push_back("Before"); }
    void PostGroundingUpdate(float) override { calls.push_back("PostGrounding"); }
    void UpdateRotation(eng::Quat&, float) override { calls.push_back("Rotation"); }
    // On stable ground the velocity is built anew each step, so the character starts and stops at
    // once; in the air the old velocity is kept and gravity adds to it.
    void UpdateVelocity(Vec3& v, float dt) override {
        calls.push_back("Velocity");
        const auto& g = motor->GroundingStatus;
        if (g.IsStableOnGround) {
            const float amount = glm::length(move);
            // The length of move scales the speed, so {0, 0, 0.5} walks at 2 m/s. Following the
            // ground's tangent keeps the walk along a ramp instead of into or off it. A zero move
            // takes the other branch, which also avoids dividing by zero.
            v = amount > 0 ? motor->GetDirectionTangentToSurface(move / amount, g.GroundNormal) * speed * amount
                           : Vec3(0);
            // A request made in the air stays pending until the next step on stable ground.
            // Clearing it here makes one request give one jump.
            if (jump) {
                v += motor->CharacterUp() * jumpSpeed;
                motor->ForceUnground(ungroundTime);
                jump = false;
            }
        } else {
            if (glm::length(move) > 0) {  // steering in the air; otherwise keep the momentum
                v.x = move.x * speed;
                v.z = move.z * speed;
            }
            v.y -= gravity * dt;
        }
    }
    void AfterCharacterUpdate(float) override { calls.push_back("After"); }
    // Asked by the motor about a collider it meets; answering false for the ghosts lets the
    // character pass through them.
    bool IsColliderValidForCollisions(eng::Collider* c) override { return !ghosts.count(c); }
    void OnGroundHit(eng::Collider*, const Vec3&, const Vec3&, eng::HitStabilityReport&) override {}
    void OnMovementHit(eng::Collider*, const Vec3&, const Vec3&, eng::HitStabilityReport& r) override {
        ++movementHits;
        if (r.ValidStepDetected) ++stepsClimbed;
    }
    void OnDiscreteCollisionDetected(eng::Collider*) override { ++overlaps; }
};

class TriggerNotes : public eng::Behaviour {
public:
    std::vector<std::string> seen;
    void OnTriggerEnter(eng::Collider& c) override { seen.push_back("enter " + c.name()); }
    void OnTriggerExit(eng::Collider& c) override { seen.push_back("exit " + c.name()); }
};

class MotorFixture : public ::testing::Test {
protected:
    // The floor's top lies at y = 0 (-0.5 + 1 / 2). The capsule's centre is 0.9 up and its height
    // 1.8, so its bottom is at the player's own position and Pos().y reads as height above the
    // floor.
    void SetUp() override {
        Solid("floor", {0, -0.5f, 0}, {40, 1, 40});
        player = w.Create("player");
        player->transform().SetPosition({0, 0.05f, 0});
        motor = player->AddComponent<eng::KinematicCharacterMotor>();
        motor->capsuleRadius = 0.4f;
        motor->capsuleHeight = 1.8f;
        motor->capsuleYOffset = 0.9f;
        ctl.motor = motor;
        motor->CharacterController = &ctl;
        // Falling 0.05 m at 20 m/s² takes about 0.07 s, so 0.3 s leaves time to settle.
        w.Run(0.3);  // land
        // Drops the names gathered while landing. The counters are not reset here, so they include
        // whatever the landing added.
        ctl.calls.clear();
    }
    // Makes a box without a Rigidbody, centred on pos. The object is returned so that a test can
    // add a body or an obstacle's behaviour to it, or move it later.
    eng::GameObject* Solid(const std::string& name, Vec3 pos, Vec3 size, Vec3 eulerDegrees = Vec3(0)) {
        auto* go = w.Create(name);
        go->transform().SetPosition(pos);
        go->transform().SetEulerAngles(eulerDegrees);
        go->AddComponent<eng::BoxCollider>()->size = size;
        return go;
    }
    // A trigger box that writes down who enters and leaves it.
    TriggerNotes* Zone(Vec3 pos, Vec3 size) {
        auto* go = w.Create("zone");
        go->transform().SetPosition(pos);
        auto* box = go->AddComponent<eng::BoxCollider>();
        box->size = size;
        box->isTrigger = true;
        return go->AddComponent<TriggerNotes>();
    }
    // The simulated position, which can be ahead of the player's transform, as that is
    // interpolated between fixed steps.
    Vec3 Pos() const { return motor->TransientPosition(); }
    bool Grounded() const { return motor->GroundingStatus.IsStableOnGround; }

    test::TestWorld w;
    eng::GameObject* player = nullptr;
    eng::KinematicCharacterMotor* motor = nullptr;
    WalkController ctl;
};

TEST_F(MotorFixture, CallsTheControllerInOrderEachStep) {
    w.Step();
    EXPECT_EQ(ctl.calls, (std::vector<std::string>{"Before", "PostGrounding", "Rotation", "Velocity", "After"}));
}

TEST_F(MotorFixture, StaysGroundedOnAFlatFloorStandingAndWalking) {
    EXPECT_TRUE(Grounded());
    // The motor rests about 1 cm above the surface, which is why heights here are expected at the
    // floor's top plus 0.01.
    EXPECT_NEAR(Pos().y, 0.01f, 0.01f);
    ctl.move = {0.6f, 0, 0.8f};
    for (int i = 0; i < 120; ++i) {
        w.Step();
        ASSERT_TRUE(Grounded()) << "step " << i;
        ASSERT_NEAR(Pos().y, 0.01f, 0.01f) << "step " << i;
    }
    // The move has length 1, and 120 steps are 2 s, so 8 m are walked: 4.8 along x and 6.4 along
    // z.
    EXPECT_NEAR(Pos().x, 0.6f * 4 * 2, 0.1f);
    EXPECT_NEAR(Pos().z, 0.8f * 4 * 2, 0.1f);
    EXPECT_NEAR(glm::length(motor->Velocity()), 4.f, 0.05f);
}

TEST_F(MotorFixture, WalksUpAndDownAGentleRampWithoutBouncing) {
    // Rises 1 m over 6 m from z = 2, then a platform at the top.
    auto* ramp = w.Create("ramp");
    ramp->transform().SetPosition({0, 0.5f, 5});
    auto* wedge = ramp->AddComponent<eng::MeshCollider>();
    wedge->primitive = "ramp";
    wedge->size = {4, 1, 6};
    Solid("platform", {0, 0.5f, 10}, {4, 1, 4});
    w.Step();
    ctl.move = {0, 0, 1};
    // Despite its name this holds the greatest height reached so far; falling more than 1.5 cm
    // below it while climbing counts as a bounce.
    float lowest = Pos().y;
    for (int i = 0; i < 150; ++i) {
        w.Step();
        ASSERT_TRUE(Grounded()) << "climbing, step " << i;
        ASSERT_GE(Pos().y, lowest - 0.015f) << "climbing, step " << i;
        lowest = std::max(lowest, Pos().y);
    }
    // 150 steps are 2.5 s, or 10 m of walking, which ends on the platform (z 8 to 12, top at y =
    // 1).
    EXPECT_GT(Pos().z, 9.f);
    EXPECT_NEAR(Pos().y, 1.01f, 0.02f);
    ctl.move = {0, 0, -1};
    for (int i = 0; i < 150; ++i) {
        w.Step();
        // Staying grounded over the crest and down the slope shows that the motor follows the
        // falling ground rather than flying off it.
        ASSERT_TRUE(Grounded()) << "descending, step " << i;
    }
    EXPECT_LT(Pos().z, 1.f);
    EXPECT_NEAR(Pos().y, 0.01f, 0.02f);
}

// A ramp rising beside a wall whose lower edge is above the ramp's foot, as where a pit's ramp
// climbs past the room's wall: a character hugging the wall on the way up gets its head under
// the wall's edge, which must push it off sideways as it climbs, not hold it there.
TEST_F(MotorFixture, SlidesAlongTheLowerEdgeOfAWallOverARamp) {
    auto* ramp = w.Create("ramp");
    ramp->transform().SetPosition({-0.5f, 1.5f, 5});
    auto* wedge = ramp->AddComponent<eng::MeshCollider>();
    wedge->primitive = "ramp";
    wedge->size = {5, 3, 6};  // rises 3 m over z 2..8, reaching under the wall
    Solid("platform", {-0.5f, 1.5f, 12}, {5, 3, 8});
    Solid("wall", {-2.15f, 3.7f, 8}, {0.3f, 3, 16});  // face at x = -2, lower edge at y = 2.2
    // Starts with the capsule's side at the wall's face: -2 + 0.4 radius = -1.6.
    motor->SetPosition({-1.6f, 0.01f, 0.5f});
    w.Step();
    // The slight lean towards -x keeps pressing the character against the wall as it climbs. The
    // ramp gains 0.5 m per metre, so the 1.8 m capsule's top reaches the edge at 2.2 once its base
    // is 0.4 m up.
    ctl.move = glm::normalize(Vec3(-0.05f, 0, 1));
    w.Run(3);
    EXPECT_GT(Pos().z, 9.f) << "stopped at " << Pos().x << ", " << Pos().y << ", " << Pos().z;
    EXPECT_NEAR(Pos().y, 3.01f, 0.02f);
    EXPECT_GT(Pos().x, -2.f + 0.4f - 0.03f) << "pushed back out from under the wall, against it";
}

TEST_F(MotorFixture, WallStopsTheCharacterAndItSlidesAlong) {
    Solid("wall", {0, 1, 3}, {20, 2, 1});  // face at z = 2.5
    ctl.move = {0, 0, 1};
    w.Run(1.5);
    // Unhindered, 1.5 s would carry it to z = 6; it must stop one radius short of the face, at
    // 2.1.
    EXPECT_NEAR(Pos().z, 2.5f - 0.4f, 0.03f);
    // The blocked part of the velocity has to be removed, not merely kept from moving the
    // character.
    EXPECT_NEAR(motor->BaseVelocity.z, 0.f, 1e-3);
    EXPECT_TRUE(Grounded());
    const float x0 = Pos().x;
    ctl.move = {std::sqrt(0.5f), 0, std::sqrt(0.5f)};
    w.Run(1.0);
    EXPECT_NEAR(Pos().z, 2.5f - 0.4f, 0.03f);
    EXPECT_NEAR(Pos().x - x0, 4.f * std::sqrt(0.5f), 0.15f) << "slides at the along-wall part of its speed";
    EXPECT_NEAR(Pos().y, 0.01f, 0.02f) << "does not climb the wall";
}

struct StepCase {
    const char* name;
    float height;
    bool climbs;
    bool reportsStep;  // low kerbs are taken as slopes by the round capsule bottom
};

// Runs the fixture's setup afresh for each height, so no step is left over from another case.
class MotorSteps : public MotorFixture, public ::testing::WithParamInterface<StepCase> {};

TEST_P(MotorSteps, ClimbsOnlyUpToTheMaxStepHeight) {
    const StepCase& c = GetParam();
    // Centred at half its height, the box stands on the floor with its top at exactly c.height.
    Solid("step", {0, c.height * 0.5f, 4}, {4, c.height, 4});  // front at z = 2
    ctl.move = {0, 0, 1};
    w.Run(1.5);
    if (c.climbs) {
        EXPECT_GT(Pos().z, 2.5f);
        EXPECT_NEAR(Pos().y, c.height + 0.01f, 0.02f);
        EXPECT_TRUE(Grounded());
        if (c.reportsStep) {
            EXPECT_GT(ctl.stepsClimbed, 0);
        }
    } else {
        EXPECT_EQ(ctl.stepsClimbed, 0);
        // The capsule's centre stays before the front face at z = 2, and it must not have risen
        // either.
        EXPECT_LT(Pos().z, 2.f);
        EXPECT_NEAR(Pos().y, 0.01f, 0.02f);
    }
}

INSTANTIATE_TEST_SUITE_P(Motor, MotorSteps,
                         ::testing::Values(StepCase{"Low", 0.12f, true, false}, StepCase{"NearMax", 0.28f, true, true},
                                           StepCase{"TooHigh", 0.45f, false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

struct SlopeCase {
    const char* name;
    float degrees;
    bool stable;
};

class MotorSlopes : public MotorFixture, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(MotorSlopes, TellsStableGroundFromUnstable) {
    const SlopeCase& c = GetParam();
    // A tilted slab whose top passes through (0, 5, 0); the character stands just above it.
    const float a = glm::radians(c.degrees);
    // The up vector turned by the slope's angle about x. Going half the 1 m thickness back along
    // it from (0, 5, 0) gives the slab's centre.
    const Vec3 normal(0, std::cos(a), std::sin(a));
    Solid("slope", Vec3(0, 5, 0) - normal * 0.5f, {6, 1, 6}, {c.degrees, 0, 0});
    // A round bottom touches a slope beside its lowest point, so the position must be raised by r
    // (1 / cos a - 1) to clear it. For 70 degrees that is 0.4 * (2.92 - 1) = 0.77, which gives y =
    // 5.79 with the 2 cm gap.
    motor->SetPosition({0, 5.02f + 0.4f * (1 / std::cos(a) - 1), 0});
    w.Step();
    // Steep ground still counts as found, with its normal reported; just its stability differs
    // between the cases.
    EXPECT_TRUE(motor->GroundingStatus.FoundAnyGround);
    EXPECT_EQ(Grounded(), c.stable);
    EXPECT_NEAR(glm::dot(motor->GroundingStatus.GroundNormal, normal), 1.f, 0.01f);
    if (!c.stable) {
        w.Run(0.5);
        EXPECT_LT(Pos().y, 4.5f) << "slides down what it cannot stand on";
    }
}

INSTANTIATE_TEST_SUITE_P(Motor, MotorSlopes,
                         ::testing::Values(SlopeCase{"Gentle", 30.f, true}, SlopeCase{"AtTheLimit", 59.f, true},
                                           SlopeCase{"Steep", 70.f, false}),
                         [](const auto& p) { return std::string(p.param.name); });

struct UngroundCase {
    const char* name;
    float jumpSpeed;
    float time;
    // Bounds on the steps spent off stable ground: 0.25 s is 15 steps and 0.5 s is 30, each with
    // one step of slack.
    int minAirSteps, maxAirSteps;
};

class MotorUnground : public MotorFixture, public ::testing::WithParamInterface<UngroundCase> {};

TEST_P(MotorUnground, UngroundedForTheAskedTime) {
    const UngroundCase& c = GetParam();
    ctl.jumpSpeed = c.jumpSpeed;
    ctl.ungroundTime = c.time;
    ctl.jump = true;
    int air = 0;
    float top = 0;
    bool landed = false;
    for (int i = 0; i < 120 && !landed; ++i) {
        w.Step();
        top = std::max(top, Pos().y);
        // Checked from the first step on, so the status must already read as ungrounded after the
        // step that jumps; otherwise the loop would end with air at 0.
        if (Grounded())
            landed = true;
        else
            ++air;
    }
    EXPECT_TRUE(landed);
    EXPECT_GE(air, c.minAirSteps);
    EXPECT_LE(air, c.maxAirSteps);
    if (c.jumpSpeed > 0) {
        // The height of a throw, v² / 2g: 36 / 40 = 0.9 m for the 6 m/s jump.
        EXPECT_NEAR(top, c.jumpSpeed * c.jumpSpeed / (2 * ctl.gravity), 0.1f);
    }
}

INSTANTIATE_TEST_SUITE_P(Motor, MotorUnground,
                         // Without a jump the floor holds it, so only the unground time keeps it off the ground;
                         // with one, the flight (2 v / g = 0.6 s) outlasts the short unground time.
                         ::testing::Values(UngroundCase{"HeldDown", 0.f, 0.25f, 14, 16},
                                           UngroundCase{"LongHold", 0.f, 0.5f, 29, 31},
                                           UngroundCase{"Jump", 6.f, 0.1f, 34, 38}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(MotorFixture, PlayerBodyFiresTriggers) {
    auto* notes = Zone({0, 1, 3}, {4, 2, 1});
    ctl.move = {0, 0, 1};
    w.Run(2.0);
    EXPECT_EQ(notes->seen, (std::vector<std::string>{"enter player", "exit player"}));
    // The count also covers the landing in SetUp, so neither the floor nor the zone may be
    // reported as a movement hit.
    EXPECT_EQ(ctl.movementHits, 0) << "triggers do not block";
}

// A character standing still keeps its trigger overlaps without a new test; what changes them
// (it walking out, the zone moved onto it or away) is still seen.
TEST_F(MotorFixture, StandingInATriggerStaysInsideUntilEitherMoves) {
    auto* notes = Zone({0, 1, 3}, {4, 2, 2});
    eng::Transform& zone = notes->transform();
    ctl.move = {0, 0, 1};
    while (Pos().z < 3.f) w.Step();
    ctl.move = {0, 0, 0};
    // Sixty steps of standing inside must add neither a second enter nor a false exit.
    w.Run(1.0);
    EXPECT_EQ(notes->seen, (std::vector<std::string>{"enter player"}));
    // Moves the zone to z 12 to 14, away from a character standing near z = 3, so the exit has to
    // come from the zone's movement alone.
    zone.SetPosition({0, 1, 13});
    w.Step(2);
    EXPECT_EQ(notes->seen, (std::vector<std::string>{"enter player", "exit player"}));
    zone.SetPosition({0, 1, 3});
    w.Step(2);
    ctl.move = {0, 0, 1};
    w.Run(2.0);
    EXPECT_EQ(notes->seen, (std::vector<std::string>{"enter player", "exit player", "enter player", "exit player"}));
}

TEST_F(MotorFixture, InvalidCollidersAreWalkedThrough) {
    auto* wall = Solid("curtain", {0, 1, 3}, {20, 2, 1});
    ctl.ghosts.insert(wall->GetComponent<eng::Collider>());
    ctl.move = {0, 0, 1};
    w.Run(1.5);
    // A solid curtain would have held it at z = 2.1.
    EXPECT_GT(Pos().z, 5.f);
}

TEST_F(MotorFixture, PushedOutOfACrateDroppedOnIt) {
    Solid("crate", {0.6f, 0.5f, 0}, {1, 1, 1});  // overlaps the capsule by 0.3 m
    w.Step();
    EXPECT_GE(ctl.overlaps, 1);
    // The crate's near side is at x = 0.1, so the capsule must be clear of it at -0.3 after a
    // single step, with 1 cm allowed.
    EXPECT_LE(Pos().x, 0.1f - 0.4f + 0.01f);
}

TEST_F(MotorFixture, PushesDynamicCratesByTheirMassAndNothingElse) {
    // One lane each; the character walks 1.5 s up its lane into a crate 1.5 m ahead.
    struct Lane {
        const char* name;
        float mass;  // 0: no body at all
        bool kinematic;
        eng::GameObject* crate = nullptr;
        Vec3 moved{0};
    };
    Lane lanes[] = {{"light", 5, false}, {"heavy", 100, false}, {"kinematic", 5, true}, {"static", 0, false}};
    float x = -9;
    for (Lane& l : lanes) {
        l.crate = Solid(l.name, {x, 0.4f, 1.5f}, {0.8f, 0.8f, 0.8f});
        // The static lane gets no Rigidbody, so its crate is plain scenery like the floor.
        if (l.mass > 0) {
            auto* rb = l.crate->AddComponent<eng::Rigidbody>();
            rb->mass = l.mass;
            rb->isKinematic = l.kinematic;
        }
        x += 6;
    }
    w.Run(0.5);  // the bodies settle on the floor
    x = -9;
    for (Lane& l : lanes) {
        // Taken after the bodies have settled, so that settling is not counted as a push.
        const Vec3 start = l.crate->transform().position();
        motor->SetPosition({x, 0.01f, 0});
        ctl.move = {0, 0, 1};
        w.Run(1.5);
        ctl.move = {0, 0, 0};
        // Lets a pushed crate slide to rest before its distance is measured.
        w.Run(0.5);
        l.moved = l.crate->transform().position() - start;
        EXPECT_LT(std::abs(l.moved.y), 0.05f) << l.name << ": pushed along the floor, not into or off it";
        EXPECT_LT(std::abs(l.moved.x), 0.1f) << l.name << ": pushed the way the character walks";
        // Half the crate (0.4) and the radius (0.4) keep the centres 0.8 m apart along z; 0.7
        // leaves room for contact error.
        EXPECT_LT(Pos().z, l.crate->transform().position().z - 0.7f) << l.name << ": not walked through";
        x += 6;
    }
    // Compared after the loop, when all lanes have been walked: the 5 kg crate must go at least
    // half a metre farther than the 100 kg one, which must still move.
    EXPECT_GT(lanes[0].moved.z, lanes[1].moved.z + 0.5f);
    EXPECT_GT(lanes[1].moved.z, 0.2f);
    EXPECT_LT(glm::length(lanes[2].moved), 1e-3f);
    EXPECT_LT(glm::length(lanes[3].moved), 1e-3f);
}

TEST_F(MotorFixture, MasslessCharacterPushesNothing) {
    // The same 5 kg crate is pushed along when the motor keeps its default mass, so the zero is
    // what holds it still here.
    motor->mass = 0;
    auto* crate = Solid("crate", {0, 0.4f, 1.5f}, {0.8f, 0.8f, 0.8f});
    crate->AddComponent<eng::Rigidbody>()->mass = 5;
    w.Run(0.5);
    const Vec3 start = crate->transform().position();
    ctl.move = {0, 0, 1};
    w.Run(1.5);
    EXPECT_LT(glm::length(crate->transform().position() - start), 0.05f);
}

TEST_F(MotorFixture, DisabledMotorNeitherMovesNorBlocks) {
    ctl.move = {0, 0, 1};
    motor->SetEnabled(false);
    w.Run(0.5);
    EXPECT_NEAR(Pos().z, 0.f, 1e-5);
    // The ray runs at y = 1 from z = -5 to 5, above the floor, so the player's capsule is all it
    // could hit.
    EXPECT_FALSE(eng::Physics::Raycast({0, 1, -5}, {0, 0, 1}, 10.f)) << "its capsule left the world";
    motor->SetEnabled(true);
    w.Run(0.5);
    // The wish to move was never cleared, so walking resumes by itself: 0.5 s gives about 2 m.
    EXPECT_GT(Pos().z, 1.5f);
    EXPECT_TRUE(eng::Physics::Raycast({0, 1, -5}, {0, 0, 1}, 10.f));
}

TEST_F(MotorFixture, TransformIsInterpolatedAndSetPositionBypassesIt) {
    // Frames of half a fixed step: every other frame runs no step, the transform goes between.
    test::TestWorld& tw = w;
    tw.dt = 1.0 / 120.0;
    ctl.move = {0, 0, 1};
    // Four half-step frames run two fixed steps, so the character is already walking when the
    // samples begin.
    tw.Step(4);
    std::vector<float> shown;
    for (int i = 0; i < 8; ++i) {
        tw.Step();
        shown.push_back(player->transform().position().z);
        // The shown position lies between the last two simulated ones, so it may trail the motor
        // but not pass it.
        EXPECT_LE(player->transform().position().z, Pos().z + 1e-5f);
    }
    // Without interpolation the transform would stand still on frames that run no fixed step, and
    // two neighbouring samples would be equal.
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_GT(shown[i], shown[i - 1]) << "moves every frame, " << i;
    motor->SetPositionAndRotation({5, 0.01f, 5}, eng::Quat(1, 0, 0, 0));
    // Checked before any further step: SetPositionAndRotation writes the transform at once.
    EXPECT_EQ(player->transform().position(), Vec3(5, 0.01f, 5));
    ctl.move = {0, 0, 0};
    tw.Step(2);
    EXPECT_NEAR(player->transform().position().x, 5.f, 1e-4) << "no glide from the old place";
}

TEST_F(MotorFixture, MovingTheTransformIsATeleport) {
    // Written to the transform rather than through the motor, which must take the new place over
    // instead of restoring its own.
    player->transform().SetPosition({8, 0.01f, -3});
    w.Step();
    EXPECT_NEAR(Pos().x, 8.f, 1e-4);
    EXPECT_NEAR(Pos().z, -3.f, 1e-4);
    EXPECT_TRUE(Grounded());
}

}  // namespace
