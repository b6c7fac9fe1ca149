// The launcher's shot: aiming, flight time, the four states and what each press does in them,
// what the hand does on arrival by the hit object's tag, the green hand's charge, and the
// hand's collider reaching the trigger volumes of thin buttons.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "HandWorld.h"
#include "game/interaction/CharacterSwing.h"
#include "game/interaction/CollectableObject.h"
#include "game/interaction/GrabSwitchPoint.h"

namespace {

using eng::Vec3;
using handtest::HandWorld;
using handtest::ShotState;
using handtest::StateOf;

constexpr const char* kShoot = "Reachrig_Shoot";

// ---------------------------------------------------------------- flight

TEST(HandShot, FliesDistanceOverSpeedAndLandsThePalmTipOnTheHitPoint) {
    HandWorld h;
    eng::GameObject* wall = h.Wall("Wall", 60);
    h.Sync();
    h.left->Shoot();
    EXPECT_EQ(StateOf(*h.left), ShotState::FlyingOut);
    EXPECT_EQ(h.Sounding(), std::vector<std::string>{kShoot});
    EXPECT_NEAR(h.left->hit.distance, 60.f, 1e-3f);
    EXPECT_EQ(h.left->Target(), wall->GetComponent<eng::Collider>());

    // 60 units at the default 30 units/s: two seconds, during which presses do nothing.
    h.w.Run(1.9);
    EXPECT_EQ(StateOf(*h.left), ShotState::FlyingOut);
    const Vec3 before = h.blueHand->position();
    h.left->Shoot();
    h.w.Step();
    EXPECT_EQ(StateOf(*h.left), ShotState::FlyingOut);
    EXPECT_GT(h.blueHand->position().z, before.z);  // still on its way out, not turned back
    h.w.Run(0.1);
    EXPECT_EQ(StateOf(*h.left), ShotState::Attached);
    const Vec3 tip = h.TipOf(*h.left);
    EXPECT_NEAR(tip.x, 0, 1e-3f);
    EXPECT_NEAR(tip.y, 1.6f, 1e-3f);
    EXPECT_NEAR(tip.z, 60.f, 1e-3f);
    EXPECT_EQ(h.blueHand->parent(), &wall->transform());
}

TEST(HandShot, AimSeesOnlySolidLayerThreeColliders) {
    HandWorld h;
    h.Wall("OtherLayer", 5, "Untagged", 0);
    eng::GameObject* volume = h.Wall("TriggerVolume", 8);
    volume->GetComponent<eng::BoxCollider>()->isTrigger = true;
    eng::GameObject* wall = h.Wall("Wall", 12);
    h.Sync();
    h.left->Shoot();
    EXPECT_EQ(h.left->Target(), wall->GetComponent<eng::Collider>());
    EXPECT_NEAR(h.left->hit.distance, 12.f, 1e-3f);
}

TEST(HandShot, NothingWithinRangeLeavesTheLauncherHomeAndSilent) {
    HandWorld h;
    h.Wall("TooFar", 501);
    h.Sync();
    const Vec3 rest = h.blueHand->localPosition();
    h.left->Shoot();
    EXPECT_EQ(StateOf(*h.left), ShotState::Home);
    EXPECT_TRUE(h.Sounding().empty());
    h.w.Run(0.5);
    EXPECT_EQ(h.blueHand->localPosition(), rest);
    EXPECT_EQ(h.blueHand->parent(), &h.left->transform());

    // Still ready: a wall in range now is hit at once.
    h.Wall("Near", 3);
    h.Sync();
    h.left->Shoot();
    EXPECT_EQ(StateOf(*h.left), ShotState::FlyingOut);
}

TEST(HandShot, TheTargetIsFixedWhenFired) {
    HandWorld h;
    eng::GameObject* wall = h.Wall("Wall", 15);
    h.Sync();
    h.left->Shoot();
    wall->transform().Translate({3, 0, 0});  // moves away during the flight
    h.w.Run(0.6);
    EXPECT_EQ(StateOf(*h.left), ShotState::Attached);
    EXPECT_NEAR(h.TipOf(*h.left).x, 0.f, 1e-3f);
    EXPECT_NEAR(h.TipOf(*h.left).z, 15.f, 1e-3f);
}

// ---------------------------------------------------------------- states

// One press or a stretch of time, and the state expected after it.
struct Op {
    float seconds;  // < 0: press the launcher
    ShotState expect;
};
constexpr float kPress = -1;

struct StateCase {
    const char* name;
    const char* tag;
    bool mace;
    std::vector<Op> ops;
};
void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class HandShotStates : public ::testing::TestWithParam<StateCase> {};

// A wall 15 units ahead: 0.5 s out; home is about 15 units back, 0.5 s.
TEST_P(HandShotStates, FollowTheSequence) {
    const StateCase& c = GetParam();
    HandWorld h;
    h.Wall("Wall", 15, c.tag);
    h.Sync();
    if (c.mace) h.right->ShowSpecialHand(Hand::Mace);
    for (size_t i = 0; i < c.ops.size(); ++i) {
        const Op& op = c.ops[i];
        if (op.seconds < 0)
            h.right->Shoot();
        else
            h.w.Run(op.seconds);
        EXPECT_EQ(StateOf(*h.right), op.expect) << "after op " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Launcher, HandShotStates,
    ::testing::Values(
        StateCase{"UntaggedWallHoldsTheHandUntilThePress",
                  "Untagged",
                  false,
                  {{kPress, ShotState::FlyingOut},
                   {0.45f, ShotState::FlyingOut},
                   {kPress, ShotState::FlyingOut},
                   {0.1f, ShotState::Attached},
                   {3.f, ShotState::Attached},
                   {kPress, ShotState::Returning},
                   {0.2f, ShotState::Returning},
                   {kPress, ShotState::Returning},
                   {0.4f, ShotState::Home},
                   {kPress, ShotState::FlyingOut}}},
        StateCase{"FreeItemSendsTheHandStraightBack",
                  "FreeItem",
                  false,
                  {{kPress, ShotState::FlyingOut}, {0.55f, ShotState::Returning}, {0.5f, ShotState::Home}}},
        StateCase{"MaceComesBackByItself",
                  "Untagged",
                  true,
                  {{kPress, ShotState::FlyingOut}, {0.55f, ShotState::Returning}, {0.5f, ShotState::Home}}},
        StateCase{"DecorStartsTheReturnAtOnce",
                  "Decor",
                  false,
                  {{kPress, ShotState::FlyingOut}, {0.55f, ShotState::Returning}, {0.5f, ShotState::Home}}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(HandShot, RecallPlaysTheShotSoundAndRestoresTheRestPose) {
    HandWorld h;
    eng::GameObject* wall = h.Wall("Wall", 6);
    h.Sync();
    const Vec3 restPos = h.blueHand->localPosition();
    h.left->Shoot();
    h.w.Run(0.3);
    ASSERT_EQ(StateOf(*h.left), ShotState::Attached);
    // The hand rides on what it holds: turning the wall turns the hand.
    wall->transform().SetEulerAngles({0, 90, 0});
    const eng::Quat relative = glm::inverse(h.left->transform().rotation()) * h.blueHand->rotation();
    ASSERT_LT(std::abs(glm::dot(relative, h.left->originRotation)), 0.9f);
    h.Silence();
    h.left->Shoot();
    EXPECT_EQ(h.Sounding(), std::vector<std::string>{kShoot});
    EXPECT_EQ(h.blueHand->parent(), &h.left->transform());
    h.w.Run(0.3);
    EXPECT_EQ(StateOf(*h.left), ShotState::Home);
    EXPECT_NEAR(glm::length(h.blueHand->localPosition() - restPos), 0.f, 1e-4f);
    EXPECT_NEAR(glm::dot(h.blueHand->localRotation(), h.left->originRotation), 1.f, 1e-5f);
}

// Where the hand was when the launcher went off is not its rest position.
TEST(HandShot, ReenablingTheLauncherForcesHomeAndKeepsTheRestPosition) {
    HandWorld h;
    h.Wall("Wall", 15);
    h.Sync();
    const Vec3 rest = h.blueHand->localPosition();
    h.left->Shoot();
    h.w.Run(0.25);  // half way out
    ASSERT_EQ(StateOf(*h.left), ShotState::FlyingOut);
    h.left->gameObject().SetActive(false);
    h.blueHand->SetLocalPosition({0, 0, 2});
    h.left->gameObject().SetActive(true);
    EXPECT_EQ(StateOf(*h.left), ShotState::Home);
    EXPECT_EQ(h.left->StartPos(), rest);
    EXPECT_EQ(h.blueHand->localPosition(), rest);
    h.w.Run(0.5);  // the flight out does not carry on
    EXPECT_EQ(h.blueHand->localPosition(), rest);
}

TEST(HandShot, MaceIsShootingFromTheFireUntilTheArrivalOnly) {
    HandWorld h;
    h.Wall("Wall", 15);
    h.Sync();
    h.right->ShowSpecialHand(Hand::Mace);
    EXPECT_FALSE(h.right->IsMaceShooting());
    h.right->Shoot();
    EXPECT_TRUE(h.right->IsMaceShooting());
    h.w.Run(0.45);
    EXPECT_TRUE(h.right->IsMaceShooting());
    h.w.Run(0.1);
    EXPECT_FALSE(h.right->IsMaceShooting());

    // The red model never counts as the mace.
    h.w.Run(1);
    h.right->ShowSpecialHand(Hand::Red);
    h.right->Shoot();
    EXPECT_FALSE(h.right->IsMaceShooting());
}

// The object aimed at may leave play while the hand is on its way.
struct GoneCase {
    const char* name;
    std::function<void(eng::GameObject&)> take;
};
void PrintTo(const GoneCase& c, std::ostream* os) { *os << c.name; }
class HandShotGoneTarget : public ::testing::TestWithParam<GoneCase> {};

TEST_P(HandShotGoneTarget, SendsTheHandHome) {
    HandWorld h;
    eng::GameObject* crate = h.Wall("Crate", 15, "Untagged", 3, {1, 1, 1});
    h.Sync();
    h.left->Shoot();
    h.w.Run(0.2);
    GetParam().take(*crate);
    h.w.Run(0.4);
    EXPECT_EQ(StateOf(*h.left), ShotState::Returning);
    EXPECT_EQ(h.blueHand->parent(), &h.left->transform());
    h.w.Run(0.6);
    EXPECT_EQ(StateOf(*h.left), ShotState::Home);
    EXPECT_TRUE(h.blueHand->gameObject().activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Launcher, HandShotGoneTarget,
                         ::testing::Values(GoneCase{"Destroyed",
                                                    [](eng::GameObject& g) { eng::Engine::Get().Destroy(&g); }},
                                           GoneCase{"Hidden", [](eng::GameObject& g) { g.SetActive(false); }}),
                         [](const auto& c) { return std::string(c.param.name); });

// ---------------------------------------------------------------- tag actions

TEST(HandShotDecor, TheBlueHandPushesItAwayFromThePlayer) {
    HandWorld h;
    eng::GameObject* crate = h.Wall("Crate", 6, Tags::Decor, 3, {1, 1, 1});
    auto* body = crate->AddComponent<eng::Rigidbody>();
    body->useGravity = false;
    h.w.Step();
    h.left->Shoot();
    h.w.Run(0.25);
    ASSERT_EQ(StateOf(*h.left), ShotState::Returning);
    h.w.Step(2);
    // 500 along +Z for one fixed step on a 1 kg body.
    EXPECT_NEAR(body->velocity().z, 500.f / 60.f, 0.5f);
    EXPECT_NEAR(body->velocity().x, 0.f, 1e-3f);
}

TEST(HandShotDecor, TheRightHandPullsItInFrontOfTheCamera) {
    HandWorld h;
    eng::GameObject* crate = h.Wall("Crate", 6, Tags::Decor, 3, {1, 1, 1});
    auto* body = crate->AddComponent<eng::Rigidbody>();
    body->isKinematic = true;
    h.w.Step();
    h.right->Shoot();
    h.w.Run(0.25);
    ASSERT_EQ(StateOf(*h.right), ShotState::Returning);
    // The pull takes as long as the return and ends with it.
    h.w.Run(0.25);
    EXPECT_EQ(StateOf(*h.right), ShotState::Home);
    const Vec3 expected = h.cam->transform().position() + h.cam->transform().forward() * 1.5f;
    EXPECT_NEAR(glm::length(crate->transform().position() - expected), 0.f, 1e-3f);
}

TEST(HandShotDecor, ADecorWithoutABodyStillSendsTheHandHome) {
    HandWorld h;
    h.Wall("Statue", 6, Tags::Decor);
    h.Sync();
    h.left->Shoot();
    h.w.Run(0.25);
    h.w.Run(0.3);
    EXPECT_EQ(StateOf(*h.left), ShotState::Home);
}

TEST(HandShotTags, TheTagIsReadFromTheObjectOwningTheHitBody) {
    // A Decor-tagged collider on an untagged body is not a Decor object: the hand stays.
    HandWorld h;
    eng::GameObject* cart = h.w.Create("Cart");
    cart->transform().SetPosition({0, 1.6f, 6});
    auto* body = cart->AddComponent<eng::Rigidbody>();
    body->isKinematic = true;
    eng::GameObject* panel = h.w.Create("Panel", &cart->transform());
    panel->SetTag(Tags::Decor);
    panel->SetLayer(3);
    panel->AddComponent<eng::BoxCollider>();
    h.w.Step();
    h.left->Shoot();
    h.w.Run(0.3);
    EXPECT_EQ(StateOf(*h.left), ShotState::Attached);
    EXPECT_EQ(h.blueHand->parent(), &panel->transform());  // it rides on the collider it hit
}

// ---------------------------------------------------------------- charge

// Landings of the right launcher in order, each on a wall that carries the given tag.
struct ChargeCase {
    const char* name;
    Hand model;
    std::vector<std::string> landings;
    bool charged;
    int chargeSounds;
};
void PrintTo(const ChargeCase& c, std::ostream* os) { *os << c.name; }
class HandShotCharge : public ::testing::TestWithParam<ChargeCase> {};

TEST_P(HandShotCharge, IsKeptOrLostByWhereTheHandLands) {
    const ChargeCase& c = GetParam();
    HandWorld h;
    eng::GameObject* wall = h.Wall("Wall", 6);
    h.Sync();
    h.right->ShowSpecialHand(c.model);
    int chargeSounds = 0;
    for (const std::string& tag : c.landings) {
        wall->SetTag(tag);
        h.Silence();
        h.right->Shoot();
        h.w.Run(0.25);
        for (const std::string& s : h.Sounding()) chargeSounds += s == "ElectricCharge";
        // Home again for the next landing.
        if (StateOf(*h.right) == ShotState::Attached) h.right->Shoot();
        h.w.Run(0.5);
        ASSERT_EQ(StateOf(*h.right), ShotState::Home) << tag;
    }
    EXPECT_EQ(h.right->HasElectric(), c.charged);
    EXPECT_EQ(h.electricFx->activeSelf(), c.charged);
    EXPECT_EQ(h.greenSkin->material()->IsKeywordEnabled("_EMISSION"), c.charged);
    EXPECT_EQ(chargeSounds, c.chargeSounds);
}

INSTANTIATE_TEST_SUITE_P(
    Launcher, HandShotCharge,
    ::testing::Values(
        ChargeCase{"GreenChargesAtASource", Hand::Green, {"ElectricObj"}, true, 1},
        ChargeCase{"KeptOnAReceiver", Hand::Green, {"ElectricObj", "ElectricReceiver", "ElectricReceiver"}, true, 1},
        ChargeCase{"LostOnAPlainWall", Hand::Green, {"ElectricObj", "Untagged"}, false, 1},
        ChargeCase{"LostOnAFreeItem", Hand::Green, {"ElectricObj", "FreeItem"}, false, 1},
        ChargeCase{"LostAndRegainedOnAnotherSource", Hand::Green, {"ElectricObj", "ElectricObj"}, true, 2},
        ChargeCase{"RegainedAfterLosingIt", Hand::Green, {"ElectricObj", "Decor", "ElectricObj"}, true, 2},
        ChargeCase{"ReceiverAloneGivesNothing", Hand::Green, {"ElectricReceiver"}, false, 0},
        ChargeCase{"RedHandNeverCharges", Hand::Red, {"ElectricObj"}, false, 0},
        ChargeCase{"MaceNeverCharges", Hand::Mace, {"ElectricObj"}, false, 0}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(HandShotCharge, AChargedHandSwitchedToAnotherModelKeepsItsCharge) {
    // The charge belongs to the launcher; only landings with the green model change it.
    HandWorld h;
    eng::GameObject* wall = h.Wall("Wall", 6, Tags::ElectricObj);
    h.Sync();
    h.right->ShowSpecialHand(Hand::Green);
    h.right->Shoot();
    h.w.Run(0.25);
    h.right->Shoot();
    h.w.Run(0.5);
    ASSERT_TRUE(h.right->HasElectric());
    h.right->ShowSpecialHand(Hand::Mace);
    wall->SetTag("Untagged");
    h.right->Shoot();
    h.w.Run(1.0);
    EXPECT_TRUE(h.right->HasElectric());
}

// ---------------------------------------------------------------- buttons

// A wall switch: acts once when a hand or the body enters its trigger.
struct PressedSwitch : CollectableObject {
    int collected = 0;
    void OnCollected(bool) override { ++collected; }
};

struct ThinCase {
    const char* name;
    float triggerZ;  // centre of the 2 cm trigger; the wall's face is at 10
};
void PrintTo(const ThinCase& c, std::ostream* os) { *os << c.name; }
class HandShotThinTrigger : public ::testing::TestWithParam<ThinCase> {};

TEST_P(HandShotThinTrigger, IsFiredByTheFlyingHand) {
    HandWorld h;
    h.Wall("Wall", 10);
    eng::GameObject* button = h.w.Create("Button");
    button->transform().SetPosition({0, 1.6f, GetParam().triggerZ});
    auto* box = button->AddComponent<eng::BoxCollider>();
    box->isTrigger = true;
    box->size = {0.3f, 0.3f, 0.02f};
    auto* sw = button->AddComponent<PressedSwitch>();
    sw->SetUp_DefaultState(h.quest, 4, false);
    h.w.Step();
    h.right->Shoot();
    h.w.Run(0.5);
    EXPECT_EQ(sw->collected, 1);
    EXPECT_EQ(h.quest->steps, std::vector<int>{4});
}

INSTANTIATE_TEST_SUITE_P(Launcher, HandShotThinTrigger,
                         ::testing::Values(ThinCase{"OnTheWallFace", 9.99f}, ThinCase{"CrossedOnTheWay", 5.f}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace

namespace {

using handtest::HandWorld;
using handtest::ShotState;
using handtest::StateOf;

// ---------------------------------------------------------------- swing

struct SwingWorld : HandWorld {
    CharacterSwing* swing = nullptr;
    eng::GameObject* anchor = nullptr;
    eng::Transform* landing = nullptr;
    SwingWorld(bool withGrabPoint) {
        swing = playerGo->AddComponent<CharacterSwing>();
        swing->_motor = motor;
        swing->_player = player;
        swing->_myCharacterController = controller;
        swing->highDistance = 1;
        anchor = Wall("Anchor", 6, Tags::SwingObj, 3, {0.5f, 0.5f, 0.5f});
        landing = &w.Create("Landing")->transform();
        landing->SetPosition({0, 0, 9});
        if (withGrabPoint) {
            auto* grab = anchor->AddComponent<GrabSwitchPoint>();
            grab->endPos = landing;
            grab->SetUp_DefaultState(quest, 0, false);
        }
        Sync();
    }
};

TEST(HandShotSwing, LandingOnAnAnchorSwingsThePlayerToItsEnd) {
    SwingWorld s(true);
    s.right->Shoot();
    s.w.Run(0.25);
    EXPECT_EQ(StateOf(*s.right), ShotState::Attached);
    EXPECT_TRUE(s.swing->IsSwing());
    EXPECT_FALSE(s.controller->enabled());
    s.w.Run(4);
    EXPECT_FALSE(s.swing->IsSwing());
    EXPECT_NEAR(glm::length(s.motor->TransientPosition() - s.landing->position()), 0.f, 0.05f);
}

TEST(HandShotSwing, AnAnchorWithoutAGrabPointKeepsTheHandUntilThePress) {
    SwingWorld s(false);
    eng::LogCapture log;
    s.right->Shoot();
    s.w.Run(0.25);
    EXPECT_EQ(StateOf(*s.right), ShotState::Attached);
    EXPECT_FALSE(s.swing->IsSwing());
    EXPECT_TRUE(log.ContainsPart("has no GrabSwitchPoint"));
    s.right->Shoot();
    EXPECT_EQ(StateOf(*s.right), ShotState::Returning);
}

}  // namespace

namespace {

using eng::Vec3;
using handtest::HandWorld;
using handtest::InputType;
using handtest::ShotState;
using handtest::StateOf;

// ---------------------------------------------------------------- what stops a hand

constexpr int kDoorLeafLayer = 2;  // door leaves sit on the layer the nav mesh leaves out

// A closed door leaf stops the aim: the hand flies to it and comes straight back instead of
// reaching the wall behind it; a leaf whose collider is off (the door is open) lets it pass.
TEST(HandShotBlocking, AClosedDoorLeafStopsTheAimAndTheHandComesBack) {
    HandWorld h;
    eng::GameObject* leaf = h.Wall("Leaf", 6, "Untagged", kDoorLeafLayer);
    eng::GameObject* wall = h.Wall("FarWall", 30);
    h.Sync();
    h.left->Shoot();
    EXPECT_EQ(h.left->Target(), leaf->GetComponent<eng::Collider>());
    h.w.Run(0.3);
    EXPECT_NE(h.blueHand->parent(), &leaf->transform());
    EXPECT_NE(StateOf(*h.left), ShotState::Attached);
    h.w.Run(0.5);
    EXPECT_EQ(StateOf(*h.left), ShotState::Home);

    leaf->GetComponent<eng::BoxCollider>()->SetEnabled(false);
    h.Sync();
    h.left->Shoot();
    EXPECT_EQ(h.left->Target(), wall->GetComponent<eng::Collider>());
}

struct CrossingCase {
    const char* name;
    int layer;
};
void PrintTo(const CrossingCase& c, std::ostream* os) { *os << c.name; }
class HandShotCrossing : public ::testing::TestWithParam<CrossingCase> {};

// A wall or a leaf that comes between the flying hand and its target (a door shutting behind
// the aim) stops the hand where it meets it, and the hand comes home from there.
TEST_P(HandShotCrossing, AFlyingHandStopsAtWhatComesInItsWay) {
    HandWorld h;
    h.Wall("FarWall", 60);
    h.Sync();
    h.left->Shoot();
    h.w.Run(0.5);  // 15 units out
    h.Wall("Shut", 30, "Untagged", GetParam().layer);
    h.Sync();
    h.w.Run(1.0);
    EXPECT_LT(h.TipOf(*h.left).z, 30.05f);
    EXPECT_EQ(StateOf(*h.left), ShotState::Returning);
    h.w.Run(1.5);
    EXPECT_EQ(StateOf(*h.left), ShotState::Home);
    EXPECT_EQ(h.blueHand->parent(), &h.left->transform());
}

INSTANTIATE_TEST_SUITE_P(Launcher, HandShotCrossing,
                         ::testing::Values(CrossingCase{"Wall", 3}, CrossingCase{"DoorLeaf", kDoorLeafLayer}),
                         [](const auto& c) { return std::string(c.param.name); });

// ---------------------------------------------------------------- a lost carrier

// The object the hand rides on goes — destroyed, or put away as a pickup taken by the hand's
// touch hides itself: the hand is taken off it first, shown, comes home, and fires again.
struct LostCarrierCase {
    const char* name;
    bool destroyed;  // else hidden
};

class HandShotLostCarrier : public ::testing::TestWithParam<LostCarrierCase> {};

TEST_P(HandShotLostCarrier, TheHandComesHomeShownAndFiresAgain) {
    HandWorld h;
    eng::GameObject* carrier = h.Wall("Carrier", 6);
    h.Sync();
    h.left->Shoot();
    h.w.Run(0.5);
    ASSERT_EQ(h.blueHand->parent(), &carrier->transform());
    eng::Ref<eng::Transform> handRef(h.blueHand);
    if (GetParam().destroyed)
        h.w.engine.Destroy(carrier);
    else
        carrier->SetActive(false);
    h.w.Step();
    ASSERT_TRUE(handRef);
    EXPECT_EQ(h.blueHand->parent(), &h.left->transform());
    EXPECT_TRUE(h.blueHand->gameObject().activeInHierarchy());
    h.w.Run(1.0);
    EXPECT_EQ(StateOf(*h.left), ShotState::Home);

    eng::GameObject* wall = h.Wall("Wall", 9);
    h.Sync();
    h.left->Shoot();
    h.w.Run(0.5);
    EXPECT_EQ(StateOf(*h.left), ShotState::Attached);
    EXPECT_EQ(h.blueHand->parent(), &wall->transform());
}

INSTANTIATE_TEST_SUITE_P(Launcher, HandShotLostCarrier,
                         ::testing::Values(LostCarrierCase{"Destroyed", true}, LostCarrierCase{"PutAway", false}),
                         [](const auto& c) { return std::string(c.param.name); });

// ---------------------------------------------------------------- rest pose

// Switched off with its hand out and on again, a launcher finds its hand home, in the pose
// it had at rest, and later shots come back to that pose.
TEST(HandShot, ReEnablingWithTheHandOutPutsItBackAtRest) {
    HandWorld h;
    eng::GameObject* wall = h.Wall("Wall", 6);
    h.Sync();
    const Vec3 rest = h.blueHand->localPosition();
    const eng::Quat restRotation = h.blueHand->localRotation();
    h.left->Shoot();
    h.w.Run(0.5);
    ASSERT_EQ(h.blueHand->parent(), &wall->transform());
    h.left->gameObject().SetActive(false);
    h.left->gameObject().SetActive(true);
    EXPECT_EQ(StateOf(*h.left), ShotState::Home);
    EXPECT_EQ(h.blueHand->parent(), &h.left->transform());
    EXPECT_LT(glm::length(h.blueHand->localPosition() - rest), 1e-4f);
    EXPECT_LT(glm::length(h.left->StartPos() - rest), 1e-4f);
    EXPECT_GT(std::abs(glm::dot(h.blueHand->localRotation(), restRotation)), 0.9999f);

    h.left->Shoot();
    h.w.Run(0.5);
    h.left->Shoot();
    h.w.Run(1.0);
    EXPECT_EQ(StateOf(*h.left), ShotState::Home);
    EXPECT_LT(glm::length(h.blueHand->localPosition() - rest), 1e-4f);
}

// ---------------------------------------------------------------- swing gate

struct GateWorld : HandWorld {
    CharacterSwing* swing = nullptr;
    GrabSwitchPoint* grab = nullptr;
    handtest::StepQuest* later = nullptr;
    GateWorld() {
        swing = playerGo->AddComponent<CharacterSwing>();
        swing->_motor = motor;
        swing->_player = player;
        swing->_myCharacterController = controller;
        swing->highDistance = 1;
        eng::GameObject* anchor = Wall("Anchor", 6, Tags::SwingObj, 3, {0.5f, 0.5f, 0.5f});
        grab = anchor->AddComponent<GrabSwitchPoint>();
        grab->endPos = &w.Create("Landing")->transform();
        grab->endPos->SetPosition({0, 0, 9});
        later = w.Create("Quest1")->AddComponent<handtest::StepQuest>();
        later->indexQuest = 1;
        gm->_chapterInfor.allQuest.push_back({"Quest 1", "hint_1", "icon_1"});
        gm->questList.emplace_back(later);
        Sync();
    }
};

// Only the current quest's anchor swings the player: one of a later quest keeps the hand on
// it and the player where they stand, so the quests cannot be taken out of order.
TEST(HandShotSwing, AnAnchorOfALaterQuestDoesNotSwingThePlayer) {
    GateWorld g;
    g.grab->SetUp_DefaultState(g.later, 0, false);
    g.right->Shoot();
    g.w.Run(0.25);
    EXPECT_EQ(StateOf(*g.right), ShotState::Attached);
    EXPECT_FALSE(g.swing->IsSwing());
    EXPECT_TRUE(g.controller->enabled());

    g.grab->SetUp_DefaultState(g.quest, 0, false);  // the same anchor, of the current quest
    g.right->Shoot();
    g.w.Run(0.5);
    g.right->Shoot();
    g.w.Run(0.25);
    EXPECT_TRUE(g.swing->IsSwing());
}

// The grab that completes the anchor's quest may move the chapter on before the hand's arrival
// is handled: the anchor of the quest just left still swings the player.
TEST(HandShotSwing, TheAnchorOfTheQuestJustCompletedStillSwings) {
    GateWorld g;
    g.grab->SetUp_DefaultState(g.quest, 0, false);
    GameManager::Instance->NextQuestSetUp();
    ASSERT_EQ(GameManager::Instance->CurrentQuest(), 1);
    g.right->Shoot();
    g.w.Run(0.25);
    EXPECT_TRUE(g.swing->IsSwing());
}

// Aimed through a closed door, the anchor behind it is never reached.
TEST(HandShotSwing, AnAnchorBehindAClosedDoorIsOutOfReach) {
    GateWorld g;
    g.grab->SetUp_DefaultState(g.quest, 0, false);
    g.Wall("Leaf", 3, "Untagged", kDoorLeafLayer);
    g.Sync();
    g.right->Shoot();
    g.w.Run(1.0);
    EXPECT_FALSE(g.swing->IsSwing());
    EXPECT_FALSE(g.grab->IsCollect());
}

// ---------------------------------------------------------------- presses during a swing

// While the swing has the controls off, presses are dropped, not kept for the landing.
TEST(HandShotSwing, PressesMadeDuringTheSwingDoNothingOnLanding) {
    GateWorld g;
    g.grab->SetUp_DefaultState(g.quest, 0, false);
    g.swing->Move(g.playerGo->transform().position() + Vec3(0, 3, 0), {0, 0, 0}, false);
    ASSERT_TRUE(g.swing->IsSwing());
    g.w.Run(0.3);
    for (InputType t : {InputType::Jump, InputType::BlueHand}) {
        g.Down(t);
        g.Up(t);
    }
    g.w.Run(2.0);
    ASSERT_FALSE(g.swing->IsSwing());
    g.Silence();
    float lastJump = -1;
    for (int i = 0; i < 10; ++i) {
        g.w.Step();
        lastJump = g.controller->TimeSinceJumpRequested();
        EXPECT_NE(lastJump, 0.f) << "a jump was requested " << i << " frames after landing";
    }
    EXPECT_EQ(StateOf(*g.left), ShotState::Home);
    EXPECT_TRUE(g.Sounding().empty());
}

}  // namespace
