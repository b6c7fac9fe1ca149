// The hazards and special props: the barrier only the flying mace breaks (once), the plate that
// shuts a door behind the player and reopens it for a revive, the finish the chasing monster
// reaches, the pushable cube, and their prefabs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PropWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/SceneFile.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/RevivePanel.h"
#include "game/interaction/ColorBall.h"
#include "game/interaction/Cube.h"
#include "game/interaction/DecorPlatform.h"
#include "game/interaction/FinishObject.h"
#include "game/interaction/Hand.h"
#include "game/interaction/HandShot.h"
#include "game/interaction/SafeBarrier.h"
#include "game/minigames/Door.h"

namespace {

using proptest::ChapterWorld;
using proptest::ExpectNear;
using proptest::StepQuest;

// A trigger contact under a launcher, as the flying hand is.
eng::Collider* HandUnder(ChapterWorld& world, const std::string& tag, bool maceShooting) {
    eng::GameObject* launcher = world.w.Create("Launcher" + tag);
    // The flag is set by hand and nothing is launched, so a test can offer the barrier any pairing
    // of tag and mace state.
    launcher->AddComponent<HandShot>()->isMaceShooting = maceShooting;
    eng::GameObject* hand = world.w.Create("Hand", &launcher->transform());
    hand->SetTag(tag);
    // Parked far below the scene so that physics makes no contact by itself; tests pass the
    // collider straight to OnTriggerEnter.
    hand->transform().SetPosition({0, -100, 0});
    auto* c = hand->AddComponent<eng::SphereCollider>();
    c->isTrigger = true;
    return c;
}

// A barrier of three hanging fragments in quest `questIndex` (the quests before it are plain).
struct BarrierWorld {
    ChapterWorld world;
    StepQuest* quest = nullptr;
    SafeBarrier* barrier = nullptr;
    eng::BoxCollider* wall = nullptr;
    eng::GameObject* smoke = nullptr;
    std::vector<eng::Rigidbody*> fragments;
    eng::Collider* mace = nullptr;
    eng::Collider* redHand = nullptr;   // the red hand's launcher, not shooting the mace
    eng::Collider* blueMace = nullptr;  // a blue-tagged hand whose launcher claims the mace

    explicit BarrierWorld(bool isDecor, int questIndex = 0, int savedQuest = 0) {
        // Plain quests added first push the barrier's quest back to questIndex, so with 1 the
        // chapter starts on a quest that is not the barrier's.
        if (questIndex > 0) world.AddPlainQuests(questIndex);
        quest = world.AddQuest<StepQuest>();
        // One more quest follows, so the barrier's quest is not the last of the chapter.
        world.AddPlainQuests(1);
        world.w.engine.BeginBatch();
        eng::GameObject* go = world.w.Create("Barrier");
        go->transform().SetPosition({0, 0, 20});
        go->AddComponent<eng::BoxCollider>()->isTrigger = true;
        wall = world.w.Create("Wall", &go->transform())->AddComponent<eng::BoxCollider>();
        smoke = world.w.Create("Dust", &go->transform());
        smoke->SetActive(false);
        barrier = go->AddComponent<SafeBarrier>();
        barrier->isDecor = isDecor;
        barrier->wallCollider = wall;
        barrier->particleSmoke = smoke;
        for (int i = 0; i < 3; ++i) {
            eng::GameObject* f = world.w.Create("Brick" + std::to_string(i), &go->transform());
            // The three fragments hang at x -1, 0 and 1; at 0.9 wide they leave a gap of 0.1
            // between neighbours and do not start out overlapping.
            f->transform().SetLocalPosition({static_cast<float>(i) - 1.f, 1, 0});
            auto* body = f->AddComponent<eng::Rigidbody>();
            body->isKinematic = true;
            body->useGravity = false;
            // The collider is left enabled here, yet ExpectIntact wants it off once the chapter
            // runs, so the barrier itself has to switch it off.
            f->AddComponent<eng::MeshCollider>()->size = {0.9f, 0.9f, 0.3f};
            fragments.push_back(body);
            barrier->componentBodies.emplace_back(body);
        }
        world.w.engine.EndBatch();
        // A decorative barrier belongs to no quest's object list, which is why the tests expect no
        // step from it.
        if (!isDecor) quest->objects.emplace_back(barrier);
        mace = HandUnder(world, Tags::RedHand, true);
        redHand = HandUnder(world, Tags::RedHand, false);
        blueMace = HandUnder(world, Tags::BlueHand, true);
        // Saved before StartChapter, since the chapter reads its progress when it starts. A saved
        // quest of 1 means that quest 0 is already cleared.
        if (savedQuest > 0) world.Save(0, savedQuest);
        world.StartChapter(0);
        world.w.Step();
    }

    eng::MeshCollider* ColliderOf(int i) const {
        return fragments[static_cast<size_t>(i)]->GetComponent<eng::MeshCollider>();
    }

    // Intact means that the solid wall blocks the way while the fragments hang still with their
    // own colliders off.
    void ExpectIntact() const {
        EXPECT_FALSE(barrier->IsBroken());
        EXPECT_TRUE(wall->enabled());
        EXPECT_FALSE(smoke->activeSelf());
        for (size_t i = 0; i < fragments.size(); ++i) {
            EXPECT_TRUE(fragments[i]->isKinematic) << "fragment " << i;
            EXPECT_FALSE(ColliderOf(static_cast<int>(i))->enabled()) << "fragment " << i;
        }
    }
    // The reverse of ExpectIntact, except that smoke is not checked: a mace hit shows it but a
    // restored barrier does not, so each test checks that for itself.
    void ExpectCollapsed() const {
        EXPECT_TRUE(barrier->IsBroken());
        EXPECT_FALSE(wall->enabled());
        EXPECT_TRUE(barrier->gameObject().activeSelf()) << "a broken barrier stays where it was";
        for (size_t i = 0; i < fragments.size(); ++i) {
            EXPECT_FALSE(fragments[i]->isKinematic) << "fragment " << i;
            EXPECT_TRUE(ColliderOf(static_cast<int>(i))->enabled()) << "fragment " << i;
        }
    }
};

}  // namespace

TEST(SafeBarrier, OnlyTheFlyingMaceBreaksIt) {
    for (bool isDecor : {false, true}) {
        SCOPED_TRACE(isDecor ? "decorative" : "quest barrier");
        BarrierWorld b(isDecor);
        b.ExpectIntact();
        // Each contact fails at least one condition: redHand has the right tag but no mace in
        // flight, blueMace has the flag but the wrong tag, and the other three are the player's
        // body, a plain blue hand and an untagged collider.
        for (eng::Collider* other : {b.redHand, b.blueMace, b.world.body, b.world.blueHand, b.world.untagged})
            b.barrier->OnTriggerEnter(*other);
        b.ExpectIntact();
        EXPECT_TRUE(b.world.Sounding().empty());
        b.barrier->OnTriggerEnter(*b.mace);
        b.ExpectCollapsed();
        EXPECT_TRUE(b.smoke->activeSelf());
        // The barrier is the first entry in its quest's objects, so it reports step 0, and once
        // only.
        EXPECT_EQ(b.quest->steps, isDecor ? std::vector<int>{} : std::vector<int>{0});
    }
}

// Each fragment gets a kick of three whole numbers 0..9, drawn x, y, z, fragment after fragment.
TEST(SafeBarrier, FragmentsFlyApartWithTheKicksDrawnInOrder) {
    BarrierWorld b(false);
    eng::Random::Seed(42);
    std::vector<eng::Vec3> kicks;
    // Predicts the nine draws with the same ranges the barrier should use. The upper bound 10 is
    // exclusive for whole numbers, which gives 0 to 9.
    for (int i = 0; i < 3; ++i) {
        const float x = static_cast<float>(eng::Random::Range(0, 10));
        const float y = static_cast<float>(eng::Random::Range(0, 10));
        const float z = static_cast<float>(eng::Random::Range(0, 10));
        kicks.push_back({x, y, z});
    }
    // Seeding again rewinds the generator, so the barrier draws the same nine numbers. One extra
    // draw before the kicks, or another axis order, would shift the values and fail the
    // comparison.
    eng::Random::Seed(42);
    b.barrier->OnTriggerEnter(*b.mace);
    // Read before any step, while the velocity is still the bare kick and no movement or collision
    // has changed it.
    for (size_t i = 0; i < kicks.size(); ++i) ExpectNear(b.fragments[i]->velocity(), kicks[i], "fragment kick");
    const eng::Vec3 before = b.fragments[0]->transform().position();
    b.world.w.Step(10);
    EXPECT_GT(glm::length(b.fragments[0]->transform().position() - before), 0.f) << "the loose fragment moves";
}

TEST(SafeBarrier, CrumblesWithAMaceHitAndThreeRollingBricks) {
    BarrierWorld b(true);
    b.barrier->OnTriggerEnter(*b.mace);
    // One brick roll starts together with the hit and the other two follow within 0.2 and 0.4
    // seconds. The lists grow because the earlier clips are still playing.
    EXPECT_EQ(b.world.Sounding(), (std::vector<std::string>{"Mace_Hit", "Brick_Rolling"}));
    b.world.w.Step(10);  // 0.2 s
    EXPECT_EQ(b.world.Sounding(), (std::vector<std::string>{"Mace_Hit", "Brick_Rolling", "Brick_Rolling"}));
    b.world.w.Step(10);
    EXPECT_EQ(b.world.Sounding(),
              (std::vector<std::string>{"Mace_Hit", "Brick_Rolling", "Brick_Rolling", "Brick_Rolling"}));
}

// A broken barrier stays broken: a second mace hit neither crumbles it again nor kicks its
// fragments, decorative or not.
TEST(SafeBarrier, ASecondHitDoesNothing) {
    for (bool isDecor : {false, true}) {
        SCOPED_TRACE(isDecor ? "decorative" : "quest barrier");
        BarrierWorld b(isDecor);
        b.barrier->OnTriggerEnter(*b.mace);
        // 30 steps are 0.6 seconds at this world's step length, enough for the delayed brick rolls
        // of the first hit to have started before the sounds are cut.
        b.world.w.Step(30);
        b.world.Silence();
        // Switched off by hand, so that a second crumble would show itself by turning the smoke on
        // again.
        b.smoke->SetActive(false);
        std::vector<eng::Vec3> velocities;
        // Taken after the fragments have been moving for a while, and compared with no step in
        // between, so any difference must come from the second hit.
        for (eng::Rigidbody* f : b.fragments) velocities.push_back(f->velocity());
        b.barrier->OnTriggerEnter(*b.mace);
        EXPECT_TRUE(b.world.Sounding().empty());
        EXPECT_FALSE(b.smoke->activeSelf());
        for (size_t i = 0; i < velocities.size(); ++i)
            ExpectNear(b.fragments[i]->velocity(), velocities[i], "no new kick");
        // Waits again, because a wrongly repeated crumble could also show up as a delayed brick
        // roll.
        b.world.w.Step(30);
        EXPECT_TRUE(b.world.Sounding().empty());
        EXPECT_EQ(b.quest->steps, isDecor ? std::vector<int>{} : std::vector<int>{0});
    }
}

TEST(SafeBarrier, ADecorativeBarrierBreaksBeforeItsQuestButAQuestBarrierWaits) {
    for (bool isDecor : {false, true}) {
        SCOPED_TRACE(isDecor ? "decorative" : "quest barrier");
        // The barrier's quest has index 1 while the chapter is still on quest 0. The hit itself is
        // a valid one, so the quest order alone decides the outcome.
        BarrierWorld b(isDecor, 1);
        b.barrier->OnTriggerEnter(*b.mace);
        EXPECT_EQ(b.barrier->IsBroken(), isDecor);
        EXPECT_TRUE(b.quest->steps.empty());
    }
}

TEST(SafeBarrier, RestoredBrokenItCollapsesSilently) {
    BarrierWorld b(false, 0, 1);  // its quest was cleared in an earlier run
    // The collapse comes from the saved progress alone, since no collider has touched the barrier
    // yet.
    b.ExpectCollapsed();
    EXPECT_FALSE(b.smoke->activeSelf());
    EXPECT_TRUE(b.world.Sounding().empty());
    EXPECT_TRUE(b.quest->steps.empty());
    // A hit on the restored barrier must stay silent too: being restored counts as being broken.
    b.barrier->OnTriggerEnter(*b.mace);
    EXPECT_TRUE(b.world.Sounding().empty());
}

// ---------------------------------------------------------------- the closing plate

namespace {

struct PlatformWorld {
    ChapterWorld world;
    Door* door = nullptr;
    eng::BoxCollider* doorway = nullptr;
    DecorPlatform* plate = nullptr;

    PlatformWorld() {
        eng::GameObject* doorGo = eng::SceneFile::InstantiatePrefab("Props/Door");
        door = doorGo->GetComponent<Door>();
        // The door's collider blocks the doorway, so its enabled flag tells the tests whether the
        // door is shut, whatever the angle of the leaf.
        doorway = door->doorCollider.Get();
        eng::GameObject* plateGo = eng::SceneFile::InstantiatePrefab("Props/DecorPlatform");
        plateGo->transform().SetPosition({0, 0, 3});
        plate = plateGo->GetComponent<DecorPlatform>();
        // Door and plate are separate prefabs, so the link between them is made here.
        plate->door = door;
        door->OpenDoor();  // the player came through it
        // Gives the leaf time to finish swinging, then cuts the opening sound, so a test hears
        // just what it sets off.
        world.w.Step(60);
        world.Silence();
    }

    bool DoorClosed() const { return doorway->enabled(); }
};

}  // namespace

TEST(DecorPlatform, ThePlayerSteppingOnItShutsTheDoorOnce) {
    PlatformWorld p;
    ASSERT_FALSE(p.DoorClosed());
    for (eng::Collider* other : {p.world.blueHand, p.world.redHand, p.world.untagged}) p.plate->OnTriggerEnter(*other);
    EXPECT_FALSE(p.DoorClosed()) << "only the player's body closes it";
    p.plate->OnTriggerEnter(*p.world.body);
    // Checked without a step in between: the doorway is blocked as soon as the plate is touched,
    // not when the leaf has finished turning.
    EXPECT_TRUE(p.DoorClosed());
    EXPECT_TRUE(p.plate->IsClosed());
    EXPECT_EQ(p.world.Sounding(), std::vector<std::string>{"Door_Close"});
    p.world.w.Step(60);
    // Clears the first closing sound, so a repeat would be heard after the second step on the
    // plate.
    p.world.Silence();
    p.plate->OnTriggerEnter(*p.world.body);
    EXPECT_TRUE(p.world.Sounding().empty()) << "a second step closes nothing";
}

// A revive sends the player back to the quest's start, which may be behind the shut door: the
// door opens again and the plate waits to shut it once more.
TEST(DecorPlatform, AReviveReopensTheDoorAndReArmsThePlate) {
    PlatformWorld p;
    // The constructor has already let the door open fully, so this is the rotation the leaf must
    // come back to.
    const eng::Quat open = p.door->leaf->localRotation();
    p.plate->OnTriggerEnter(*p.world.body);
    p.world.w.Step(60);
    ASSERT_TRUE(p.DoorClosed());
    // Raises the shared revive event directly; no panel has to be built or shown for it.
    RevivePanel::OnRevive.Invoke();
    p.world.w.Step(60);
    EXPECT_FALSE(p.DoorClosed());
    EXPECT_LT(proptest::AngleBetween(p.door->leaf->localRotation(), open), 0.5f);
    EXPECT_FALSE(p.plate->IsClosed());
    // The second closing shows that the plate is armed again and not merely reporting itself as
    // open.
    p.plate->OnTriggerEnter(*p.world.body);
    EXPECT_TRUE(p.DoorClosed());
}

TEST(DecorPlatform, AReviveBeforeThePlateClosedLeavesTheDoorAlone) {
    PlatformWorld p;
    // Closed through the door and not the plate, so the plate has nothing to undo. A revive
    // reopens the door only if this plate shut it.
    p.door->CloseDoor();  // shut by something else
    p.world.w.Step(60);
    RevivePanel::OnRevive.Invoke();
    p.world.w.Step(60);
    EXPECT_TRUE(p.DoorClosed());
}

// ---------------------------------------------------------------- the finish and the cube

TEST(FinishObject, OnlyTheChasingMonsterReachesIt) {
    ChapterWorld world;
    auto* quest = world.AddQuest<StepQuest>();
    world.AddPlainQuests(1);
    auto* finish = proptest::MakeProp<FinishObject>(world, "Finish", {0, 0, 20});
    quest->objects.emplace_back(finish);
    eng::GameObject* monster = world.w.Create("Monster");
    monster->SetTag(Tags::Fuzzle);
    // Kept far away from the finish, so the only contact is the one the test makes by hand below.
    monster->transform().SetPosition({0, -100, 0});
    auto* monsterBody = monster->AddComponent<eng::CapsuleCollider>();
    world.StartChapter(0);
    world.w.Step();
    for (eng::Collider* other : {world.body, world.blueHand, world.redHand, world.untagged})
        finish->OnTriggerEnter(*other);
    EXPECT_TRUE(quest->steps.empty());
    EXPECT_TRUE(finish->gameObject().activeSelf());
    finish->OnTriggerEnter(*monsterBody);
    EXPECT_EQ(quest->steps, std::vector<int>{0});
    // The finish switches its own object off once it has been reached, after reporting step 0.
    EXPECT_FALSE(finish->gameObject().activeSelf());
}

TEST(Cube, AddForcePushesAHundredTimesTheDirection) {
    test::TestWorld w;
    w.engine.BeginBatch();
    eng::GameObject* go = w.Create("Cube");
    go->AddComponent<eng::BoxCollider>();
    auto* body = go->AddComponent<eng::Rigidbody>();
    body->mass = 4;
    // Without gravity the push is the only thing that changes the velocity.
    body->useGravity = false;
    auto* cube = go->AddComponent<Cube>();
    w.engine.EndBatch();
    w.Step();
    const eng::Vec3 before = body->velocity();
    cube->AddForce({0, 0, 1});
    w.Step(3);  // the force acts over the next fixed step only
    // a = F / m over one fixed step
    ExpectNear(body->velocity() - before, {0, 0, 100.f / 4.f * eng::Time::fixedDeltaTime()}, "push", 1e-2f);

    eng::LogCapture log;
    // A cube without a Rigidbody must log exactly one error and carry on, not crash.
    auto* loose = w.Create("NoBody")->AddComponent<Cube>();
    loose->AddForce({1, 0, 0});
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, eng::LogLevel::Error);
}

// ---------------------------------------------------------------- prefabs

TEST(HazardPrefabs, BuildCleanlyAndComeWiredUp) {
    test::TestWorld w;
    // Capturing starts before the prefabs are built, so errors from loading are caught as well as
    // those from the first steps.
    eng::LogCapture log;
    eng::GameObject* barrierGo = eng::SceneFile::InstantiatePrefab("Props/SafeBarrier");
    eng::GameObject* plateGo = eng::SceneFile::InstantiatePrefab("Props/DecorPlatform");
    eng::GameObject* finishGo = eng::SceneFile::InstantiatePrefab("Props/FinishObject");
    eng::GameObject* cubeGo = eng::SceneFile::InstantiatePrefab("Props/Cube");
    eng::GameObject* ballGo = eng::SceneFile::InstantiatePrefab("Props/ColorBall");
    ASSERT_TRUE(barrierGo && plateGo && finishGo && cubeGo && ballGo);
    w.Step(3);
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, eng::LogLevel::Error) << line.text;

    auto* barrier = barrierGo->GetComponent<SafeBarrier>();
    ASSERT_NE(barrier, nullptr);
    ASSERT_TRUE(barrier->wallCollider && barrier->particleSmoke);
    EXPECT_EQ(barrier->wallCollider->gameObject().layer(), 3) << "the aim must land on the wall";
    EXPECT_FALSE(barrier->wallCollider->isTrigger);
    EXPECT_FALSE(barrier->particleSmoke->activeSelf());
    // An empty list would let the loop below pass without checking a single fragment.
    EXPECT_FALSE(barrier->componentBodies.empty());
    for (const auto& f : barrier->componentBodies) {
        ASSERT_TRUE(f);
        EXPECT_TRUE(f->isKinematic);
        auto* c = f->GetComponent<eng::MeshCollider>();
        ASSERT_NE(c, nullptr);
        EXPECT_FALSE(c->enabled()) << "a fragment's collider waits for the break";
    }
    for (eng::GameObject* root : {barrierGo, plateGo, finishGo}) {
        bool trigger = false;
        // One trigger among the root's colliders is enough; the root may carry solid ones besides.
        for (eng::Collider* c : root->GetComponents<eng::Collider>()) trigger = trigger || c->isTrigger;
        EXPECT_TRUE(trigger) << root->name() << " needs a trigger volume on its root";
    }
    EXPECT_NE(plateGo->GetComponent<DecorPlatform>(), nullptr);
    EXPECT_NE(finishGo->GetComponent<FinishObject>(), nullptr);
    for (eng::GameObject* toy : {cubeGo, ballGo}) {
        auto* body = toy->GetComponent<eng::Rigidbody>();
        ASSERT_NE(body, nullptr) << toy->name();
        // A kinematic body would not answer to forces, so the toys need a dynamic one.
        EXPECT_FALSE(body->isKinematic);
        EXPECT_EQ(toy->layer(), 3) << "the hands push and pull it";
    }
    EXPECT_NE(cubeGo->GetComponent<Cube>(), nullptr);
    EXPECT_NE(ballGo->GetComponent<ColorBall>(), nullptr);
}

// ---------------------------------------------------------------- the barrier prefab in play

namespace {

// The barrier prefab 6 units in front of the player, bound to the current quest, and a right
// launcher under the camera showing the mace or the plain red hand.
struct MaceWorld {
    ChapterWorld world;
    StepQuest* quest = nullptr;
    SafeBarrier* barrier = nullptr;
    HandShot* right = nullptr;

    explicit MaceWorld(bool mace) {
        quest = world.AddQuest<StepQuest>();
        world.AddPlainQuests(1);
        eng::GameObject* go = eng::SceneFile::InstantiatePrefab("Props/SafeBarrier");
        go->transform().SetPosition({0, 0, 6});
        barrier = go->GetComponent<SafeBarrier>();
        quest->objects.emplace_back(barrier);

        world.w.engine.BeginBatch();
        eng::GameObject* launcher = world.w.Create("RightLauncher", &world.camera->transform());
        launcher->transform().SetLocalPosition({0.3f, -0.2f, 0.3f});
        eng::GameObject* hand = world.w.Create("RightHand", &launcher->transform());
        hand->SetTag(Tags::RedHand);
        auto* handCollider = hand->AddComponent<eng::SphereCollider>();
        handCollider->isTrigger = true;
        handCollider->radius = 0.15f;
        // The hand is moved by its launcher and not by forces, yet it needs a body and a trigger
        // to report touching the barrier.
        hand->AddComponent<eng::Rigidbody>()->isKinematic = true;
        right = launcher->AddComponent<HandShot>();
        right->type = Hand::Red;
        right->hand = &hand->transform();
        right->redHand = world.w.Create("RedModel", &launcher->transform());
        right->maceHand = world.w.Create("MaceModel", &launcher->transform());
        right->fpsCam = world.camera;
        // Called after both models are assigned, since it picks which of them the launcher shows,
        // and before the chapter starts.
        right->ShowSpecialHand(mace ? Hand::Mace : Hand::Red);
        world.w.engine.EndBatch();
        // Height 1 with no rotation looks straight along +Z at the barrier 6 units ahead. The
        // quaternion is written with w first.
        world.camera->transform().SetPositionAndRotation({0, 1, 0}, eng::Quat(1, 0, 0, 0));
        world.StartChapter(0);
        world.w.Step();
    }
};

}  // namespace

TEST(SafeBarrier, TheLaunchedMaceSmashesThePrefabButThePlainHandBouncesOff) {
    for (bool mace : {false, true}) {
        SCOPED_TRACE(mace ? "mace" : "red hand");
        MaceWorld m(mace);
        // Here the contact comes from a real launch through physics, whereas the tests above call
        // OnTriggerEnter themselves.
        m.right->Shoot();
        // Half a second has to be enough for the hand to cross the nearly 6 units to the barrier;
        // a slower launch or a barrier further off would need a longer run.
        m.world.w.Run(0.5);
        EXPECT_EQ(m.barrier->IsBroken(), mace);
        // The wall must stay solid after the plain hand and open up after the mace, so the
        // collider is compared with the opposite of the flag.
        EXPECT_EQ(m.barrier->wallCollider->enabled(), !mace);
        EXPECT_EQ(m.quest->steps, mace ? std::vector<int>{0} : std::vector<int>{});
    }
}
