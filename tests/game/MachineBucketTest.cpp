// The feeding buckets: what each does on entering its machine, the other machine or anything
// else; the step it reports; going back to its hook; and a real drop through the physics world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PropWorld.h"
#include "engine/core/Log.h"
#include "game/interaction/FillMaterialButton.h"
#include "game/interaction/LiquidBucket.h"
#include "game/interaction/Machine3D.h"
#include "game/interaction/MachinePainter.h"
#include "game/interaction/PaintBucket.h"

namespace {

using proptest::ChapterWorld;
using proptest::ExpectNear;
using proptest::StepQuest;

// Where the buckets start, and where a consumed one must return.
const eng::Vec3 kHook{0, 3, 0};

// Builds a bucket that hangs still: hidden and with gravity off until something releases it. The
// type is a parameter because the liquid and paint buckets are set up alike.
template <typename B>
B* MakeBucket(ChapterWorld& world) {
    eng::GameObject* go = world.w.Create("Bucket");
    go->transform().SetPosition(kHook);
    go->AddComponent<eng::Rigidbody>()->useGravity = false;
    go->AddComponent<eng::BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
    B* bucket = go->AddComponent<B>();
    go->SetActive(false);
    return bucket;
}

// Shows the bucket and lets it fall for a moment, as its button does.
void Release(ChapterWorld& world, CollectableObject* bucket) {
    bucket->gameObject().SetActive(true);
    bucket->GetComponent<eng::Rigidbody>()->useGravity = true;
    // In 0.2 s it falls about 0.2 m, enough to be clearly off its hook but far from the machines
    // at y = -5. The tests can therefore choose the contact themselves.
    world.w.Run(0.2);
}

// A machine's volume that buckets fall into.
template <typename M>
M* MakeMachine(ChapterWorld& world, const std::string& name, bool powered) {
    M* m = proptest::MakeProp<M>(world, name, {0, -5, 0});
    // A machine left without this call is the unpowered one of the cases below.
    if (powered) m->ActiveMachine();
    return m;
}

enum class Into { HandMachine, Painter, Other };

// One contact and what should follow. The two results are separate because a bucket can be
// consumed without loading anything, as happens in its own machine when the power is off.
struct BucketCase {
    const char* name;
    bool liquid;  // LiquidBucket, else PaintBucket
    Into into;
    bool powered;
    bool consumed;  // reports its step and goes back, hidden, to its hook
    bool loads;
};

// GoogleTest finds this by its name and signature and prints the case's name in failures instead
// of its raw bytes.
void PrintTo(const BucketCase& c, std::ostream* os) { *os << c.name; }

class BucketEntry : public ::testing::TestWithParam<BucketCase> {};

TEST_P(BucketEntry, ConsumedOnlyByItsOwnMachine) {
    const BucketCase& c = GetParam();
    ChapterWorld world;
    StepQuest* quest = world.AddQuest<StepQuest>();
    // The two bucket types share only a base class, so both branches are cast to it to give the
    // conditional a single type.
    CollectableObject* bucket = c.liquid ? static_cast<CollectableObject*>(MakeBucket<LiquidBucket>(world))
                                         : static_cast<CollectableObject*>(MakeBucket<PaintBucket>(world));
    // The bucket is the quest's object 0, which is the number expected in steps once it is
    // consumed.
    quest->objects.emplace_back(bucket);
    auto* handMachine = MakeMachine<Machine3D>(world, "HandMachine", c.powered);
    auto* painter = MakeMachine<MachinePainter>(world, "Painter", c.powered);
    world.StartChapter(0);
    Release(world, bucket);
    const eng::Vec3 fallenTo = bucket->transform().position();
    // Without a real fall first, the check that it came back to its hook would prove nothing.
    ASSERT_LT(fallenTo.y, kHook.y - 0.05f);

    eng::Collider& entered = c.into == Into::HandMachine ? *handMachine->GetComponent<eng::Collider>()
                             : c.into == Into::Painter   ? *painter->GetComponent<eng::Collider>()
                                                         : *world.untagged;
    eng::LogCapture log;
    bucket->OnTriggerEnter(entered);
    // Only the liquid bucket says it touched something, whatever it was.
    EXPECT_EQ(log.Contains("Liquid bucket trigger"), c.liquid);
    // Each bucket has one machine that it feeds. The other must stay empty in each case, even when
    // it is the one entered.
    Machine* own = c.liquid ? static_cast<Machine*>(handMachine) : static_cast<Machine*>(painter);
    Machine* other = c.liquid ? static_cast<Machine*>(painter) : static_cast<Machine*>(handMachine);
    EXPECT_EQ(own->hasMaterial, c.loads);
    EXPECT_FALSE(other->hasMaterial);
    // Either exactly one report for object 0 or none at all.
    EXPECT_EQ(quest->steps, c.consumed ? std::vector<int>{0} : std::vector<int>{});
    EXPECT_EQ(bucket->GetState(), c.consumed);
    EXPECT_EQ(bucket->gameObject().activeSelf(), !c.consumed);
    auto* body = bucket->GetComponent<eng::Rigidbody>();
    if (c.consumed) {
        ExpectNear(bucket->transform().position(), kHook, "back on its hook");
        // Gravity and speed are both cleared on return. Otherwise the bucket would drift from its
        // hook or start its next drop already moving.
        EXPECT_FALSE(body->useGravity);
        ExpectNear(body->velocity(), {0, 0, 0}, "still");
    } else {
        // It keeps falling.
        EXPECT_TRUE(body->useGravity);
        world.w.Run(0.1);
        EXPECT_LT(bucket->transform().position().y, fallenTo.y);
    }
}

// The fields after the name are: liquid, what it enters, powered, consumed, loads. The rows where
// the bucket is refused all have the power on, so the refusal comes from the kind of contact and
// not from a dead machine.
INSTANTIATE_TEST_SUITE_P(
    MachineBucket, BucketEntry,
    ::testing::Values(BucketCase{"LiquidIntoPoweredHandMachine", true, Into::HandMachine, true, true, true},
                      // The material is lost, but the bucket's step still counts.
                      BucketCase{"LiquidIntoUnpoweredHandMachine", true, Into::HandMachine, false, true, false},
                      BucketCase{"LiquidIntoPainter", true, Into::Painter, true, false, false},
                      BucketCase{"LiquidOntoAnythingElse", true, Into::Other, true, false, false},
                      BucketCase{"PaintIntoPoweredPainter", false, Into::Painter, true, true, true},
                      BucketCase{"PaintIntoUnpoweredPainter", false, Into::Painter, false, true, false},
                      BucketCase{"PaintIntoHandMachine", false, Into::HandMachine, true, false, false},
                      BucketCase{"PaintOntoAnythingElse", false, Into::Other, true, false, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(MachineBucket, BucketOfALaterQuestStillLoadsButReportsNothing) {
    ChapterWorld world;
    // Puts a plain quest first, so the bucket's quest is not the current one when the chapter
    // starts.
    world.AddPlainQuests(1);
    StepQuest* later = world.AddQuest<StepQuest>();
    auto* bucket = MakeBucket<LiquidBucket>(world);
    later->objects.emplace_back(bucket);
    auto* machine = MakeMachine<Machine3D>(world, "HandMachine", true);
    world.StartChapter(0);
    Release(world, bucket);
    bucket->OnTriggerEnter(*machine->GetComponent<eng::Collider>());
    EXPECT_TRUE(machine->hasMaterial);
    EXPECT_TRUE(later->steps.empty());
    // The bucket still empties and goes back, but it is not marked done, so its step stays open
    // for when its quest comes up.
    EXPECT_FALSE(bucket->GetState());
    EXPECT_FALSE(bucket->gameObject().activeSelf());
    ExpectNear(bucket->transform().position(), kHook, "back on its hook");
}

TEST(MachineBucket, ReleasedAgainItLoadsAgainWithoutASecondStep) {
    ChapterWorld world;
    StepQuest* quest = world.AddQuest<StepQuest>();
    auto* bucket = MakeBucket<LiquidBucket>(world);
    quest->objects.emplace_back(bucket);
    // Left unpowered so that the first drop reports the step but loads nothing, which leaves the
    // second drop something to show.
    auto* machine = MakeMachine<Machine3D>(world, "HandMachine", false);
    world.StartChapter(0);
    Release(world, bucket);
    bucket->OnTriggerEnter(*machine->GetComponent<eng::Collider>());
    ASSERT_FALSE(machine->hasMaterial);  // wasted on the unpowered machine

    machine->ActiveMachine();
    Release(world, bucket);
    // The second release must not record a new hook from wherever the bucket has fallen to.
    ExpectNear(bucket->originalPos, kHook, "hook kept from the first release");
    bucket->OnTriggerEnter(*machine->GetComponent<eng::Collider>());
    EXPECT_TRUE(machine->hasMaterial);
    // Still a single entry after two drops.
    EXPECT_EQ(quest->steps, std::vector<int>{0});
    EXPECT_FALSE(bucket->gameObject().activeSelf());
}

// The hand machine's volume under a hanging bucket, a floor under another, and their
// buttons, all through the physics world.
TEST(MachineBucket, DroppedByItsButtonIntoTheMachineThroughPhysics) {
    ChapterWorld world;
    StepQuest* quest = world.AddQuest<StepQuest>();
    auto* overMachine = MakeBucket<LiquidBucket>(world);
    auto* overFloor = MakeBucket<LiquidBucket>(world);
    // Moves this bucket off the shared hook so that it falls clear of the machine.
    overFloor->transform().SetPosition({10, 3, 0});
    quest->objects.emplace_back(overMachine);
    quest->objects.emplace_back(overFloor);

    auto* machine = proptest::MakeProp<Machine3D>(world, "HandMachine", {0, 0.5f, 0});
    // Centred at 0.5 and 1 high, so the volume reaches from 0 to 1. The bucket's underside starts
    // at 2.85 and falls 1.85 to the top, which takes about 0.6 s of the 1.5 s run.
    machine->GetComponent<eng::BoxCollider>()->size = {1.5f, 1.f, 1.5f};
    machine->ActiveMachine();
    eng::GameObject* floor = world.w.Create("Floor");
    floor->transform().SetPosition({10, -0.5f, 0});
    floor->AddComponent<eng::BoxCollider>()->size = {4, 1, 4};

    auto* button1 = proptest::MakeProp<FillMaterialButton>(world, "Button1", {2, 1, 0});
    button1->bucket = &overMachine->gameObject();
    auto* button2 = proptest::MakeProp<FillMaterialButton>(world, "Button2", {12, 1, 0});
    button2->bucket = &overFloor->gameObject();
    world.StartChapter(0);
    world.w.Step();

    eng::LogCapture log;
    button1->OnTriggerEnter(*world.blueHand);
    button2->OnTriggerEnter(*world.blueHand);
    world.w.Run(1.5);
    EXPECT_TRUE(machine->hasMaterial);
    // Only object 0 reports. The floor bucket is object 1 and is never consumed.
    EXPECT_EQ(quest->steps, std::vector<int>{0});
    EXPECT_FALSE(overMachine->gameObject().activeSelf());
    ExpectNear(overMachine->transform().position(), kHook, "back on its hook");

    // The other one landed on the floor and lies there.
    EXPECT_TRUE(overFloor->gameObject().activeSelf());
    EXPECT_FALSE(overFloor->GetState());
    // The floor's top is at 0 and the bucket is 0.3 high, so its centre rests at 0.15.
    EXPECT_NEAR(overFloor->transform().position().y, 0.15f, 0.05f);
    EXPECT_GE(proptest::CountOf(log.Texts(), "Liquid bucket trigger"), 1);

    // Its button drops the consumed bucket again.
    machine->hasMaterial = false;
    // The 1.5 s already run is longer than the button's press cycle, so this touch counts as a new
    // press.
    button1->OnTriggerEnter(*world.redHand);
    world.w.Run(1.5);
    EXPECT_TRUE(machine->hasMaterial);
    EXPECT_EQ(quest->steps, std::vector<int>{0});
}

}  // namespace
