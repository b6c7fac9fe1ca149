// The machine buttons: the press cycle (0.5 s down with touches ignored, 0.2 s up and already
// pressable), which touches count, and what each press does (a product request, a released
// bucket).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PropWorld.h"
#include "engine/core/Log.h"
#include "game/interaction/FillMaterialButton.h"
#include "game/interaction/Machine.h"
#include "game/interaction/PressButton.h"
#include "game/interaction/ProductButton.h"

namespace {

using proptest::ChapterWorld;
using proptest::ExpectNear;

// Replaces Product with a counter, so each request shows up even though no material was loaded.
struct CountingMachine : Machine {
    int products = 0;
    void Product() override { ++products; }
};

// Three different coordinates, so a move along the wrong axis cannot go unnoticed.
const eng::Vec3 kButtonAt{1, 2, 3};

// One button of either kind, seen the same way by the tests: touch it, count its presses.
struct ButtonRig {
    // The pointers here are borrowed from the world, so a rig must not be used after its world is
    // gone.
    eng::Behaviour* button = nullptr;
    eng::MeshRenderer* cap = nullptr;
    eng::MaterialPtr idle = eng::Material::Create("test_button_idle");
    eng::MaterialPtr pressed = eng::Material::Create("test_button_pressed");
    std::function<void(eng::Collider&)> touch;
    std::function<int()> presses;
    std::function<bool()> isPressed;
};

// Sets up the parts both kinds share. The rig keeps the button as a plain eng::Behaviour, so the
// pressed flag is read through a function that remembers the real type. That function holds the
// button and not the rig, so the rig can be returned by value.
template <typename B>
B* MakeButton(ChapterWorld& world, ButtonRig& rig) {
    B* b = proptest::MakeProp<B>(world, "Button", kButtonAt);
    rig.button = b;
    // The word template is needed because b's type depends on B.
    rig.cap = b->gameObject().template AddComponent<eng::MeshRenderer>();
    rig.cap->materials = {rig.idle};
    b->_meshRenderer = rig.cap;
    b->pressedMaterial = rig.pressed;
    rig.isPressed = [b] { return b->isPressed; };
    return b;
}

ButtonRig ProductButtonRig(ChapterWorld& world) {
    ButtonRig rig;
    ProductButton* b = MakeButton<ProductButton>(world, rig);
    auto* machine = world.w.Create("Machine")->AddComponent<CountingMachine>();
    b->machine = machine;
    rig.touch = [b](eng::Collider& c) { b->OnTriggerEnter(c); };
    rig.presses = [machine] { return machine->products; };
    return rig;
}

// This button has no product to count, so the bucket turning visible stands for a press. A touch
// that is ignored leaves it hidden and adds nothing.
ButtonRig FillButtonRig(ChapterWorld& world) {
    ButtonRig rig;
    FillMaterialButton* b = MakeButton<FillMaterialButton>(world, rig);
    eng::GameObject* bucket = world.w.Create("Bucket");
    bucket->AddComponent<eng::Rigidbody>()->useGravity = false;
    bucket->SetActive(false);
    b->bucket = bucket;
    // A press is seen as the bucket appearing; the test puts it away again after each touch.
    auto count = std::make_shared<int>(0);
    // The counter is shared by this function and the one below, and must outlive the call that
    // made it.
    rig.touch = [b, bucket, count](eng::Collider& c) {
        b->OnTriggerEnter(c);
        if (bucket->activeSelf()) ++*count;
        bucket->SetActive(false);
    };
    rig.presses = [count] { return *count; };
    return rig;
}

struct ButtonKind {
    const char* name;
    ButtonRig (*make)(ChapterWorld&);
};

void PrintTo(const ButtonKind& c, std::ostream* os) { *os << c.name; }

const ButtonKind kButtons[] = {{"ProductButton", ProductButtonRig}, {"FillMaterialButton", FillButtonRig}};

struct TimelineCase {
    const char* name;
    // Must be in rising order, because the test runs the world for the difference between
    // neighbours.
    std::vector<float> touchTimes;  // seconds after the first frame
    int presses;
};

void PrintTo(const TimelineCase& c, std::ostream* os) { *os << c.name; }

// Going down ends at 0.5 s and the return at 0.7 s. So 0.46 is still ignored, 0.6 presses during
// the return and 1.0 after it. In the last row each touch comes 0.55 s after the one before, just
// past the ignored stretch.
const TimelineCase kTimelines[] = {
    {"OneTouch", {0.f}, 1},
    {"TouchesWhileGoingDownAreIgnored", {0.f, 0.1f, 0.3f, 0.46f}, 1},
    {"TouchDuringTheReturnPressesAgain", {0.f, 0.6f}, 2},
    {"TouchAfterTheReturnPressesAgain", {0.f, 1.0f}, 2},
    {"ThreeFullPresses", {0.f, 0.55f, 1.1f}, 3},
};

class ButtonTimeline : public ::testing::TestWithParam<std::tuple<ButtonKind, TimelineCase>> {};

TEST_P(ButtonTimeline, PressesFollowTheCycle) {
    const auto& [kind, c] = GetParam();
    ChapterWorld world;
    ButtonRig rig = kind.make(world);
    // Gives the button its first frame, so touch time 0 falls after it.
    world.w.Step();
    float now = 0;
    for (float at : c.touchTimes) {
        // Touches at 0 and 0.6 run the world for 0 and then 0.6 s.
        world.w.Run(at - now);
        now = at;
        rig.touch(*world.blueHand);
    }
    EXPECT_EQ(rig.presses(), c.presses);
    // One second outlasts the 0.7 s cycle, so even a press by the last touch has finished.
    world.w.Run(1.0);
    ExpectNear(rig.button->transform().position(), kButtonAt, "back up");
    EXPECT_EQ(rig.cap->sharedMaterial(), rig.idle);
    EXPECT_FALSE(rig.isPressed());
}

INSTANTIATE_TEST_SUITE_P(MachineButton, ButtonTimeline,
                         ::testing::Combine(::testing::ValuesIn(kButtons), ::testing::ValuesIn(kTimelines)),
                         [](const auto& p) {
                             // Gives names such as ProductButton_OneTouch, one for each pairing of
                             // the two buttons with the five timelines.
                             return std::string(std::get<0>(p.param).name) + "_" + std::get<1>(p.param).name;
                         });

class ButtonPress : public ::testing::TestWithParam<ButtonKind> {};

TEST_P(ButtonPress, CapGoesDownAndBackWithThePressedLookInBetween) {
    ChapterWorld world;
    ButtonRig rig = GetParam().make(world);
    world.w.Step();
    rig.touch(*world.redHand);
    EXPECT_TRUE(rig.isPressed());
    EXPECT_EQ(rig.cap->sharedMaterial(), rig.pressed);
    world.w.Run(0.3);
    // At 0.3 s of the 0.5 s descent the cap must be strictly between its rest height of 2 and the
    // bottom at 1.95.
    const eng::Vec3 midway = rig.button->transform().position();
    EXPECT_LT(midway.y, kButtonAt.y);
    EXPECT_GT(midway.y, kButtonAt.y - 0.05f);
    EXPECT_TRUE(rig.isPressed());

    // Now 0.52 s in, just past the bottom. The return has begun, so the cap is only near the
    // pressed position, hence the 0.02 allowance below.
    world.w.Run(0.22);
    // Down: 0.05 lower and 0.05 further back, and pressable again.
    EXPECT_FALSE(rig.isPressed());
    EXPECT_EQ(rig.cap->sharedMaterial(), rig.idle);
    EXPECT_LT(glm::distance(rig.button->transform().position(), PressButton::PressedPosition(kButtonAt)), 0.02f);
    ExpectNear(PressButton::PressedPosition(kButtonAt), {1, 1.95f, 2.95f}, "pressed position");

    world.w.Run(0.2);
    ExpectNear(rig.button->transform().position(), kButtonAt, "back up");
}

// A button on a wall facing along +X is pushed into that wall, not along the world's -Z.
TEST_P(ButtonPress, CapMovesAlongTheButtonsOwnFacing) {
    ChapterWorld world;
    ButtonRig rig = GetParam().make(world);
    // Turned before the first step, so the button starts out with this facing. A quarter turn
    // points its own z along +X, so the 0.05 push back takes x from 1 to 0.95 and leaves z at 3.
    rig.button->transform().SetRotation(eng::math::FromEulerDegrees({0, 90, 0}));
    world.w.Step();
    rig.touch(*world.blueHand);
    world.w.Run(0.5);
    ExpectNear(rig.button->transform().position(), {0.95f, 1.95f, 3.f}, "pressed into its wall", 0.01f);
    world.w.Run(0.3);
    ExpectNear(rig.button->transform().position(), kButtonAt, "back up");
}

TEST_P(ButtonPress, OnlyTheHandsPressIt) {
    ChapterWorld world;
    ButtonRig rig = GetParam().make(world);
    world.w.Step();
    // Neither the player's body nor an untagged object may count, move the cap or change its
    // material.
    rig.touch(*world.body);
    rig.touch(*world.untagged);
    EXPECT_EQ(rig.presses(), 0);
    EXPECT_FALSE(rig.isPressed());
    world.w.Run(0.3);
    ExpectNear(rig.button->transform().position(), kButtonAt, "not moved");
    EXPECT_EQ(rig.cap->sharedMaterial(), rig.idle);

    rig.touch(*world.blueHand);
    // Waits out the first press, or the red hand's touch would be ignored and the count would stop
    // at 1.
    world.w.Run(1.0);
    rig.touch(*world.redHand);
    EXPECT_EQ(rig.presses(), 2);
}

INSTANTIATE_TEST_SUITE_P(MachineButton, ButtonPress, ::testing::ValuesIn(kButtons),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(ProductButton, PressWithNothingLoadedOnlyAnimates) {
    ChapterWorld world;
    auto* button = proptest::MakeProp<ProductButton>(world, "Button", kButtonAt);
    auto* machine = world.w.Create("Machine")->AddComponent<Machine>();
    // Powered on purpose, so that the missing material alone is what stops the product.
    machine->ActiveMachine();
    button->machine = machine;
    world.w.Step();
    // Clears earlier sounds, so anything heard afterwards would come from this press.
    world.Silence();
    button->OnTriggerEnter(*world.redHand);
    EXPECT_TRUE(button->isPressed);
    EXPECT_TRUE(world.Sounding().empty());
    EXPECT_FALSE(machine->hasMaterial);
}

TEST(FillMaterialButton, ReleasedBucketDropsFromWhereItHangs) {
    ChapterWorld world;
    auto* button = proptest::MakeProp<FillMaterialButton>(world, "Button", kButtonAt);
    eng::GameObject* bucket = world.w.Create("Bucket");
    bucket->transform().SetPosition({0, 10, 0});
    auto* body = bucket->AddComponent<eng::Rigidbody>();
    // Off at first, so the check after the press shows that the button itself turned gravity on.
    body->useGravity = false;
    bucket->AddComponent<eng::BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
    bucket->SetActive(false);
    button->bucket = bucket;
    world.w.Step();

    button->OnTriggerEnter(*world.redHand);
    EXPECT_TRUE(bucket->activeSelf());
    EXPECT_TRUE(body->useGravity);
    world.w.Run(0.5);
    const float y = bucket->transform().position().y;
    // From 10 the bucket should be near 8.8. The lower limit catches a bucket that was thrown down
    // instead of let go.
    EXPECT_LT(y, 9.0f);  // about 1.2 m in half a second of free fall
    EXPECT_GT(y, 8.0f);
}

TEST(FillMaterialButton, BucketWithoutARigidBodyIsReportedAndStillShown) {
    ChapterWorld world;
    auto* button = proptest::MakeProp<FillMaterialButton>(world, "Button", kButtonAt);
    eng::GameObject* bucket = world.w.Create("Bucket");
    bucket->SetActive(false);
    button->bucket = bucket;
    world.w.Step();
    eng::LogCapture log;
    button->OnTriggerEnter(*world.redHand);
    EXPECT_TRUE(log.ContainsPart("has no rigid body"));
    // A missing body costs only the fall: the bucket still appears and the button still goes
    // through its press.
    EXPECT_TRUE(bucket->activeSelf());
    EXPECT_TRUE(button->isPressed);
}

}  // namespace
