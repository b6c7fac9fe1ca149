// The launcher pair: which button fires which launcher, which hands the player has been given
// and which buttons that shows, and the two world pickups that give hands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HandWorld.h"
#include "engine/data/SceneFile.h"
#include "engine/render/Material.h"
#include "game/interaction/GreenHand.h"
#include "game/interaction/ReachRig.h"
#include "game/interaction/SafeBarrier.h"

namespace {

using handtest::HandWorld;
using handtest::InputType;
using handtest::ShotState;
using handtest::StateOf;

// ---------------------------------------------------------------- Shot

struct ShotCase {
    // The name labels the case; the two flags say which launcher must be flying out after the
    // shot.
    const char* name;
    Hand hand;
    bool leftFires;
    bool rightFires;
};
// Lets the test framework print a case by its name instead of dumping its bytes.
void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.name; }
class StretchHandShot : public ::testing::TestWithParam<ShotCase> {};

// Checks the launchers right after Shot, before another frame, so FlyingOut has to be set by the
// call itself. Both sides are compared in each case, so a shot from the wrong launcher fails too.
TEST_P(StretchHandShot, FiresTheLauncherOfThatHand) {
    const ShotCase& c = GetParam();
    HandWorld h;
    h.Wall("Wall", 10);
    h.Sync();
    h.stretch->Shot(c.hand);
    EXPECT_EQ(StateOf(*h.left), c.leftFires ? ShotState::FlyingOut : ShotState::Home);
    EXPECT_EQ(StateOf(*h.right), c.rightFires ? ShotState::FlyingOut : ShotState::Home);
}

// Red and Green share the right launcher. Mace and NoneRight start nothing when passed to Shot.
INSTANTIATE_TEST_SUITE_P(Pair, StretchHandShot,
                         ::testing::Values(ShotCase{"Blue", Hand::Blue, true, false},
                                           ShotCase{"Red", Hand::Red, false, true},
                                           ShotCase{"Green", Hand::Green, false, true},
                                           ShotCase{"Mace", Hand::Mace, false, false},
                                           ShotCase{"NoneRight", Hand::NoneRight, false, false}),
                         [](const auto& c) { return std::string(c.param.name); });

// ---------------------------------------------------------------- ShowHand

// What the player carries and sees: launchers, the right launcher's models, hand buttons.
struct Rig {
    // The order matters: the cases below fill these flags by position, and RigOf returns them in
    // the same order.
    bool left, right, red, mace, green, blueButton, rightButton;
    bool operator==(const Rig&) const = default;
};
// Names the flags in a failure message, where a bare row of booleans would be hard to read.
std::ostream& operator<<(std::ostream& os, const Rig& r) {
    return os << "left " << r.left << " right " << r.right << " red " << r.red << " mace " << r.mace << " green "
              << r.green << " blueButton " << r.blueButton << " rightButton " << r.rightButton;
}
// Reads each object's own active flag, so the result tells what was switched on or off,
// independent of any parent.
Rig RigOf(const HandWorld& h) {
    return {h.left->gameObject().activeSelf(),
            h.right->gameObject().activeSelf(),
            h.redModel->activeSelf(),
            h.maceModel->activeSelf(),
            h.greenModel->activeSelf(),
            h.Button(InputType::BlueHand)->gameObject().activeSelf(),
            h.Button(InputType::RedHand)->gameObject().activeSelf()};
}

// The return value and the resulting rig are expected separately, since a hand can change the rig
// without counting as new.
struct ShowCase {
    const char* name;
    std::vector<Hand> before;  // given first
    Hand hand;
    bool newlyGiven;
    Rig after;
};
void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }
class StretchHandShow : public ::testing::TestWithParam<ShowCase> {};

// Starts from no launchers and no hand buttons, gives the earlier hands, and then judges the last
// call alone by its return value and by the complete rig, including the parts that must stay as
// they were.
TEST_P(StretchHandShow, GivesTheHandAndShowsItsButton) {
    const ShowCase& c = GetParam();
    HandWorld h(false);
    h.input->Active(InputType::BlueHand, false);
    h.input->Active(InputType::RedHand, false);
    for (Hand given : c.before) h.stretch->ShowHand(given);
    EXPECT_EQ(h.stretch->ShowHand(c.hand), c.newlyGiven);
    EXPECT_EQ(RigOf(h), c.after);
}

// Start: both launchers off, red model shown, no hand buttons.
INSTANTIATE_TEST_SUITE_P(
    Pair, StretchHandShow,
    ::testing::Values(
        ShowCase{"Blue", {}, Hand::Blue, true, {true, false, true, false, false, true, false}},
        ShowCase{"BlueAgain", {Hand::Blue}, Hand::Blue, false, {true, false, true, false, false, true, false}},
        ShowCase{"Red", {}, Hand::Red, true, {false, true, true, false, false, false, true}},
        ShowCase{"RedAgain", {Hand::Red}, Hand::Red, false, {false, true, true, false, false, false, true}},
        ShowCase{"Mace", {Hand::Red}, Hand::Mace, true, {false, true, false, true, false, false, true}},
        ShowCase{"MaceAgainStillCountsAsNew",
                 {Hand::Red, Hand::Mace},
                 Hand::Mace,
                 true,
                 {false, true, false, true, false, false, true}},
        ShowCase{"GreenIsNeverNew", {Hand::Red}, Hand::Green, false, {false, true, false, false, true, false, true}},
        ShowCase{"GreenReplacesTheMace",
                 {Hand::Red, Hand::Mace},
                 Hand::Green,
                 false,
                 {false, true, false, false, true, false, true}},
        ShowCase{"NoneRightHidesModelsAndButton",
                 {Hand::Blue, Hand::Red},
                 Hand::NoneRight,
                 false,
                 {true, true, false, false, false, true, false}}),
    [](const auto& c) { return std::string(c.param.name); });

// ---------------------------------------------------------------- ReachRig

struct PickupWorld : HandWorld {
    // The base is told to begin without hands, and the two buttons are hidden here to match, so
    // anything visible later was given by a pickup or by ShowHand.
    PickupWorld() : HandWorld(false) {
        input->Active(InputType::BlueHand, false);
        input->Active(InputType::RedHand, false);
    }
    // A pickup of that hand at `z`, on the floor, with its four display models.
    ReachRig* Pickup(Hand hand, float z, int indexInQuest = 0) {
        // The hand and the four models are filled in before the batch closes, so the pickup does
        // not come to life half built.
        w.engine.BeginBatch();
        eng::GameObject* go = w.Create("Pickup");
        go->transform().SetPosition({0, 0.5f, z});
        auto* c = go->AddComponent<eng::BoxCollider>();
        c->isTrigger = true;
        ReachRig* r = go->AddComponent<ReachRig>();
        r->hand = hand;
        r->blueBase = w.Create("BlueBase", &go->transform());
        r->redBase = w.Create("RedBase", &go->transform());
        r->greenBase = w.Create("GreenBase", &go->transform());
        r->maceHand = w.Create("MaceHand", &go->transform());
        w.engine.EndBatch();
        // Bound last and as not yet collected; indexInQuest is the step it reports when taken.
        r->SetUp_DefaultState(quest, indexInQuest, false);
        return r;
    }
    // The player walks into whatever stands at `z`.
    void WalkTo(float z) {
        // Places the character there directly instead of walking, then gives the physics three
        // frames to notice the overlap.
        motor->SetPosition({0, 0, z});
        w.Step(3);
    }
};

// A pickup carries the models of all four hands and shows the one matching its hand field.
TEST(ReachRig, ShowsTheModelOfItsHand) {
    PickupWorld p;
    ReachRig* r = p.Pickup(Hand::Mace, 5);
    p.w.Step();
    EXPECT_FALSE(r->blueBase->activeSelf());
    EXPECT_FALSE(r->redBase->activeSelf());
    EXPECT_FALSE(r->greenBase->activeSelf());
    EXPECT_TRUE(r->maceHand->activeSelf());
}

// Follows a pickup the whole way: contact gives the launcher and its button, hides the pickup,
// plays the sound and reports its index, 2, to the quest once.
TEST(ReachRig, TouchedByThePlayerGivesTheHandWithItsSound) {
    PickupWorld p;
    ReachRig* r = p.Pickup(Hand::Blue, 5, 2);
    p.w.Step();
    p.Silence();
    p.WalkTo(5);
    EXPECT_TRUE(p.left->gameObject().activeSelf());
    EXPECT_TRUE(p.Button(InputType::BlueHand)->gameObject().activeSelf());
    EXPECT_FALSE(r->gameObject().activeSelf());
    EXPECT_EQ(p.Sounding(), std::vector<std::string>{"ReachRig_On"});
    EXPECT_EQ(p.quest->steps, std::vector<int>{2});
}

// The sound goes with a newly given hand. The pickup still disappears, so a duplicate does not
// stay in the player's way.
TEST(ReachRig, APickupForAHandAlreadyShownGivesNothingAndIsSilent) {
    PickupWorld p;
    p.stretch->ShowHand(Hand::Red);
    ReachRig* r = p.Pickup(Hand::Red, 5);
    p.w.Step();
    p.Silence();
    p.WalkTo(5);
    EXPECT_FALSE(r->gameObject().activeSelf());  // taken all the same
    EXPECT_TRUE(p.Sounding().empty());
}

TEST(ReachRig, RestoredAsCollectedItGivesTheHandSilently) {
    PickupWorld p;
    ReachRig* r = p.Pickup(Hand::Red, 5);
    p.Silence();
    // Binds the pickup a second time, now as collected. The hand must be there at once, with no
    // contact and no frame in between; the frame that follows shows that no sound was queued
    // either.
    r->SetUp_DefaultState(p.quest, 0, true);
    EXPECT_TRUE(p.right->gameObject().activeSelf());
    EXPECT_TRUE(p.Button(InputType::RedHand)->gameObject().activeSelf());
    EXPECT_FALSE(r->gameObject().activeSelf());
    p.w.Step();
    EXPECT_TRUE(p.Sounding().empty());
}

// The right launcher shows one model at a time, so taking the mace has to hide both the red and
// the green one.
TEST(ReachRig, CollectingTheMaceSwapsTheRightHandModel) {
    PickupWorld p;
    p.stretch->ShowHand(Hand::Red);
    p.stretch->ShowHand(Hand::Green);
    p.Pickup(Hand::Mace, 5);
    p.w.Step();
    p.Silence();
    p.WalkTo(5);
    EXPECT_FALSE(p.redModel->activeSelf());
    EXPECT_FALSE(p.greenModel->activeSelf());
    EXPECT_TRUE(p.maceModel->activeSelf());
    EXPECT_EQ(p.Sounding(), std::vector<std::string>{"ReachRig_On"});
}

// A pickup restored while the chapter starts, before the button system has set itself up
// (the chapter manager may come first in the scene), still shows its hand's button.
TEST(ReachRig, RestoredBeforeTheButtonSystemAwakesStillShowsTheButton) {
    test::TestWorld w;
    // The whole scene is built in one batch, so that the order in which its parts wake up is what
    // the test is about.
    w.engine.BeginBatch();
    eng::GameObject* playerGo = w.Create("Player");
    auto* motor = playerGo->AddComponent<eng::KinematicCharacterMotor>();
    auto* controller = playerGo->AddComponent<MyCharacterController>();
    auto* stretch = playerGo->AddComponent<StretchHand>();
    controller->stretchHand = stretch;
    eng::GameObject* launcherGo = w.Create("LeftLauncher", &playerGo->transform());
    auto* launcher = launcherGo->AddComponent<HandShot>();
    launcher->hand = &w.Create("Hand", &launcherGo->transform())->transform();
    // The launcher and, further down, the button start switched off; the restored pickup is what
    // must turn them on.
    launcherGo->SetActive(false);
    stretch->blueHand = launcher;

    eng::Transform* start = &w.Create("Start")->transform();
    eng::GameObject* pickupGo = w.Create("Pickup");
    auto* pickup = pickupGo->AddComponent<ReachRig>();
    pickup->hand = Hand::Blue;
    // A quest kind that binds its objects when the chapter manager initialises it.
    struct BindingQuest : handtest::StepQuest {
        eng::Ref<ReachRig> pickup;
        // The base is initialised first, then the pickup is bound as collected. This makes the
        // hand appear during the chapter's start and not in a later frame.
        void Init(int index, bool cleared) override {
            StepQuest::Init(index, cleared);
            pickup->SetUp_DefaultState(this, 0, true);
        }
    };
    auto* binding = w.Create("Quest0")->AddComponent<BindingQuest>();
    binding->startPos = start;
    binding->pickup = pickup;

    auto* gm = w.Create("GameManager")->AddComponent<GameManager>();
    gm->character = motor;
    gm->questList.emplace_back(binding);
    // One entry to go with the single quest in questList.
    gm->_chapterInfor.allQuest.push_back({"q", "h", "i"});

    // The controls come after the chapter manager in the scene, and the input system is added
    // after its button. This is the order in which the hand is given before the buttons are ready.
    eng::GameObject* controls = w.Create("Controls");
    eng::GameObject* button = w.Create("BlueHandButton", &controls->transform());
    auto* blue = button->AddComponent<handtest::InputComponent>();
    blue->type = InputType::BlueHand;
    button->SetActive(false);
    controls->AddComponent<handtest::InputSystem>();
    w.engine.EndBatch();

    // No frame is stepped: launcher and button must both be on when the batch has closed.
    EXPECT_TRUE(launcherGo->activeSelf());
    EXPECT_TRUE(button->activeSelf());
}

// ---------------------------------------------------------------- the mace spent on a barrier

// A barrier that keeps the mace gives the red hand back whether it is smashed in play or
// restored broken with the mace pickup before it (a chapter resumed past it): both leave the
// same hands. In play the swap waits for the mace to come home, so the red hand never lands on
// the falling brick the mace was aimed at.
TEST(SafeBarrier, KeepingTheMaceGivesTheRedHandBackInPlayAndOnARestoreAlike) {
    Rig played{};
    Rig restored{};
    // Both passes use a fresh world with the same hands and props and differ in how the barrier
    // comes to be broken.
    for (bool play : {true, false}) {
        SCOPED_TRACE(play ? "play" : "restore");
        PickupWorld p;
        p.stretch->ShowHand(Hand::Blue);
        p.stretch->ShowHand(Hand::Red);
        ReachRig* mace = p.Pickup(Hand::Mace, 3, 0);
        eng::GameObject* wallGo = eng::SceneFile::InstantiatePrefab("Props/SafeBarrier");
        wallGo->transform().SetPosition({0, 0, 6});
        auto* wall = wallGo->GetComponent<SafeBarrier>();
        wall->keepsMace = true;
        p.w.Step();
        if (play) {
            wall->SetUp_DefaultState(p.quest, 1, false);
            // Takes the mace directly, without walking to it, so the character stays in line with
            // the barrier for the shot.
            mace->OnInteract();
            ASSERT_TRUE(p.maceModel->activeSelf());
            p.Sync();
            p.right->Shoot();
            // Stops on the frame the wall breaks, with 120 frames as the limit. The check after
            // the loop tells a broken wall from a limit reached.
            for (int frame = 0; frame < 120 && !wall->IsBroken(); ++frame) p.w.Step();
            ASSERT_TRUE(wall->IsBroken());
            EXPECT_TRUE(p.maceModel->activeSelf()) << "the mace is still out when the wall breaks";
            // Gives the mace time to fly home; the rig is recorded after the swap back to the red
            // hand.
            p.w.Run(1.0);
            EXPECT_EQ(StateOf(*p.right), ShotState::Home);
            played = RigOf(p);
        } else {
            // The pickup is restored before the barrier, in the order of their indices. The other
            // way round, the mace would be given last and stay on the launcher.
            mace->SetUp_DefaultState(p.quest, 0, true);
            wall->SetUp_DefaultState(p.quest, 1, true);
            restored = RigOf(p);
        }
        EXPECT_TRUE(p.redModel->activeSelf());
        EXPECT_FALSE(p.maceModel->activeSelf());
        EXPECT_TRUE(p.Button(InputType::RedHand)->gameObject().activeSelf());
    }
    // Compares the full rig, so a difference in the blue hand or the buttons would show up as well
    // as one in the right hand's model.
    EXPECT_EQ(played, restored);
}

// ---------------------------------------------------------------- GreenHand

struct GreenWorld : PickupWorld {
    GreenHand* green = nullptr;
    eng::GameObject* aura = nullptr;
    eng::MeshRenderer* skin = nullptr;
    // The base constructor has already cleared the hands. Red is given first, so the right
    // launcher is in use and a change to green is visible as a change of model.
    GreenWorld() {
        stretch->ShowHand(Hand::Red);
        w.engine.BeginBatch();
        eng::GameObject* go = w.Create("GreenHandPickup");
        go->transform().SetPosition({0, 0.5f, 5});
        go->AddComponent<eng::BoxCollider>()->isTrigger = true;
        green = go->AddComponent<GreenHand>();
        aura = w.Create("Aura", &go->transform());
        aura->SetActive(false);
        skin = go->AddComponent<eng::MeshRenderer>();
        green->aura = aura;
        green->_meshRenderer = skin;
        green->greenMat = eng::Material::Create("test_painted_green");
        w.engine.EndBatch();
        w.Step();
        // Sounds from the setup are dropped, so a test that expects silence hears its own steps
        // alone.
        Silence();
    }
};

// The pickup stays in place and the red hand is kept, so the player can come back once it has been
// painted.
TEST(GreenHand, BeforeItIsPaintedContactDoesNothing) {
    GreenWorld g;
    g.WalkTo(5);
    EXPECT_TRUE(g.green->gameObject().activeSelf());
    EXPECT_TRUE(g.redModel->activeSelf());
    EXPECT_FALSE(g.greenModel->activeSelf());
}

TEST(GreenHand, PaintingShowsTheAuraAndTheGreenSkin) {
    GreenWorld g;
    g.green->Paint();
    EXPECT_TRUE(g.green->isPainted);
    EXPECT_TRUE(g.aura->activeSelf());
    // The renderer must use the very material set in greenMat, not an equal copy.
    EXPECT_EQ(g.skin->sharedMaterial(), g.green->greenMat);
}

struct GreenTouchCase {
    const char* name;
    const char* tag;
    bool takes;
};
void PrintTo(const GreenTouchCase& c, std::ostream* os) { *os << c.name; }
class GreenHandTouch : public ::testing::TestWithParam<GreenTouchCase> {};

// The toucher appears exactly at the pickup's position, so contact is certain and the tag alone
// decides. A pickup that is not taken must also stay visible, which is why both sides are compared
// with the same flag.
TEST_P(GreenHandTouch, APaintedPickupGivesTheGreenHandSilently) {
    GreenWorld g;
    g.green->Paint();
    eng::GameObject* toucher = g.w.Create("Toucher");
    toucher->SetTag(GetParam().tag);
    toucher->transform().SetPosition({0, 0.5f, 5});
    toucher->AddComponent<eng::SphereCollider>()->isTrigger = true;
    toucher->AddComponent<eng::Rigidbody>()->isKinematic = true;
    g.w.Step(2);
    EXPECT_EQ(g.greenModel->activeSelf(), GetParam().takes);
    EXPECT_EQ(g.green->gameObject().activeSelf(), !GetParam().takes);
    EXPECT_TRUE(g.Sounding().empty());
}

// Unlike the deadly pit, this pickup accepts the player's hands as well as the body, so it can be
// taken from a distance; other tags are ignored.
INSTANTIATE_TEST_SUITE_P(Pickup, GreenHandTouch,
                         ::testing::Values(GreenTouchCase{"Player", "Player", true},
                                           GreenTouchCase{"BlueHand", "BlueHand", true},
                                           GreenTouchCase{"RedHand", "RedHand", true},
                                           GreenTouchCase{"Other", "Untagged", false}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
