// The machine and prop prefabs: each builds cleanly and comes wired up, and a whole
// production run on them, through the physics world: buckets dropped by their buttons, a
// new hand riding the conveyor into the painter, painted green and sent out to the player.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PropWorld.h"
#include "engine/core/Log.h"
#include "engine/data/SceneFile.h"
#include "game/core/ActiveQuest.h"
#include "game/core/CollectQuest.h"
#include "game/interaction/Battery.h"
#include "game/interaction/Bear.h"
#include "game/interaction/ElectricPad.h"
#include "game/interaction/FillMaterialButton.h"
#include "game/interaction/GreenHand.h"
#include "game/interaction/Lever.h"
#include "game/interaction/LiquidBucket.h"
#include "game/interaction/Machine3D.h"
#include "game/interaction/MachinePainter.h"
#include "game/interaction/MachineSwitch.h"
#include "game/interaction/PaintBucket.h"
#include "game/interaction/ProductButton.h"
#include "game/minigames/RPSButton.h"
#include "game/minigames/RPSComputer.h"

namespace {

using proptest::ChapterWorld;
using proptest::ExpectNear;

// Searches the root and its children for one collider that is both solid and on layer 3. The layer
// is read from the collider's own object, so a solid child counts even when the root sits on
// another layer, and a trigger on layer 3 does not.
bool HasShootablePart(const eng::GameObject& root) {
    for (eng::Collider* c : root.GetComponentsInChildren<eng::Collider>(true))
        if (!c->isTrigger && c->gameObject().layer() == 3) return true;
    return false;
}

// Looks at the root's own colliders and not at its children's, so a trigger placed on a child part
// does not satisfy the check.
bool HasTriggerOnRoot(const eng::GameObject& root) {
    for (eng::Collider* c : root.GetComponents<eng::Collider>())
        if (c->isTrigger) return true;
    return false;
}

// Gives null when the prefab has no such button. The prefab checks assert on that first; the
// production runs below dereference the result straight away and rely on the button being there.
ProductButton* ButtonOf(const eng::GameObject& root) { return root.GetComponentInChildren<ProductButton>(true); }

struct PrefabCase {
    const char* name;
    const char* prefab;
    bool shootable;  // has a solid part on the hands' layer
    // Runs on the built root after the general checks. An ASSERT inside it leaves this function
    // alone, not the calling test, so it must guard the dereferences that follow it here.
    std::function<void(eng::GameObject&)> check;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const PrefabCase& c, std::ostream* os) { *os << c.name; }

template <typename T>
void ExpectPickup(eng::GameObject& root) {
    EXPECT_NE(root.GetComponent<T>(), nullptr);
    EXPECT_TRUE(HasTriggerOnRoot(root));
    EXPECT_TRUE(root.activeSelf());
}

template <typename T>
void ExpectBucket(eng::GameObject& root) {
    EXPECT_NE(root.GetComponent<T>(), nullptr);
    EXPECT_FALSE(root.activeSelf());  // hangs hidden until its button releases it
    auto* body = root.GetComponent<eng::Rigidbody>();
    ASSERT_NE(body, nullptr);
    // With gravity off and the body not kinematic, the bucket belongs to the simulation but
    // nothing pulls it down. A kinematic body would stay up even with gravity switched on.
    EXPECT_FALSE(body->useGravity);
    EXPECT_FALSE(body->isKinematic);
}

const PrefabCase kPrefabs[] = {
    {"HandMachine", "Props/HandMachine", true,
     [](eng::GameObject& root) {
         auto* m = root.GetComponent<Machine3D>();
         ASSERT_NE(m, nullptr);
         EXPECT_TRUE(m->circle && m->sourcePlace && m->endPlace);
         EXPECT_FALSE(m->hand);  // the scene names the hand it copies
         EXPECT_TRUE(HasTriggerOnRoot(root));
         ProductButton* b = ButtonOf(root);
         ASSERT_NE(b, nullptr);
         // Compares pointers: the button must refer to the machine of this very instance, not just
         // to some machine.
         EXPECT_EQ(b->machine.Get(), m);
         EXPECT_TRUE(b->_meshRenderer && b->pressedMaterial);
     }},
    {"PaintMachine", "Props/PaintMachine", true,
     [](eng::GameObject& root) {
         auto* m = root.GetComponent<MachinePainter>();
         ASSERT_NE(m, nullptr);
         EXPECT_TRUE(m->endPos && m->smokePaint);
         EXPECT_TRUE(HasTriggerOnRoot(root));
         ProductButton* b = ButtonOf(root);
         ASSERT_NE(b, nullptr);
         EXPECT_EQ(b->machine.Get(), m);
         EXPECT_TRUE(b->_meshRenderer && b->pressedMaterial);
     }},
    {"FillButton", "Props/FillButton", true,
     [](eng::GameObject& root) {
         auto* b = root.GetComponent<FillMaterialButton>();
         ASSERT_NE(b, nullptr);
         EXPECT_TRUE(b->_meshRenderer && b->pressedMaterial);
         EXPECT_FALSE(b->bucket);  // the scene names the bucket it releases
     }},
    {"LiquidBucket", "Props/LiquidBucket", false, ExpectBucket<LiquidBucket>},
    {"PaintBucket", "Props/PaintBucket", false, ExpectBucket<PaintBucket>},
    {"ElectricPad", "Props/ElectricPad", true,
     [](eng::GameObject& root) {
         ExpectPickup<ElectricPad>(root);
         // Tag and layer must meet on the same collider; a tagged part on another layer plus an
         // untagged one on layer 3 still leaves this false.
         bool receiver = false;
         for (eng::Collider* c : root.GetComponentsInChildren<eng::Collider>(true))
             receiver = receiver || (c->CompareTag(Tags::ElectricReceiver) && c->gameObject().layer() == 3);
         EXPECT_TRUE(receiver) << "the hand must land on a receiver to keep its charge";
     }},
    {"Battery", "Props/Battery", true, ExpectPickup<Battery>},
    {"Bear", "Props/Bear", true, ExpectPickup<Bear>},
    {"MachineSwitch", "Props/MachineSwitch", true, ExpectPickup<MachineSwitch>},
    {"RockPaperScissors", "MiniGames/RockPaperScissors", true,
     [](eng::GameObject& root) {
         auto* m = root.GetComponent<RPSComputer>();
         ASSERT_NE(m, nullptr);
         // Counts along with the loop, so the order of the list matters: rock must carry index 1,
         // paper 2 and scissor 3. GoogleTest evaluates the argument once, so the increment inside
         // EXPECT_EQ is reliable.
         int hand = 0;
         for (RPSButton* b : {m->buttonRock.Get(), m->buttonPaper.Get(), m->buttonScissor.Get()}) {
             ASSERT_NE(b, nullptr);
             EXPECT_EQ(b->_index, ++hand);
             EXPECT_NEAR(b->transform().localPosition().y, RPSButton::kUpHeight, 1e-5f);
             EXPECT_TRUE(HasTriggerOnRoot(b->gameObject())) << "a launched hand must set it off";
         }
     }},
    {"LooseCrate", "Props/LooseCrate", true,
     [](eng::GameObject& root) {
         auto* body = root.GetComponent<eng::Rigidbody>();
         ASSERT_NE(body, nullptr);
         EXPECT_FALSE(body->isKinematic) << "the player pushes it about";
         EXPECT_TRUE(body->useGravity);
     }},
};

class MachinePrefab : public ::testing::TestWithParam<PrefabCase> {};

TEST_P(MachinePrefab, BuildsCleanlyAndComesWiredUp) {
    const PrefabCase& c = GetParam();
    test::TestWorld w;
    // Opened before the prefab is built, so that errors logged while it loads are caught as well
    // as those from the steps after it.
    eng::LogCapture log;
    eng::GameObject* root = eng::SceneFile::InstantiatePrefab(c.prefab);
    ASSERT_NE(root, nullptr);
    // Start code runs in the world's steps, not at instantiation, so the wiring is judged after it
    // has had its chance to change things.
    w.Step(3);
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, eng::LogLevel::Error) << line.text;
    // Checked in both directions: the two buckets expect false, so giving one a solid part on
    // layer 3 fails just as losing such a part does on the others.
    EXPECT_EQ(HasShootablePart(*root), c.shootable);
    c.check(*root);
}

// The lambda turns each case's name into the test's suffix. GoogleTest wants these unique and made
// of letters, digits and underscores, which binds new entries in kPrefabs too.
INSTANTIATE_TEST_SUITE_P(Machine, MachinePrefab, ::testing::ValuesIn(kPrefabs),
                         [](const auto& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------- a whole production run

eng::GameObject* Place(const std::string& prefab, const eng::Vec3& at) {
    eng::GameObject* go = eng::SceneFile::InstantiatePrefab(prefab);
    // Null is passed on to the caller, which asserts on its whole set of objects at once before
    // using them.
    if (go) go->transform().SetPosition(at);
    return go;
}

// The hand the machine copies: a green-hand pickup that moves by code and so feels triggers.
eng::GameObject* MakeHandTemplate(test::TestWorld& w) {
    eng::GameObject* go = w.Create("GreenHandTemplate");
    go->transform().SetPosition({0, 0.66f, -4});
    auto* collider = go->AddComponent<eng::SphereCollider>();
    collider->isTrigger = true;
    collider->radius = 0.12f;
    go->AddComponent<eng::Rigidbody>()->isKinematic = true;
    auto* skin = go->AddComponent<eng::MeshRenderer>();
    skin->mesh = "sphere";
    skin->size = {0.24f, 0.24f, 0.24f};
    skin->materials = {eng::Material::Find("skin_pale")};
    eng::GameObject* aura = w.Create("Aura", &go->transform());
    // Starts hidden, so that finding the product's aura active at the end of the run shows that
    // the painting switched it on.
    aura->SetActive(false);
    auto* green = go->AddComponent<GreenHand>();
    green->greenMat = eng::Material::Find("green_paint");
    green->_meshRenderer = skin;
    green->aura = aura;
    return go;
}

// An active quest over one lever that powers `machine`.
void AddPowerQuest(ChapterWorld& world, Machine* machine) {
    // Quests are numbered in the order they are added, so where a test calls this decides which
    // index in the save stands for the powered machine.
    auto* quest = world.AddQuest<ActiveQuest>();
    auto* lever = proptest::MakeProp<Lever>(world, "Lever");
    lever->leverStick = world.w.Create("Stick", &lever->transform());
    quest->collectableObjects.emplace_back(lever);
    quest->machine = machine;
}

TEST(MachineRun, BucketsHandMachineAndPainterMakeAGreenHand) {
    ChapterWorld world;
    eng::GameObject* handMachineGo = Place("Props/HandMachine", {0, 0, 0});
    // The painter's place along x has to fit the end of the hand machine's conveyor: the product
    // is handed over by riding into the painter's trigger, with no call from the test.
    eng::GameObject* painterGo = Place("Props/PaintMachine", {2.6f, 0, 0});
    // Same x and z as the hand machine, so a straight fall ends in the hopper. The paint bucket
    // hangs over the painter at x 2.6 in the same way.
    eng::GameObject* liquidGo = Place("Props/LiquidBucket", {0, 2.6f, 0});
    eng::GameObject* paintGo = Place("Props/PaintBucket", {2.6f, 2.4f, 0});
    eng::GameObject* fill1Go = Place("Props/FillButton", {-1.2f, 1.2f, 0.8f});
    eng::GameObject* fill2Go = Place("Props/FillButton", {3.9f, 1.2f, 0.8f});
    ASSERT_TRUE(handMachineGo && painterGo && liquidGo && paintGo && fill1Go && fill2Go);
    auto* handMachine = handMachineGo->GetComponent<Machine3D>();
    auto* painter = painterGo->GetComponent<MachinePainter>();
    // The prefabs leave the copied hand and the released buckets empty, so the test fills them in
    // as a scene would, before the chapter starts.
    handMachine->hand = MakeHandTemplate(world.w);
    fill1Go->GetComponent<FillMaterialButton>()->bucket = liquidGo;
    fill2Go->GetComponent<FillMaterialButton>()->bucket = paintGo;

    // Quests 0 and 1 powered the machines in an earlier run; quest 2 wants both buckets.
    world.Save(0, 2);
    // These two must come first: they become quests 0 and 1, which the save marks as cleared, and
    // the collecting quest becomes 2. No lever is pulled in this test.
    AddPowerQuest(world, handMachine);
    AddPowerQuest(world, painter);
    auto* feed = world.AddQuest<CollectQuest>();
    // The order gives the step numbers: the liquid is step 0 and the paint step 1, which is why
    // the list of completed objects reads {0} after the first drop.
    feed->collectableObjects.emplace_back(liquidGo->GetComponent<LiquidBucket>());
    feed->collectableObjects.emplace_back(paintGo->GetComponent<PaintBucket>());
    world.AddPlainQuests(1);
    GameManager* gm = world.StartChapter(0);
    world.w.Step(2);
    ASSERT_TRUE(handMachine->isActive);
    ASSERT_TRUE(painter->isActive);
    ASSERT_EQ(gm->CurrentQuest(), 2);

    // The liquid drops into the hopper.
    fill1Go->GetComponent<FillMaterialButton>()->OnTriggerEnter(*world.blueHand);
    // The button is triggered by a direct call, but the fall is simulated. Under a gravity of 9.81
    // a drop of 2.6 units takes about 0.73 seconds, so 1.5 leaves a good margin.
    world.w.Run(1.5);
    EXPECT_TRUE(handMachine->hasMaterial);
    EXPECT_FALSE(liquidGo->activeSelf());
    EXPECT_EQ(feed->CompleteObjects(), std::vector<int>{0});

    // A new hand is made and rides the conveyor into the painter.
    world.Silence();
    ButtonOf(*handMachineGo)->OnTriggerEnter(*world.redHand);
    // The sounds were silenced just before the press, so the list holds what the press itself
    // started and nothing left over from the bucket.
    EXPECT_EQ(world.Sounding(), std::vector<std::string>{"HandMachineRunning"});
    // Covers the two seconds of the wheel's turn and the ride of up to one second after it, with
    // 0.3 to spare.
    world.w.Run(3.3);
    ASSERT_TRUE(painter->hand);
    eng::GameObject* product = painter->hand.Get();
    EXPECT_TRUE(product->CompareTag(Machine3D::kProductTag));
    // The product becomes the painter's child, yet the next check still finds it at the conveyor's
    // end: taking it in must not move it in the world.
    EXPECT_EQ(product->transform().parent(), &painter->transform());
    ExpectNear(product->transform().position(), handMachine->endPlace->position(), "at the conveyor's end");
    auto* green = product->GetComponent<GreenHand>();
    ASSERT_NE(green, nullptr);
    EXPECT_FALSE(green->isPainted);

    // The paint drops in through the nozzle; the quest has both buckets now.
    fill2Go->GetComponent<FillMaterialButton>()->OnTriggerEnter(*world.blueHand);
    world.w.Run(1.5);
    EXPECT_TRUE(painter->hasMaterial);
    EXPECT_FALSE(paintGo->activeSelf());
    // The paint was the second of two steps, so the quest completes here and the plain quest added
    // after it becomes current.
    EXPECT_EQ(gm->CurrentQuest(), 3);

    // Sprayed green and sent out to the tray, where the player takes it.
    world.Silence();
    ButtonOf(*painterGo)->OnTriggerEnter(*world.redHand);
    EXPECT_EQ(world.Sounding(), std::vector<std::string>{"Spray"});
    EXPECT_TRUE(painter->smokePaint->activeSelf());
    // Two seconds of spray, then up to one second of travel to the tray.
    world.w.Run(3.2);
    EXPECT_TRUE(green->isPainted);
    EXPECT_FALSE(painter->smokePaint->activeSelf());
    EXPECT_TRUE(green->aura->activeSelf());
    ExpectNear(product->transform().position(), painter->endPos->position(), "on the tray");
    EXPECT_FALSE(painter->hasMaterial);

    green->OnTriggerEnter(*world.body);
    EXPECT_FALSE(product->activeSelf());
    // One hand was made from one bucket of liquid.
    int hands = 0;
    // A taken hand is deactivated and not destroyed, so it is still among the objects and counts.
    // The template carries no product tag and does not.
    for (const auto& go : world.w.engine.objects()) hands += go && go->CompareTag(Machine3D::kProductTag);
    EXPECT_EQ(hands, 1);
}

// A toy the line makes is a step of a quest: the hidden mould is bound to the quest, and each
// copy off the belt reports the mould's step when a hand takes it.
TEST(MachineRun, ABearOffTheLineReportsItsMouldsStep) {
    ChapterWorld world;
    eng::GameObject* machineGo = Place("Props/HandMachine", {0, 0, 0});
    eng::GameObject* liquidGo = Place("Props/LiquidBucket", {0, 2.6f, 0});
    eng::GameObject* fillGo = Place("Props/FillButton", {-1.2f, 1.2f, 0.8f});
    eng::GameObject* mould = Place("Props/Bear", {0, 0, -4});
    ASSERT_TRUE(machineGo && liquidGo && fillGo && mould);
    // The mould is hidden before the chapter starts, and it is the mould, not a copy, that the
    // quest lists below; the copy does not exist yet at that point.
    mould->SetActive(false);
    auto* machine = machineGo->GetComponent<Machine3D>();
    machine->hand = mould;
    fillGo->GetComponent<FillMaterialButton>()->bucket = liquidGo;

    // Quest 0, the power quest, counts as cleared, so the machine comes up powered and the chapter
    // opens on quest 1.
    world.Save(0, 1);
    AddPowerQuest(world, machine);
    auto* line = world.AddQuest<CollectQuest>();
    line->collectableObjects.emplace_back(liquidGo->GetComponent<LiquidBucket>());
    line->collectableObjects.emplace_back(mould->GetComponent<Bear>());
    world.AddPlainQuests(1);
    GameManager* gm = world.StartChapter(0);
    world.w.Step(2);
    ASSERT_TRUE(machine->isActive);

    fillGo->GetComponent<FillMaterialButton>()->OnTriggerEnter(*world.blueHand);
    world.w.Run(1.5);
    ButtonOf(*machineGo)->OnTriggerEnter(*world.blueHand);
    world.w.Run(3.3);
    // Instances get "(Clone)" added to their name, which tells the copy from the mould.
    eng::GameObject* made = world.w.engine.Find("Bear(Clone)");
    ASSERT_NE(made, nullptr) << "a bear came off the line";
    EXPECT_FALSE(mould->activeSelf()) << "the mould stays out of reach";
    ExpectNear(made->transform().position(), machine->endPlace->position(), "at the belt's end");
    // Making the bear is not a step in itself. So far the bucket alone has been reported, and the
    // quest waits for the bear to be taken.
    EXPECT_EQ(gm->CurrentQuest(), 1);

    made->GetComponent<Bear>()->OnTriggerEnter(*world.blueHand);
    EXPECT_FALSE(made->activeSelf());
    EXPECT_EQ(gm->CurrentQuest(), 2) << "the bucket and the bear were the quest's two steps";
}

}  // namespace
