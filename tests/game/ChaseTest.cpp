// The chasing monster on a floor with the player: it heads for the player while its agent is
// enabled, catches on contact, goes back to its revive point after a revive, and a trap of the
// current quest stops it for good; the long arm's grab runs on its clip's events.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "PropWorld.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/RevivePanel.h"
#include "game/interaction/Fuzzle.h"
#include "game/interaction/LankyHand.h"
#include "game/interaction/ObjectDetectLanky.h"

namespace {

using eng::Vec3;
using proptest::ChapterWorld;
using proptest::ExpectNear;
using proptest::StepQuest;

// Distance on the floor plane: both heights are dropped, so (0, 5, 0) and (3, 0, 4) are 5 apart.
float Flat(const Vec3& a, const Vec3& b) { return glm::distance(Vec3(a.x, 0, a.z), Vec3(b.x, 0, b.z)); }

eng::GameObject* Solid(ChapterWorld& cw, const std::string& name, Vec3 pos, Vec3 size) {
    eng::GameObject* go = cw.w.Create(name);
    go->transform().SetPosition(pos);
    go->AddComponent<eng::BoxCollider>()->size = size;
    return go;
}

// A chaser as a scene builds one: a capsule body on a kinematic rigid body held upright (the
// agent moves it), a nav agent, and the revive point.
struct Chaser {
    // Plain pointers into the world, which owns the objects; they are good only as long as the
    // world lives and the chaser has not been destroyed.
    eng::GameObject* go = nullptr;
    Fuzzle* fuzzle = nullptr;
    eng::NavMeshAgent* agent = nullptr;
    eng::CapsuleCollider* body = nullptr;
    eng::Rigidbody* rigidbody = nullptr;
    eng::Transform* revivePoint = nullptr;

    Chaser(ChapterWorld& cw, Vec3 at, float speed) {
        eng::GameObject* point = cw.w.Create("LastQuestPos");
        // Off the straight line between chaser and player and turned by 90 degrees, so a revive
        // shows in both position and rotation.
        point->transform().SetPosition({6, 0, -6});
        point->transform().SetEulerAngles({0, 90, 0});
        revivePoint = &point->transform();
        go = cw.w.Create("Fuzzle");
        go->SetTag(Tags::Fuzzle);
        go->transform().SetPosition(at);
        body = go->AddComponent<eng::CapsuleCollider>();
        // Lifts the capsule so that the object's origin can rest on the floor at y = 0.
        body->center = {0, 1, 0};
        body->radius = 0.4f;
        rigidbody = go->AddComponent<eng::Rigidbody>();
        rigidbody->isKinematic = true;
        rigidbody->useGravity = false;
        rigidbody->constraints = eng::kFreezeRotation;
        agent = go->AddComponent<eng::NavMeshAgent>();
        agent->speed = speed;
        // At 20 m/s² a chaser of 3 m/s is at full speed after 0.15 s, so distance over speed is a
        // fair estimate of its travel time.
        agent->acceleration = 20;
        agent->radius = 0.4f;
        fuzzle = go->AddComponent<Fuzzle>();
        // The target is the motor's own transform, so a test that moves the motor also moves what
        // the chaser heads for.
        fuzzle->player = &cw.motor->transform();
        fuzzle->agent = agent;
        fuzzle->collider = body;
        fuzzle->lastQuestPos = revivePoint;
    }
    Vec3 position() const { return go->transform().position(); }
};

// A 30 x 30 m floor, the player standing at (0, 0, 8), the revive panel closed and a chaser at
// (0, 0, -8) in the first of `quests` quests.
struct ChaseWorld {
    ChapterWorld cw;
    eng::GameObject* revive = nullptr;
    // Held by pointer because a Chaser needs the world and has to be built inside the batch, in
    // the constructor body. Declared after the world, it also goes before it.
    std::unique_ptr<Chaser> chaser;

    explicit ChaseWorld(float speed = 3.f) {
        cw.w.engine.BeginBatch();
        revive = cw.w.Create("RevivePanel", &cw.panels->transform());
        // Caught() reads this panel's active flag, so it has to start hidden or each test would
        // begin with a catch.
        revive->SetActive(false);
        cw.panels->revivePanel = revive;
        // One metre thick and centred at y = -0.5, which puts the walking surface at y = 0.
        Solid(cw, "Floor", {0, -0.5f, 0}, {30, 1, 30});
        chaser = std::make_unique<Chaser>(cw, Vec3{0, 0, -8}, speed);
        cw.w.engine.EndBatch();
        // Puts the player 16 m from the chaser, in a straight line along z.
        cw.motor->SetPosition({0, 0, 8});
    }
    // A catch is seen from outside, by the revive panel having been opened.
    bool Caught() const { return revive->activeSelf(); }
    // Steps until caught or `seconds` have passed; the time taken.
    double RunUntilCaught(double seconds) {
        double t = 0;
        // The flag is read before each step, so a player already caught gives 0 and a run without
        // a catch gives at least `seconds`.
        for (; t < seconds && !Caught(); t += cw.w.dt) cw.w.Step();
        return t;
    }
};

TEST(Fuzzle, CatchesAPlayerStandingStillOnceItHasCoveredTheDistance) {
    ChaseWorld c;
    const double took = c.RunUntilCaught(12);
    EXPECT_TRUE(c.Caught());
    // 16 m at 3 m/s, less the two bodies' radii, plus the time to get going.
    EXPECT_GT(took, 4.0);
    // The full 16 m would take 16 / 3 = 5.3 s, so the two bounds leave about a second on either
    // side.
    EXPECT_LT(took, 6.5);
    EXPECT_LT(Flat(c.chaser->position(), c.cw.PlayerPosition()), 1.5f);
}

TEST(Fuzzle, FootstepsWhileItWalksAndAGrowlAsItCatches) {
    ChaseWorld c;
    c.chaser->fuzzle->footstepInterval = 0.4f;
    int steps = 0;
    bool growled = false;
    for (double t = 0; t < 8 && !c.Caught(); t += c.cw.w.dt) {
        c.cw.w.Step();
        for (const std::string& name : c.cw.Sounding()) {
            // Adds 1 for each footstep clip found sounding after this step.
            steps += name == "Fuzzle_Foostep";
            growled = growled || name == "Fuzzle_Growl";
        }
        // Frees the sources after each step; a clip lasts longer than one step and would otherwise
        // be counted again on the next.
        c.cw.Silence();
    }
    ASSERT_TRUE(c.Caught());
    EXPECT_TRUE(growled);
    // About 4.6 s of walking at one step per 0.4 s.
    EXPECT_GE(steps, 9);
    // 4.6 / 0.4 is 11.5, so 9 to 13 leaves a step or two either way for the start and the catch.
    EXPECT_LE(steps, 13);
}

TEST(Fuzzle, ADisabledAgentNeitherMovesNorRetargets) {
    ChaseWorld c;
    c.cw.w.Run(1.0);
    // Shows that the agent did have the player as its target, without which the checks after the
    // stop would prove little.
    ASSERT_LT(Flat(c.chaser->agent->destination(), c.cw.PlayerPosition()), 0.5f) << "chasing";
    c.chaser->agent->SetEnabled(false);
    const Vec3 stoppedAt = c.chaser->position();
    c.cw.motor->SetPosition({8, 0, 0});
    c.cw.w.Run(2.0);
    ExpectNear(c.chaser->position(), stoppedAt, "stands where it was stopped");
    EXPECT_FALSE(c.chaser->agent->hasPath());
    // The old target near (0, 0, 8) is about 11.3 m from the player's new place at (8, 0, 0), so a
    // distance above 5 means it was kept.
    EXPECT_GT(Flat(c.chaser->agent->destination(), c.cw.PlayerPosition()), 5.f) << "not re-targeted";
    EXPECT_FALSE(c.Caught());
}

TEST(Fuzzle, AReviveSendsItToItsRevivePointStillChasing) {
    ChaseWorld c;
    c.cw.w.Run(1.0);
    RevivePanel::OnRevive.Invoke();
    // No step runs between the event and this check, so the handler itself has to move the chaser,
    // not a later update.
    ExpectNear(c.chaser->position(), c.chaser->revivePoint->position(), "at the revive point");
    EXPECT_LT(proptest::AngleBetween(c.chaser->go->transform().rotation(), c.chaser->revivePoint->rotation()), 0.5f);
    const float before = Flat(c.chaser->position(), c.cw.PlayerPosition());
    c.cw.w.Run(1.0);
    // From (6, 0, -6) the player is about 15.2 m off. A second at 3 m/s closes nearly 3 m, so a
    // gain of 1.5 m leaves room for turning and getting up to speed.
    EXPECT_LT(Flat(c.chaser->position(), c.cw.PlayerPosition()), before - 1.5f) << "chases at once";
}

TEST(Fuzzle, HearsRevivesFromItsFirstEnabledRunUntilDestroyed) {
    ChapterWorld cw;
    // The event is static and shared, so the test compares against the count it finds instead of
    // expecting zero.
    const size_t before = RevivePanel::OnRevive.Count();
    cw.w.engine.BeginBatch();
    Solid(cw, "Floor", {0, -0.5f, 0}, {30, 1, 30});
    Chaser never(cw, {-3, 0, 0}, 3);
    // Switched off before the batch ends, so that no step finds it enabled.
    never.fuzzle->SetEnabled(false);
    Chaser later(cw, {3, 0, 0}, 3);
    later.fuzzle->SetEnabled(false);
    cw.w.engine.EndBatch();
    cw.w.Step(3);
    EXPECT_EQ(RevivePanel::OnRevive.Count(), before);
    RevivePanel::OnRevive.Invoke();
    ExpectNear(never.position(), {-3, 0, 0}, "a chaser never enabled is not reset");

    later.fuzzle->SetEnabled(true);
    cw.w.Step();
    // One more than before: `later` has subscribed on its first enabled step, while `never` still
    // has not.
    EXPECT_EQ(RevivePanel::OnRevive.Count(), before + 1);
    // Disabling does not end the subscription, so the revive below still moves the chaser.
    later.fuzzle->SetEnabled(false);
    RevivePanel::OnRevive.Invoke();
    ExpectNear(later.position(), later.revivePoint->position(), "subscribed since its first enabled run");

    cw.w.engine.Destroy(later.go);
    cw.w.Step();
    // Destroying the object is what takes the handler away; one left behind would be called on a
    // chaser that is gone.
    EXPECT_EQ(RevivePanel::OnRevive.Count(), before);
}

TEST(Fuzzle, TransportToPlacesItAndTheAgentTogether) {
    ChaseWorld c;
    c.cw.w.Step();
    const eng::Quat facing = eng::math::FromEulerDegrees({0, 180, 0});
    c.chaser->fuzzle->TransportTo({-6, 0, 0}, facing);
    ExpectNear(c.chaser->position(), {-6, 0, 0}, "transform");
    // The agent keeps a position of its own. Left at the old place, it would pull the transform
    // back there once it drives it again.
    EXPECT_LT(Flat(c.chaser->agent->nextPosition(), {-6, 0, 0}), 0.05f) << "agent";
    // Were this left off, the agent would walk on alone while the chaser stood still, which the
    // run below would catch.
    EXPECT_TRUE(c.chaser->agent->updatePosition);
    c.cw.w.Run(0.5);
    EXPECT_GT(Flat(c.chaser->position(), {-6, 0, 0}), 0.5f) << "drives the transform again";
}

// An L-shaped corridor 3 m wide, up +z from the chaser's end, then along +x past a door to the
// player standing at its far end. The door is shut as the chase begins and opens after a while.
TEST(Fuzzle, DrivesRoundTheCornerAndThroughTheOpenedDoorWithoutGettingStuck) {
    ChapterWorld cw;
    cw.w.engine.BeginBatch();
    Solid(cw, "Floor", {10, -0.5f, 10}, {30, 1, 30});
    // The inner wall faces lie at x = -1.5 and 1.5 on the first leg and at z = 18.5 and 21.5 on
    // the second, hence 3 m each. For OuterA that is -1.75 + 0.25.
    Solid(cw, "OuterA", {-1.75f, 1, 9.75f}, {0.5f, 2, 24});
    Solid(cw, "InnerA", {1.75f, 1, 8.25f}, {0.5f, 2, 20.5f});
    Solid(cw, "OuterB", {10, 1, 21.75f}, {24, 2, 0.5f});
    Solid(cw, "InnerB", {11.75f, 1, 18.25f}, {20.5f, 2, 0.5f});
    // With both ends closed, the doorway is the one way to the player.
    Solid(cw, "EndA", {0, 1, -2.25f}, {3, 2, 0.5f});
    Solid(cw, "EndB", {22.25f, 1, 20}, {0.5f, 2, 3});
    eng::GameObject* door = Solid(cw, "Door", {12, 1, 20}, {0.2f, 2, 3});
    // The door blocks twice over: its box is solid to bodies, and the obstacle of the same size
    // closes the way for the agent's path.
    auto* obstacle = door->AddComponent<eng::NavMeshObstacle>();
    obstacle->size = {0.2f, 2, 3};
    Chaser chaser(cw, {0, 0, 0}, 3);
    cw.w.engine.EndBatch();
    const Vec3 goal{20, 0, 20};
    cw.motor->SetPosition(goal);

    double stuckFor = 0, longestStuck = 0;
    bool reached = false;
    Vec3 last = chaser.position();
    // Along the middle of both legs it is about 40 m, or 13.3 s at 3 m/s, so 20 s leaves time for
    // the corner and the door.
    for (double t = 0; t < 20 && !reached; t += cw.w.dt) {
        // The enabled flag doubles as the mark of a shut door, so the opening runs once.
        if (t >= 2 && obstacle->enabled()) {
            // Opened: the leaf swings out of the way.
            obstacle->SetEnabled(false);
            // The box has to go too, as it would still fill the doorway with just the obstacle
            // off. At z = 24 it lies beyond the outer wall.
            door->transform().SetPosition({12, 1, 24});
        }
        cw.w.Step();
        const Vec3 now = chaser.position();
        // A shut door is a fair wait; anywhere else, barely moving means caught on something.
        const bool waitingAtDoor = obstacle->enabled();
        // Slow means under a fifth of full speed: with steps of 0.02 s, less than 0.012 m where
        // 0.06 m is normal. One faster step sets the time back to 0, so this measures an unbroken
        // stretch.
        stuckFor =
            Flat(now, last) < 0.2f * 3.f * static_cast<float>(cw.w.dt) && !waitingAtDoor ? stuckFor + cw.w.dt : 0;
        // Kept apart because stuckFor falls back to 0 as soon as the chaser gets free.
        longestStuck = std::max(longestStuck, stuckFor);
        last = now;
        reached = Flat(now, goal) < 1.5f;
    }
    EXPECT_TRUE(reached) << "ended at " << last.x << ", " << last.z;
    EXPECT_LT(longestStuck, 1.0);
}

// ---------------------------------------------------------------- the trap

// A trap in quest `trapQuest` of three, the chapter on quest `current`.
struct TrapWorld : ChaseWorld {
    StepQuest* quest = nullptr;
    ObjectDetectLanky* trap = nullptr;

    TrapWorld(int trapQuest, int current) {
        // A quest's index is its place in the order of adding, so `trapQuest` plain quests go
        // first and the rest follow, three in all. It has to be 0 to 2; for 2 the order is plain,
        // plain, step.
        cw.AddPlainQuests(trapQuest);
        quest = cw.AddQuest<StepQuest>();
        cw.AddPlainQuests(2 - trapQuest);
        // Far off the floor, where the chaser cannot run into it by chance; a test either calls
        // the trigger itself or moves the trap.
        trap = proptest::MakeProp<ObjectDetectLanky>(cw, "Trap", {0, 0, -100});
        quest->objects.emplace_back(trap);
        // The manager takes over the quests present at this call, so the quests and the trap in
        // their list must be there before it.
        cw.StartChapter(0);
        cw.w.Step();
        // The chapter begins at quest 0, and each call moves it on by one.
        for (int i = 0; i < current; ++i) cw.Advance();
        cw.motor->SetPosition({0, 0, 8});  // the quest put the player at its start
    }
    bool Stopped() const { return !chaser->agent->enabled(); }
};

TEST(ObjectDetectLanky, IgnoresThePlayerAndTheHands) {
    // The trap's quest is the current one, so it is the kind of collider that gets these contacts
    // ignored and not the quest check.
    TrapWorld t(0, 0);
    for (eng::Collider* other : {t.cw.body, t.cw.blueHand, t.cw.redHand, t.cw.untagged}) t.trap->OnTriggerEnter(*other);
    EXPECT_TRUE(t.quest->steps.empty());
    EXPECT_TRUE(t.trap->gameObject().activeSelf());
    EXPECT_FALSE(t.Stopped());
}

TEST(ObjectDetectLanky, TheCurrentQuestsTrapStopsTheChaserAndReportsItsStep) {
    TrapWorld t(1, 1);
    eng::LogCapture log;
    t.trap->OnTriggerEnter(*t.chaser->body);
    EXPECT_EQ(proptest::CountOf(log.Texts(), "Fuzzle interact---------------"), 1);
    EXPECT_TRUE(t.Stopped());
    // Trigger body, freed rotation and a rigid body that is no longer kinematic together hand the
    // chaser over to physics; the next test sees it fall.
    EXPECT_TRUE(t.chaser->body->isTrigger);
    EXPECT_EQ(t.chaser->rigidbody->constraints, eng::kConstraintsNone);
    EXPECT_FALSE(t.chaser->rigidbody->isKinematic);
    // Step 0, because the trap is the first object in its quest's list.
    EXPECT_EQ(t.quest->steps, std::vector<int>{0});
    EXPECT_FALSE(t.trap->gameObject().activeSelf());
}

TEST(ObjectDetectLanky, AChaserRunningIntoTheTrapIsStoppedShortOfThePlayer) {
    TrapWorld t(0, 0);
    t.trap->transform().SetPosition({0, 1, 0});
    // Six metres wide across the path, so the chaser cannot pass beside it.
    t.trap->GetComponent<eng::BoxCollider>()->size = {6, 2, 1};
    // The trap is some 7 m away, about 2.4 s at 3 m/s, so running the full 6 s means that it did
    // not fire.
    for (double s = 0; s < 6 && !t.Stopped(); s += t.cw.w.dt) t.cw.w.Step();
    ASSERT_TRUE(t.Stopped());
    EXPECT_NEAR(t.chaser->position().z, 0.f, 1.5f) << "stopped at the trap";
    EXPECT_EQ(t.quest->steps, std::vector<int>{0});
    // A chaser still running would cover the 8 m left in under 3 s, so 4 s without a catch shows
    // that the chase is over.
    t.cw.w.Run(4.0);
    EXPECT_FALSE(t.Caught());
    // A trigger now, the body drops through the floor.
    EXPECT_LT(t.chaser->position().y, -0.5f);
}

// A trap of a quest the chapter is not on lets the chaser run on, so that its own quest still
// has a chaser to stop when it comes.
struct OffQuestCase {
    // Becomes the end of the test's name, so it has to be unique and made of letters and digits.
    const char* name;
    int trapQuest;
    int current;
};

class TrapOffQuest : public ::testing::TestWithParam<OffQuestCase> {};

TEST_P(TrapOffQuest, LetsTheChaserRunOn) {
    TrapWorld t(GetParam().trapQuest, GetParam().current);
    t.trap->OnTriggerEnter(*t.chaser->body);
    EXPECT_FALSE(t.Stopped());
    EXPECT_FALSE(t.chaser->body->isTrigger);
    EXPECT_TRUE(t.quest->steps.empty());
    // A refused contact must not use the trap up, or a later quest would begin without it.
    EXPECT_TRUE(t.trap->gameObject().activeSelf());
}

// Quest 1 is current in both cases, with the trap one quest after or before it. The match has to
// be exact: unlike a collectable, a trap of an earlier quest is refused too.
INSTANTIATE_TEST_SUITE_P(ObjectDetectLanky, TrapOffQuest,
                         ::testing::Values(OffQuestCase{"LaterQuest", 2, 1}, OffQuestCase{"EarlierQuest", 0, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(ObjectDetectLanky, ATrappedChaserNoLongerCatches) {
    // The free run proves that this contact does lead to a catch, so the trapped run cannot pass
    // merely because the two never touched.
    for (const bool trapped : {false, true}) {
        SCOPED_TRACE(trapped ? "trapped" : "free");
        TrapWorld t(0, 0);
        t.cw.w.Run(0.5);
        if (trapped) t.trap->OnTriggerEnter(*t.chaser->body);
        // The player walks into the chaser.
        t.cw.motor->SetPosition(t.chaser->position() + Vec3(0, 0, 0.3f));
        t.cw.w.Run(1.0);
        EXPECT_EQ(t.Caught(), !trapped);
    }
}

// ---------------------------------------------------------------- the long arm

struct GrabWorld {
    ChapterWorld cw;
    LankyHand* arm = nullptr;
    eng::Animator* animator = nullptr;
    eng::Transform* hand = nullptr;
    eng::Transform* tansy = nullptr;
    eng::Transform* tansyHome = nullptr;

    GrabWorld() {
        cw.w.engine.BeginBatch();
        eng::GameObject* armGo = cw.w.Create("LongArm");
        armGo->transform().SetPosition({0, 4, 10});
        hand = &cw.w.Create("Hand", &armGo->transform())->transform();
        hand->SetPosition({1, 2, 8});
        eng::GameObject* home = cw.w.Create("Room");
        home->transform().SetPosition({-2, 0, 3});
        tansyHome = &home->transform();
        tansy = &cw.w.Create("Tansy", tansyHome)->transform();
        // A world position under a parent that is not at the origin: with Room at (-2, 0, 3) her
        // local offset is (3, 0, 4). Keeping that offset under the hand would put her at (4, 2,
        // 12), so a wrong reparenting shows.
        tansy->SetPosition({1, 0, 7});
        animator = armGo->AddComponent<eng::Animator>();
        animator->states = {{"Idle", "", 1}, {"Grab", "", 1}};
        animator->transitions = {{"Idle", "Grab", "Play", "", true, false}};
        animator->SetClip("Idle", Clip("Idle", 1, true, {}));
        // The clip does not loop, so each event time is passed once per grab.
        animator->SetClip("Grab", Clip("Grab", 2, false, {{1.2f, "OnCatchingTansy", {}}, {1.9f, "HideHand", {}}}));
        arm = armGo->AddComponent<LankyHand>();
        arm->Animator = animator;
        arm->hand = hand;
        arm->tansy = tansy;
        cw.w.engine.EndBatch();
        cw.w.Step();
    }
    static eng::AnimationClipPtr Clip(const std::string& name, float length, bool loop,
                                      std::vector<eng::AnimEvent> events) {
        auto clip = std::make_shared<eng::AnimationClip>();
        clip->name = name;
        clip->length = length;
        clip->loop = loop;
        clip->events = std::move(events);
        return clip;
    }
};

TEST(LankyHand, TheGrabsEventsFireAtTheirClipTimes) {
    GrabWorld g;
    // Three rounds of the looping 1 s Idle clip, to show that time alone does not start the grab.
    g.cw.w.Run(3.0);
    EXPECT_TRUE(g.animator->IsInState("Idle")) << "waits for the script";
    g.arm->PlayAnim();
    g.cw.w.Step();
    ASSERT_TRUE(g.animator->IsInState("Grab"));
    // With steps of 0.02 s and the one above, Grab has now played for at most 1.12 s; the later
    // runs bring it to 1.32, 1.82 and 2.02 s. Each event thus falls between two checks.
    g.cw.w.Run(1.1);
    EXPECT_EQ(g.tansy->parent(), g.tansyHome) << "not yet grabbed at 1.1 s";
    EXPECT_TRUE(g.cw.Sounding().empty());

    g.cw.w.Run(0.2);
    EXPECT_EQ(g.tansy->parent(), g.hand) << "grabbed at 1.2 s";
    ExpectNear(g.tansy->position(), {1, 0, 7}, "kept her place in the world");
    EXPECT_EQ(g.cw.Sounding(), std::vector<std::string>{"GirlScream"});
    // Stops the test here if there is no clip, since the next line reads through the pointer.
    ASSERT_TRUE(g.cw.bg->clip);
    EXPECT_EQ(g.cw.bg->clip->name(), "Bg_endgame");
    EXPECT_TRUE(g.arm->gameObject().activeSelf());

    g.cw.w.Run(0.5);
    EXPECT_TRUE(g.arm->gameObject().activeSelf()) << "still there at 1.8 s";
    g.cw.w.Run(0.2);
    EXPECT_FALSE(g.arm->gameObject().activeSelf()) << "hidden at 1.9 s";
}

}  // namespace
