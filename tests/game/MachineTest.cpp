// The production machines: power and material, the activation by their quest (and restored
// by a cleared one), the hand machine's run and the painter's spray.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PropWorld.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/ActiveQuest.h"
#include "game/interaction/GreenHand.h"
#include "game/interaction/Lever.h"
#include "game/interaction/Machine.h"
#include "game/interaction/Machine3D.h"
#include "game/interaction/MachinePainter.h"

namespace {

using proptest::ChapterWorld;
using proptest::ExpectNear;
using proptest::StepQuest;

// Takes a snapshot of the live objects with this tag. Empty slots and objects already marked for
// destruction are skipped, so a count is right even before the engine has removed them. The
// pointers are borrowed from the world.
std::vector<eng::GameObject*> Tagged(test::TestWorld& w, const std::string& tag) {
    std::vector<eng::GameObject*> out;
    for (const auto& go : w.engine.objects())
        if (go && !go->IsDestroying() && go->CompareTag(tag)) out.push_back(go.get());
    return out;
}

// ---------------------------------------------------------------- power and material

struct FillCase {
    const char* name;
    bool powered;
    // The expected value of hasMaterial after one fill, not an input to the machine.
    bool loads;
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class MachineFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(MachineFill, OnlyAPoweredMachineKeepsTheMaterial) {
    const FillCase& c = GetParam();
    test::TestWorld w;
    auto* machine = w.Create("Machine")->AddComponent<Machine>();
    // Powers the machine by a direct call, so this test needs no chapter and no quest.
    if (c.powered) machine->ActiveMachine();
    eng::LogCapture log;
    machine->FillMaterial();
    // The message is logged for the unpowered machine too, so it says nothing about whether the
    // material was kept; the flag has to be checked separately.
    EXPECT_TRUE(log.Contains("Fill material"));
    EXPECT_EQ(machine->hasMaterial, c.loads);
}

INSTANTIATE_TEST_SUITE_P(Machine, MachineFill,
                         ::testing::Values(FillCase{"Powered", true, true}, FillCase{"Unpowered", false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// An active quest over one lever whose machine is `machine`, then one more quest.
ActiveQuest* AddActiveQuest(ChapterWorld& world, Machine* machine, Lever*& lever) {
    auto* quest = world.AddQuest<ActiveQuest>();
    // The lever is handed back through the reference parameter, because the test needs it to
    // complete the quest while the return value is the quest.
    lever = proptest::MakeProp<Lever>(world, "Lever");
    lever->leverStick = world.w.Create("Stick", &lever->transform());
    quest->collectableObjects.emplace_back(lever);
    quest->machine = machine;
    return quest;
}

TEST(Machine, ItsActiveQuestPowersItOnCompletion) {
    ChapterWorld world;
    auto* machine = world.w.Create("Machine")->AddComponent<Machine3D>();
    Lever* lever = nullptr;
    AddActiveQuest(world, machine, lever);
    // The quest that follows comes from this call, not from AddActiveQuest. It gives the chapter
    // somewhere to go, so CurrentQuest can reach 1.
    world.AddPlainQuests(1);
    GameManager* gm = world.StartChapter(0);
    // Starting the chapter must not power the machine on its own; the power quest is current but
    // not yet done.
    EXPECT_FALSE(machine->isActive);
    EXPECT_FALSE(machine->GetState());

    eng::LogCapture log;
    lever->OnTriggerEnter(*world.redHand);
    EXPECT_EQ(gm->CurrentQuest(), 1);
    EXPECT_TRUE(machine->GetState());
    EXPECT_TRUE(machine->isActive);
    // Exactly one message: completing the quest must not run the activation twice.
    EXPECT_EQ(proptest::CountOf(log.Texts(), "Active machine"), 1);
}

TEST(Machine, ClearedActiveQuestRestoresItPowered) {
    ChapterWorld world;
    // Saved before StartChapter, which restores from it: with quest 1 as the current one, quest 0
    // counts as cleared.
    world.Save(0, 1);
    auto* machine = world.w.Create("Machine")->AddComponent<Machine3D>();
    Lever* lever = nullptr;
    AddActiveQuest(world, machine, lever);
    world.AddPlainQuests(1);
    // Opened before the chapter starts, since the activation happens during that call. The test
    // above can open its log later because there the lever triggers it.
    eng::LogCapture log;
    world.StartChapter(0);
    EXPECT_TRUE(machine->GetState());
    EXPECT_TRUE(machine->isActive);
    EXPECT_TRUE(log.Contains("Active machine"));
    // Checks the power by its effect as well as by the flag: an unpowered machine would not keep
    // the material.
    machine->FillMaterial();
    EXPECT_TRUE(machine->hasMaterial);
}

TEST(Machine, MachineOfALaterQuestIgnoresItsQuestUntilItComes) {
    ChapterWorld world;
    world.AddPlainQuests(1);
    StepQuest* later = world.AddQuest<StepQuest>();
    auto* machine = world.w.Create("Machine")->AddComponent<Machine>();
    // The machine is bound as an object of quest 1, while the chapter opens on the plain quest 0.
    later->objects.emplace_back(machine);
    world.StartChapter(0);

    // The quest's turn has not come, so the call must leave no trace: neither the state nor the
    // power may change, or the machine would be on too early.
    machine->OnInteract();
    EXPECT_FALSE(machine->GetState());
    EXPECT_FALSE(machine->isActive);

    // Makes quest 1 current, after which the same call that was ignored above powers the machine.
    world.Advance();
    eng::LogCapture log;
    machine->OnInteract();
    machine->OnInteract();
    EXPECT_TRUE(machine->GetState());
    EXPECT_TRUE(machine->isActive);
    EXPECT_EQ(proptest::CountOf(log.Texts(), "Active machine"), 1);  // the second call found it done
    EXPECT_TRUE(later->steps.empty());                               // a machine reports no step
}

TEST(Machine, UnboundMachineIsReportedAndStaysOff) {
    ChapterWorld world;
    world.AddPlainQuests(1);
    world.StartChapter(0);
    // Created after the chapter has started and listed in no quest, so there is nothing for it to
    // be bound to.
    auto* machine = world.w.Create("Loose")->AddComponent<Machine>();
    eng::LogCapture log;
    machine->OnInteract();
    EXPECT_FALSE(machine->isActive);
    EXPECT_TRUE(log.ContainsPart("not bound to a quest"));

    // A scene event may still power it directly.
    machine->UnlockMachine();
    // Unlocking sets both the interaction state and the power, the same pair that a completed
    // quest leaves behind.
    EXPECT_TRUE(machine->GetState());
    EXPECT_TRUE(machine->isActive);
}

// ---------------------------------------------------------------- the hand machine

struct HandMachineRig {
    Machine3D* machine = nullptr;
    eng::GameObject* templateHand = nullptr;
    eng::Transform* circle = nullptr;
    eng::Transform* source = nullptr;
    eng::Transform* end = nullptr;
};

HandMachineRig MakeHandMachine(test::TestWorld& w) {
    HandMachineRig r;
    eng::GameObject* root = w.Create("HandMachine");
    root->transform().SetPosition({0, 0, 5});
    r.machine = root->AddComponent<Machine3D>();
    r.circle = &w.Create("Wheel", &root->transform())->transform();
    r.source = &w.Create("Source", &root->transform())->transform();
    // Local to the root at z 5, so the source lies at (0, 1, 5) in the world and the end at (3, 1,
    // 5): a ride of three units along x.
    r.source->SetLocalPosition({0, 1, 0});
    r.end = &w.Create("End", &root->transform())->transform();
    r.end->SetLocalPosition({3, 1, 0});
    r.templateHand = w.Create("HandTemplate");
    r.templateHand->transform().SetPosition({-4, 0, 0});
    // Turned and set apart on purpose: a product that is upright and starts at the source shows
    // that it does not keep the template's pose.
    r.templateHand->transform().SetEulerAngles({0, 45, 0});
    r.templateHand->AddComponent<eng::SphereCollider>()->radius = 0.2f;
    r.machine->hand = r.templateHand;
    r.machine->circle = &r.circle->gameObject();
    r.machine->sourcePlace = r.source;
    r.machine->endPlace = r.end;
    return r;
}

struct ProductCase {
    const char* name;
    bool isActive;
    bool hasMaterial;
    bool isMaking;
    // The expected outcome; the three flags before it are written into the machine.
    bool makes;
};

void PrintTo(const ProductCase& c, std::ostream* os) { *os << c.name; }

class HandMachineProduct : public ::testing::TestWithParam<ProductCase> {};

TEST_P(HandMachineProduct, MakesOnlyWhenPoweredLoadedAndIdle) {
    const ProductCase& c = GetParam();
    ChapterWorld world;
    HandMachineRig r = MakeHandMachine(world.w);
    world.w.Step();
    // Written straight into the fields, after the first step has run the start code. ActiveMachine
    // and FillMaterial could not produce mixes such as material without power, or making without a
    // run.
    r.machine->isActive = c.isActive;
    r.machine->hasMaterial = c.hasMaterial;
    r.machine->isMaking = c.isMaking;
    world.Silence();
    r.machine->Product();
    EXPECT_EQ(world.Sounding(), c.makes ? std::vector<std::string>{"HandMachineRunning"} : std::vector<std::string>{});
    // Just past the two seconds of the wheel's turn, at whose end the hand appears.
    world.w.Run(2.1);
    EXPECT_EQ(Tagged(world.w, Machine3D::kProductTag).size(), c.makes ? 1u : 0u);
    // What it did not start it does not change.
    if (!c.makes) {
        EXPECT_EQ(r.machine->hasMaterial, c.hasMaterial);
        // In the AlreadyMaking case the flag must stay true: no run is under way that would clear
        // it, and the refused press must not do so either.
        EXPECT_EQ(r.machine->isMaking, c.isMaking);
    }
}

// Unpowered, Empty and AlreadyMaking each differ from Ready in a single flag, so a failure points
// at the condition that broke.
INSTANTIATE_TEST_SUITE_P(Machine3D, HandMachineProduct,
                         ::testing::Values(ProductCase{"Ready", true, true, false, true},
                                           ProductCase{"Unpowered", false, true, false, false},
                                           ProductCase{"Empty", true, false, false, false},
                                           ProductCase{"AlreadyMaking", true, true, true, false},
                                           ProductCase{"Nothing", false, false, false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Machine3D, RunSpinsTheWheelThenSendsANewHandDownTheConveyor) {
    ChapterWorld world;
    HandMachineRig r = MakeHandMachine(world.w);
    world.w.Step();
    r.machine->ActiveMachine();
    r.machine->FillMaterial();
    r.machine->Product();
    EXPECT_TRUE(r.machine->isMaking);

    world.w.Run(1.0);
    // A full turn about X on the default ease, three quarters of the way round at half time.
    EXPECT_LT(proptest::AngleBetween(r.circle->rotation(), eng::math::FromEulerDegrees({270, 0, 0})), 5.f);
    world.w.Run(0.9);
    // At 1.9 seconds the wheel is still turning and no hand may exist yet. The sounds are silenced
    // here so that the next check sees the conveyor's alone.
    EXPECT_TRUE(Tagged(world.w, Machine3D::kProductTag).empty());
    world.Silence();

    // Brings the clock to 2.02 seconds, just over the end of the turn, so that the hand is caught
    // at the start of its ride.
    world.w.Run(0.12);
    const auto products = Tagged(world.w, Machine3D::kProductTag);
    // Must be an ASSERT, because the next line indexes the list.
    ASSERT_EQ(products.size(), 1u);
    eng::GameObject* product = products[0];
    EXPECT_NE(product, r.templateHand);
    EXPECT_EQ(world.Sounding(), std::vector<std::string>{"ConveyourSound"});
    // The identity rotation, written with w first. The template is turned 45 degrees about Y, so a
    // copied rotation would fail here.
    EXPECT_LT(proptest::AngleBetween(product->transform().rotation(), eng::Quat(1, 0, 0, 0)), 0.01f);
    EXPECT_LT(glm::distance(product->transform().position(), r.source->position()), 0.4f);  // just set off
    // Both flags are cleared when the hand sets off, not when it arrives, so the machine can be
    // loaded again while a hand is still on the conveyor.
    EXPECT_FALSE(r.machine->hasMaterial);
    EXPECT_FALSE(r.machine->isMaking);
    EXPECT_LT(proptest::AngleBetween(r.circle->rotation(), eng::Quat(1, 0, 0, 0)), 0.5f);  // back round

    world.w.Run(1.0);
    ExpectNear(product->transform().position(), r.end->position(), "product at the conveyor's end");
    // The template stays where it was, untagged.
    EXPECT_EQ(r.templateHand->tag(), "Untagged");
    ExpectNear(r.templateHand->transform().position(), {-4, 0, 0}, "template");
}

TEST(Machine3D, PressesDuringARunAndWithoutNewMaterialMakeNothingMore) {
    ChapterWorld world;
    HandMachineRig r = MakeHandMachine(world.w);
    world.w.Step();
    r.machine->ActiveMachine();
    r.machine->FillMaterial();
    r.machine->Product();
    world.w.Run(0.5);
    // This press at 0.5 seconds and the next at 1.5 both fall inside the two-second run. At 2.5
    // seconds there must be one hand, and no second run left waiting.
    r.machine->Product();
    world.w.Run(1.0);
    r.machine->Product();
    world.w.Run(1.0);
    EXPECT_EQ(Tagged(world.w, Machine3D::kProductTag).size(), 1u);

    r.machine->Product();  // the material went into the first hand
    world.w.Run(2.5);
    EXPECT_EQ(Tagged(world.w, Machine3D::kProductTag).size(), 1u);

    // A fresh load allows one more run. The count of two also shows that the refused presses were
    // dropped and not saved up.
    r.machine->FillMaterial();
    r.machine->Product();
    world.w.Run(2.1);
    EXPECT_EQ(Tagged(world.w, Machine3D::kProductTag).size(), 2u);
}

TEST(Machine3D, TemplateGoneDuringTheRunEndsItWithoutAHand) {
    ChapterWorld world;
    HandMachineRig r = MakeHandMachine(world.w);
    world.w.Step();
    r.machine->ActiveMachine();
    r.machine->FillMaterial();
    r.machine->Product();
    world.w.Run(1.0);
    // Destroyed half way through the turn, so the start of the run found the template and its end
    // does not. Another 1.2 seconds take the clock to 2.2, past that end.
    world.w.engine.Destroy(r.templateHand);
    world.w.Run(1.2);
    EXPECT_TRUE(Tagged(world.w, Machine3D::kProductTag).empty());
    // Not stuck making: the next load makes nothing either, but the machine takes presses.
    EXPECT_FALSE(r.machine->isMaking);
    // The load is spent even though no hand came of it.
    EXPECT_FALSE(r.machine->hasMaterial);
}

TEST(Machine3D, MissingPartsAreReportedInsteadOfRunning) {
    ChapterWorld world;
    HandMachineRig r = MakeHandMachine(world.w);
    // One missing part of the four is enough. The message lists all four, so the check does not
    // tell which one was empty.
    r.machine->circle.Reset();
    world.w.Step();
    r.machine->ActiveMachine();
    r.machine->FillMaterial();
    world.Silence();
    eng::LogCapture log;
    r.machine->Product();
    EXPECT_TRUE(log.ContainsPart("needs hand, circle, sourcePlace and endPlace"));
    EXPECT_FALSE(r.machine->isMaking);
    // The parts are checked before anything is used up: the load stays in, and neither the making
    // flag nor the sound is started.
    EXPECT_TRUE(r.machine->hasMaterial);
    EXPECT_TRUE(world.Sounding().empty());
}

// ---------------------------------------------------------------- the painter

struct PainterRig {
    MachinePainter* painter = nullptr;
    eng::GameObject* smoke = nullptr;
    eng::Transform* endPos = nullptr;
};

PainterRig MakePainter(test::TestWorld& w) {
    PainterRig r;
    eng::GameObject* root = w.Create("Painter");
    root->transform().SetPosition({5, 0, 5});
    r.painter = root->AddComponent<MachinePainter>();
    r.smoke = w.Create("Smoke", &root->transform());
    r.endPos = &w.Create("EndPos", &root->transform())->transform();
    // The root stands at (5, 0, 5), so painted products are sent to (7, 0.5, 5). The tests that
    // put theirs at (5, 1, 5) therefore see a real move.
    r.endPos->SetLocalPosition({2, 0.5f, 0});
    r.painter->smokePaint = r.smoke;
    r.painter->endPos = r.endPos;
    return r;
}

// A product of the hand machine as it reaches the painter.
GreenHand* MakeProduct(test::TestWorld& w, const eng::Vec3& at, eng::GameObject*& aura) {
    eng::GameObject* go = w.Create("Hand(Clone)");
    // The tag is what makes the painter accept an object. It is set by hand here because no hand
    // machine runs in these tests.
    go->SetTag(Machine3D::kProductTag);
    go->transform().SetPosition(at);
    go->AddComponent<eng::SphereCollider>()->isTrigger = true;
    auto* green = go->AddComponent<GreenHand>();
    aura = w.Create("Aura", &go->transform());
    aura->SetActive(false);
    // Just the aura is wired up; greenMat and _meshRenderer stay unset, so these tests judge the
    // painting by isPainted and the aura, not by the material.
    green->aura = aura;
    return green;
}

TEST(MachinePainter, HidesItsSprayAtStart) {
    test::TestWorld w;
    PainterRig r = MakePainter(w);
    // Confirms that the smoke is visible before the first step; without this the last check would
    // also pass for smoke that had never been on.
    EXPECT_TRUE(r.smoke->activeSelf());
    w.Step();
    EXPECT_FALSE(r.smoke->activeSelf());
}

TEST(MachinePainter, TakesInOnlyTheHandMachinesProduct) {
    ChapterWorld world;
    PainterRig r = MakePainter(world.w);
    world.w.Step();
    // A player's hand reaching into the machine must be neither held nor made its child, or it
    // would be carried off as a product.
    r.painter->OnTriggerEnter(*world.redHand);
    r.painter->OnTriggerEnter(*world.untagged);
    EXPECT_FALSE(r.painter->hand);
    EXPECT_EQ(world.redHand->transform().parent(), nullptr);

    eng::GameObject* aura = nullptr;
    GreenHand* product = MakeProduct(world.w, {5, 1, 5}, aura);
    r.painter->OnTriggerEnter(*product->GetComponent<eng::SphereCollider>());
    EXPECT_EQ(r.painter->hand.Get(), &product->gameObject());
    EXPECT_EQ(product->transform().parent(), &r.painter->transform());
    // The parent changes but the world position does not: under a root at (5, 0, 5) the local
    // position has to become (0, 1, 0).
    ExpectNear(product->transform().position(), {5, 1, 5}, "kept where it came in");
}

struct PaintCase {
    const char* name;
    bool isActive;
    bool hasMaterial;
    bool withHand;
    bool sprays;
};

void PrintTo(const PaintCase& c, std::ostream* os) { *os << c.name; }

class PainterProduct : public ::testing::TestWithParam<PaintCase> {};

TEST_P(PainterProduct, SpraysOnlyWhenPoweredLoadedAndHoldingAHand) {
    const PaintCase& c = GetParam();
    ChapterWorld world;
    PainterRig r = MakePainter(world.w);
    eng::GameObject* aura = nullptr;
    GreenHand* product = MakeProduct(world.w, {5, 1, 5}, aura);
    world.w.Step();
    // The product exists in all cases; withHand decides whether the painter has taken it in.
    if (c.withHand) r.painter->OnTriggerEnter(*product->GetComponent<eng::SphereCollider>());
    r.painter->isActive = c.isActive;
    r.painter->hasMaterial = c.hasMaterial;
    world.Silence();
    r.painter->Product();
    EXPECT_EQ(world.Sounding(), c.sprays ? std::vector<std::string>{"Spray"} : std::vector<std::string>{});
    // The step above has already hidden the smoke, so smoke showing now comes from this press.
    EXPECT_EQ(r.smoke->activeSelf(), c.sprays);
    world.w.Run(2.1);
    EXPECT_EQ(product->isPainted, c.sprays);
    // A spray uses up the paint, while a refused press leaves the material flag as the case set
    // it.
    EXPECT_EQ(r.painter->hasMaterial, c.sprays ? false : c.hasMaterial);
}

// Each refusing case takes away one condition from Ready. There is no case for a spray already
// running, since that does not block a press; a later test covers it.
INSTANTIATE_TEST_SUITE_P(MachinePainter, PainterProduct,
                         ::testing::Values(PaintCase{"Ready", true, true, true, true},
                                           PaintCase{"Unpowered", false, true, true, false},
                                           PaintCase{"NoPaint", true, false, true, false},
                                           PaintCase{"NoHand", true, true, false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(MachinePainter, SprayPaintsTheHandGreenAfterTwoSecondsAndSendsItOut) {
    ChapterWorld world;
    PainterRig r = MakePainter(world.w);
    eng::GameObject* aura = nullptr;
    GreenHand* product = MakeProduct(world.w, {5, 1, 5}, aura);
    world.w.Step();
    r.painter->OnTriggerEnter(*product->GetComponent<eng::SphereCollider>());
    r.painter->ActiveMachine();
    r.painter->FillMaterial();
    r.painter->Product();

    world.w.Run(1.9);
    // At 1.9 seconds nothing has been applied yet: paint, aura and the end of the smoke come
    // together when the two seconds are up.
    EXPECT_TRUE(r.smoke->activeSelf());
    EXPECT_FALSE(product->isPainted);
    EXPECT_FALSE(aura->activeSelf());
    world.w.Run(0.12);
    EXPECT_FALSE(r.smoke->activeSelf());
    EXPECT_TRUE(product->isPainted);
    EXPECT_TRUE(aura->activeSelf());
    EXPECT_FALSE(r.painter->hasMaterial);
    // From 2.02 to 3.02 seconds, enough for the move to endPos that begins when the spray ends.
    world.w.Run(1.0);
    ExpectNear(product->transform().position(), r.endPos->position(), "painted hand at endPos");
}

TEST(MachinePainter, ASecondPressDuringTheSprayStartsAnotherSpray) {
    ChapterWorld world;
    PainterRig r = MakePainter(world.w);
    eng::GameObject* aura = nullptr;
    GreenHand* product = MakeProduct(world.w, {5, 1, 5}, aura);
    world.w.Step();
    r.painter->OnTriggerEnter(*product->GetComponent<eng::SphereCollider>());
    r.painter->ActiveMachine();
    r.painter->FillMaterial();
    world.Silence();
    r.painter->Product();
    world.w.Run(0.5);
    // Accepted because the paint is used up at the end of a spray, not at its start; half a second
    // in, the machine still counts as loaded.
    r.painter->Product();
    EXPECT_EQ(world.Sounding(), (std::vector<std::string>{"Spray", "Spray"}));

    // The first spray ends and hides the smoke although the second is still running.
    world.w.Run(1.6);
    // The clock stands at 2.1 seconds. The first spray ended at 2.0; the second, begun at 0.5, is
    // due at 2.5.
    EXPECT_TRUE(product->isPainted);
    EXPECT_FALSE(r.smoke->activeSelf());
    r.painter->Product();  // the paint is spent now
    EXPECT_FALSE(r.smoke->activeSelf());
    // Runs on to 3.6 seconds, past the end of the second spray at 2.5 and a further second of
    // travel, so a late effect of it would show in the final position.
    world.w.Run(1.5);
    ExpectNear(product->transform().position(), r.endPos->position(), "painted hand at endPos");
}

TEST(MachinePainter, HandWithoutAGreenHandIsReportedAndStillSentOut) {
    ChapterWorld world;
    PainterRig r = MakePainter(world.w);
    eng::GameObject* plain = world.w.Create("Plain");
    // Carries the product tag, so the painter takes it in, but has no GreenHand. The painter's
    // paintMat is left unset as well, unlike in the next test.
    plain->SetTag(Machine3D::kProductTag);
    auto* collider = plain->AddComponent<eng::SphereCollider>();
    world.w.Step();
    r.painter->OnTriggerEnter(*collider);
    r.painter->ActiveMachine();
    r.painter->FillMaterial();
    eng::LogCapture log;
    r.painter->Product();
    world.w.Run(3.1);
    EXPECT_TRUE(log.ContainsPart("has no GreenHand to paint"));
    // The paint is spent although nothing could be painted, and the object still leaves, so it
    // cannot block the machine.
    EXPECT_FALSE(r.painter->hasMaterial);
    ExpectNear(plain->transform().position(), r.endPos->position(), "sent to endPos");
}

// A toy off the line takes the painter's own paint over its body's material; parts of another
// material (its eyes) keep theirs.
TEST(MachinePainter, AToyWithoutAGreenHandTakesThePaintersCoatOnItsBodyOnly) {
    ChapterWorld world;
    PainterRig r = MakePainter(world.w);
    const eng::MaterialPtr wood = eng::Material::Create("wood");
    const eng::MaterialPtr glow = eng::Material::Create("glow");
    const eng::MaterialPtr yellow = eng::Material::Create("yellow");
    // With a coat of its own the painter can treat an object that has no GreenHand, and the report
    // expected in the test above must not appear.
    r.painter->paintMat = yellow;
    eng::GameObject* toy = world.w.Create("Bear(Clone)");
    toy->SetTag(Machine3D::kProductTag);
    auto* collider = toy->AddComponent<eng::SphereCollider>();
    // Builds one child of the toy with a single material. The toy's root has no renderer, so the
    // painter has to find the parts among its children.
    auto part = [&](const char* name, const eng::MaterialPtr& m) {
        auto* mr = world.w.Create(name, &toy->transform())->AddComponent<eng::MeshRenderer>();
        mr->materials = {m};
        return mr;
    };
    // Body and head share one material and the eye has another. This shows that the coat goes by
    // material, reaching each part in the body's wood and not just one renderer.
    eng::MeshRenderer* body = part("Body", wood);
    eng::MeshRenderer* head = part("Head", wood);
    eng::MeshRenderer* eye = part("Eye", glow);
    world.w.Step();
    r.painter->OnTriggerEnter(*collider);
    r.painter->ActiveMachine();
    r.painter->FillMaterial();
    eng::LogCapture log;
    r.painter->Product();
    world.w.Run(1.9);
    EXPECT_EQ(body->sharedMaterial(), wood) << "not before the spray ends";
    // From 1.9 to 3.1 seconds: past the end of the spray at 2.0 and the move of up to one second
    // that follows.
    world.w.Run(1.2);
    EXPECT_EQ(body->sharedMaterial(), yellow);
    EXPECT_EQ(head->sharedMaterial(), yellow);
    EXPECT_EQ(eye->sharedMaterial(), glow);
    EXPECT_FALSE(log.ContainsPart("GreenHand"));
    ExpectNear(toy->transform().position(), r.endPos->position(), "sent to endPos");
}

}  // namespace
