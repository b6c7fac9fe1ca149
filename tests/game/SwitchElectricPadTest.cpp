// The electric pad and the green hand's charge: the player fires the right launcher at a
// charge source, then at the pad, through the real launcher, ray casts and trigger volumes.
// Which contacts count, the charge kept on a receiver and lost elsewhere, and the discharge
// sound that plays even when the pad's quest has not come yet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PropWorld.h"
#include "engine/core/Log.h"
#include "game/interaction/ElectricPad.h"
#include "game/interaction/HandShot.h"
#include "game/interaction/MyCharacterController.h"
#include "game/interaction/StretchHand.h"

namespace {

using proptest::ChapterWorld;
using proptest::StepQuest;

constexpr float kTargetDistance = 6.f;  // 0.2 s of flight at the default hand speed
constexpr float kSourceX = 0.f, kWallX = 4.f, kPadX = -4.f;

// The player with a right launcher showing the green hand, a charge source, a plain wall and
// an electric pad in a row in front of the camera; the camera slides sideways to aim.
struct PadWorld {
    ChapterWorld world;
    HandShot* right = nullptr;
    eng::GameObject* hand = nullptr;  // the right hand, tagged RedHand
    eng::GameObject* fx = nullptr;
    StepQuest* padQuest = nullptr;
    ElectricPad* pad = nullptr;
    eng::GameObject* plate = nullptr;

    // padQuestIndex 1 puts the pad in the quest after the current one.
    explicit PadWorld(int padQuestIndex = 0) {
        if (padQuestIndex > 0) world.AddPlainQuests(padQuestIndex);
        padQuest = world.AddQuest<StepQuest>();
        BuildTargets();
        padQuest->objects.emplace_back(pad);
        BuildLauncher();
        world.StartChapter(0);
        AimAt(kSourceX);
        world.w.Step();
    }

    eng::GameObject* Solid(const std::string& name, float x, const std::string& tag) {
        eng::GameObject* go = world.w.Create(name);
        go->SetTag(tag);
        go->SetLayer(3);
        go->transform().SetPosition({x, 1, kTargetDistance});
        go->AddComponent<eng::BoxCollider>()->size = {1, 1, 0.2f};
        return go;
    }

    void BuildTargets() {
        Solid("Source", kSourceX, Tags::ElectricObj);
        Solid("Wall", kWallX, "Untagged");
        // The pad's volume reaches out in front of its plate, so a hand flying in crosses it.
        eng::GameObject* padGo = world.w.Create("ElectricPad");
        padGo->transform().SetPosition({kPadX, 1, kTargetDistance - 0.4f});
        auto* volume = padGo->AddComponent<eng::BoxCollider>();
        volume->isTrigger = true;
        volume->size = {1, 1, 0.8f};
        pad = padGo->AddComponent<ElectricPad>();
        plate = Solid("Plate", kPadX, Tags::ElectricReceiver);
    }

    void BuildLauncher() {
        eng::GameObject* player = &world.motor->gameObject();
        world.w.engine.BeginBatch();
        auto* controller = player->AddComponent<MyCharacterController>();
        controller->Gravity = {0, 0, 0};
        auto* hands = player->AddComponent<StretchHand>();
        controller->stretchHand = hands;

        eng::GameObject* launcher = world.w.Create("RightLauncher", &world.camera->transform());
        launcher->transform().SetLocalPosition({0.3f, -0.2f, 0.3f});
        hand = world.w.Create("RightHand", &launcher->transform());
        hand->SetTag(Tags::RedHand);
        auto* handCollider = hand->AddComponent<eng::SphereCollider>();
        handCollider->isTrigger = true;
        handCollider->radius = 0.15f;
        hand->AddComponent<eng::Rigidbody>()->isKinematic = true;
        eng::GameObject* redModel = world.w.Create("RedModel", &launcher->transform());
        eng::GameObject* greenModel = world.w.Create("GreenModel", &launcher->transform());
        fx = world.w.Create("ElectricFx", &launcher->transform());
        fx->SetActive(false);

        right = launcher->AddComponent<HandShot>();
        right->type = Hand::Red;
        right->hand = &hand->transform();
        right->redHand = redModel;
        right->greenHand = greenModel;
        right->electricFx = fx;
        right->fpsCam = world.camera;
        right->ShowSpecialHand(Hand::Green);
        hands->redHand = right;
        world.w.engine.EndBatch();
    }

    void AimAt(float x) { world.camera->transform().SetPositionAndRotation({x, 1, 0}, eng::Quat(1, 0, 0, 0)); }

    // Fires at the target in front of x and waits for the arrival (or the bounce back).
    void FireAt(float x) {
        ASSERT_TRUE(right->IsReadyToShot()) << "the hand is not home";
        AimAt(x);
        right->Shoot();
        world.w.Run(0.3);
    }
    void BringHome() {
        if (right->IsShot()) right->Shoot();
        world.w.Run(0.4);
        ASSERT_TRUE(right->IsReadyToShot());
    }
    void Charge() {
        FireAt(kSourceX);
        ASSERT_TRUE(right->HasElectric());
        BringHome();
    }
    int Discharges() { return proptest::CountOf(world.Sounding(), "ElectricDischarge"); }
};

TEST(ElectricPad, ChargedRightHandFlyingInPowersThePadAndKeepsItsCharge) {
    PadWorld p;
    p.Charge();
    EXPECT_TRUE(p.fx->activeSelf());
    p.world.Silence();
    eng::LogCapture log;
    p.FireAt(kPadX);
    EXPECT_TRUE(p.pad->GetState());
    EXPECT_EQ(p.padQuest->steps, std::vector<int>{0});
    EXPECT_FALSE(p.pad->gameObject().activeSelf());
    EXPECT_TRUE(log.Contains("Collected item successfully"));
    EXPECT_EQ(p.Discharges(), 1);
    EXPECT_TRUE(p.right->HasElectric());
    p.BringHome();
    EXPECT_TRUE(p.right->HasElectric());
    EXPECT_TRUE(p.hand->activeInHierarchy());
}

TEST(ElectricPad, ChargeSpentOnAWallLeavesThePadDead) {
    PadWorld p;
    p.Charge();
    p.FireAt(kWallX);
    EXPECT_FALSE(p.right->HasElectric());
    p.BringHome();
    p.world.Silence();
    p.FireAt(kPadX);
    EXPECT_FALSE(p.pad->GetState());
    EXPECT_TRUE(p.padQuest->steps.empty());
    EXPECT_TRUE(p.pad->gameObject().activeSelf());
    EXPECT_EQ(p.Discharges(), 0);
    // Resting on the pad's plate, the hand is on a receiver: nothing more to lose.
    EXPECT_TRUE(p.right->IsShot());
    EXPECT_EQ(p.right->Target(), p.plate->GetComponent<eng::Collider>());
}

TEST(ElectricPad, PadOfALaterQuestCracklesButWaits) {
    PadWorld p(1);
    p.Charge();
    p.world.Silence();
    p.FireAt(kPadX);
    EXPECT_FALSE(p.pad->GetState());
    EXPECT_TRUE(p.padQuest->steps.empty());
    EXPECT_TRUE(p.pad->gameObject().activeSelf());
    EXPECT_EQ(p.Discharges(), 1);
    // Landed on the receiver plate: the charge stays.
    EXPECT_TRUE(p.right->IsShot());
    EXPECT_TRUE(p.right->HasElectric());

    p.BringHome();
    p.world.Advance();
    p.world.Silence();
    p.FireAt(kPadX);
    EXPECT_TRUE(p.pad->GetState());
    EXPECT_EQ(p.padQuest->steps, std::vector<int>{0});
    EXPECT_EQ(p.Discharges(), 1);
}

struct ContactCase {
    const char* name;
    eng::Collider* ChapterWorld::*contact;  // null: the launcher's own right hand
    bool charged;
    bool powers;
};

void PrintTo(const ContactCase& c, std::ostream* os) { *os << c.name; }

class PadContact : public ::testing::TestWithParam<ContactCase> {};

TEST_P(PadContact, OnlyTheChargedRightHandCounts) {
    const ContactCase& c = GetParam();
    PadWorld p;
    if (c.charged) p.Charge();
    p.world.Silence();
    eng::Collider& contact = c.contact ? *(p.world.*c.contact) : *p.hand->GetComponent<eng::Collider>();
    p.pad->OnTriggerEnter(contact);
    EXPECT_EQ(p.pad->GetState(), c.powers);
    EXPECT_EQ(p.padQuest->steps, c.powers ? std::vector<int>{0} : std::vector<int>{});
    EXPECT_EQ(p.Discharges(), c.powers ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(ElectricPad, PadContact,
                         ::testing::Values(ContactCase{"ChargedRightHand", nullptr, true, true},
                                           ContactCase{"RightHandWithoutCharge", nullptr, false, false},
                                           // Tagged RedHand like the launcher's hand: the charge is what counts.
                                           ContactCase{"OtherRedHandCollider", &ChapterWorld::redHand, true, true},
                                           ContactCase{"BlueHand", &ChapterWorld::blueHand, true, false},
                                           ContactCase{"PlayerBody", &ChapterWorld::body, true, false},
                                           ContactCase{"Untagged", &ChapterWorld::untagged, true, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(ElectricPad, WithoutARightLauncherItIsReportedAndStaysDead) {
    ChapterWorld world;
    StepQuest* quest = world.AddQuest<StepQuest>();
    auto* pad = proptest::MakeProp<ElectricPad>(world, "ElectricPad");
    quest->objects.emplace_back(pad);
    world.StartChapter(0);
    eng::LogCapture log;
    pad->OnTriggerEnter(*world.redHand);
    EXPECT_TRUE(log.ContainsPart("no right launcher"));
    EXPECT_FALSE(pad->GetState());
}

}  // namespace
