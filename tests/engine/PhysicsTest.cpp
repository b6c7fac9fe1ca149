/*
 * Drives the physics world through small scenes and checks what its queries report, which trigger
 * and collision messages arrive and in what order, and how bodies fall, sleep, wake and react to
 * pushes. A scene is built from the fixture's helpers and stepped, so that its colliders and
 * bodies are in the world, and then queried or changed and stepped again. EventLog behaviours
 * append the messages they receive to a single list in the fixture, which tests drain between
 * phases to compare only what is new. Parameterised suites run one such scene over a table of
 * cases, each a small change or setting with the outcome it must give.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/DebugDraw.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

using eng::Vec3;

namespace {

// Writes "<object> <event> <other>" for every physics message its object receives.
class EventLog : public eng::Behaviour {
public:
    // Not owned, and null until Log points it at the fixture's list; Note drops its line while it
    // is null.
    std::vector<std::string>* out = nullptr;
    // Copies, so that a test can still look at contacts and velocities once the step that
    // delivered them is over.
    std::vector<eng::Collision> collisions;
    void OnTriggerEnter(eng::Collider& c) override { Note("enter", c); }
    void OnTriggerExit(eng::Collider& c) override { Note("exit", c); }
    // The collision names the other side, so on a crate landing on a floor this logs "crate hit
    // floor".
    void OnCollisionEnter(eng::Collision& c) override {
        collisions.push_back(c);
        Note("hit", *c.collider);
    }
    // The receiver's name comes first: a log on the zone told of the hand gives "zone enter hand",
    // while the hand's own log gives "hand enter zone".
    void Note(const char* what, eng::Collider& c) {
        if (out) out->push_back(name() + " " + what + " " + c.name());
    }
};

// Shared scene helpers. They set position and shape before the caller's first step, so an object
// is first seen by the physics world in its intended place.
class PhysicsFixture : public ::testing::Test {
protected:
    // The size is the full edge length, centred on pos: a box at z 4.5 with depth 1 has its near
    // face at z 4. Without a Rigidbody added by the caller it is a static collider.
    eng::GameObject* Box(const std::string& name, Vec3 pos, Vec3 size, bool trigger = false) {
        auto* go = w.Create(name);
        go->transform().SetPosition(pos);
        auto* c = go->AddComponent<eng::BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return go;
    }
    // As Box, but with a radius: a ball of radius 0.25 at x -3 reaches from -3.25 to -2.75.
    eng::GameObject* Ball(const std::string& name, Vec3 pos, float radius, bool trigger = false) {
        auto* go = w.Create(name);
        go->transform().SetPosition(pos);
        auto* c = go->AddComponent<eng::SphereCollider>();
        c->radius = radius;
        c->isTrigger = trigger;
        return go;
    }
    // Every logger writes into the same list, so the order of messages between objects can be
    // checked as well as their number.
    EventLog* Log(eng::GameObject* go) {
        auto* l = go->AddComponent<EventLog>();
        l->out = &events;
        return l;
    }
    // Hands over the messages since the last call and leaves the list empty. The list object
    // itself stays where it is, so the loggers' pointers to it remain good.
    std::vector<std::string> Take() { return std::exchange(events, {}); }

    // Declared first so it outlives the world: tearing the world down still tells exits.
    std::vector<std::string> events;
    test::TestWorld w;
};

using Events = std::vector<std::string>;

// ---------------------------------------------------------------- ray casts

struct RayCase {
    // Also becomes the suffix of the test's name, so it must be unique in its table and hold only
    // letters, digits and underscores.
    const char* name;
    // Bit n lets layer n through: 1 << 5 accepts layer 5 alone, ~(1 << 5) everything but layer 5.
    int layerMask;
    eng::QueryTriggers triggers;
    const char* expected;  // "" for no hit
    // Measured from the ray's origin to the near face; not read when no hit is expected.
    float distance;
};

// The fixture is already a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class PhysicsRaycast : public PhysicsFixture, public ::testing::WithParamInterface<RayCase> {};

// Each near face is the centre minus half the depth: 2.5 - 0.5 = 2 for the zone, 4 for the glass,
// 8 for the wall. The parameters decide which of the three the ray is allowed to see.
TEST_P(PhysicsRaycast, NearestAcceptedHit) {
    // Along +Z from the origin: a trigger at 2, a wall on layer 5 at 4, a wall on layer 0 at 8.
    Box("zone", {0, 0, 2.5f}, {2, 2, 1}, true);
    Box("glass", {0, 0, 4.5f}, {2, 2, 1})->SetLayer(5);
    Box("wall", {0, 0, 8.5f}, {2, 2, 1});
    w.Step();
    const RayCase& c = GetParam();
    eng::RaycastHit hit;
    const bool got = eng::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.f, c.layerMask, c.triggers);
    // An empty name stands for a miss; the hit is then not looked at.
    if (std::string(c.expected).empty()) {
        EXPECT_FALSE(got);
        return;
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(hit.collider->name(), c.expected);
    // Shifting the mask right by the layer brings that layer's bit to the bottom: for the glass,
    // (1 << 5) >> 5 is 1.
    EXPECT_EQ((c.layerMask >> hit.collider->layer()) & 1, 1);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3);
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3);
    // The normal faces back against the ray, which travels towards +z.
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-3);
    EXPECT_EQ(hit.transform, &hit.collider->transform());
    // None of the three objects has a Rigidbody, so the hit has no body to name.
    EXPECT_EQ(hit.rigidbody, nullptr);
}

// Each case takes away the nearest candidate in a different way. The empty mask is paired with
// Collide, so that only the mask can be the reason for the miss.
INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsRaycast,
    ::testing::Values(RayCase{"AllLayersSkipsTriggers", ~0, eng::QueryTriggers::Ignore, "glass", 4.f},
                      RayCase{"TriggersWhenAsked", ~0, eng::QueryTriggers::Collide, "zone", 2.f},
                      RayCase{"MaskSkipsLayerFive", ~(1 << 5), eng::QueryTriggers::Ignore, "wall", 8.f},
                      RayCase{"OnlyLayerFive", 1 << 5, eng::QueryTriggers::Ignore, "glass", 4.f},
                      RayCase{"EmptyMask", 0, eng::QueryTriggers::Collide, "", 0.f}),
    [](const auto& p) { return std::string(p.param.name); });

// The near box starts at 3.5 - 0.5 = 3: a reach of 2.5 falls short and one of 3.5 gets there.
// RaycastAll goes on through it to the far box and must return the nearer one first.
TEST_F(PhysicsFixture, RaycastStopsAtMaxDistanceAndAllIsSorted) {
    Box("near", {0, 0, 3.5f}, {1, 1, 1});
    Box("far", {0, 0, 6.5f}, {1, 1, 1});
    w.Step();
    EXPECT_FALSE(eng::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 2.5f));
    EXPECT_TRUE(eng::Physics::Raycast({0, 0, 0}, {0, 0, 5}, 3.5f));  // direction need not be unit
    // No step is needed between these queries, since nothing in the scene changes.
    auto all = eng::Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.f);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->name(), "near");
    EXPECT_EQ(all[1].collider->name(), "far");
    EXPECT_NEAR(all[1].distance, 6.f, 1e-3);
}

// A collider without a body is still expected to follow its transform, whether the change is to
// its position, its scale or a parent above it. Each change is followed by a step before the next
// ray.
TEST_F(PhysicsFixture, StaticColliderMovedByCodeMovesInTheWorld) {
    auto* crate = Box("crate", {0, 0, 5}, {1, 1, 1});
    w.Step();
    ASSERT_TRUE(eng::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.f));
    crate->transform().SetPosition({3, 0, 5});
    w.Step();
    // The crate now covers x 2.5 to 3.5, so a ray at x 0 would only hit a shape left behind at the
    // old place.
    EXPECT_FALSE(eng::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.f));
    eng::RaycastHit hit;
    ASSERT_TRUE(eng::Physics::Raycast({3, 0, 0}, {0, 0, 1}, hit, 100.f));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3);
    // Scale counts too, and so does a parent moved by a tween.
    crate->transform().SetLocalScale({1, 1, 4});
    // Scaled by 4 in z, the crate is 4 deep and its near face moves from 4.5 to 5 - 2 = 3.
    w.Step();
    ASSERT_TRUE(eng::Physics::Raycast({3, 0, 0}, {0, 0, 1}, hit, 100.f));
    EXPECT_NEAR(hit.distance, 3.f, 1e-3);
    auto* rig = w.Create("rig");
    // The rig is still at the origin, so becoming its child leaves the crate where it was; only
    // the rig's move below shifts it, to (3, 10, 5).
    crate->transform().SetParent(&rig->transform());
    rig->transform().SetPosition({0, 10, 0});
    w.Step();
    EXPECT_TRUE(eng::Physics::Raycast({3, 10, 0}, {0, 0, 1}, hit, 100.f));
    // The second half of the check: the shape has left y 0 as well as arrived at y 10.
    EXPECT_FALSE(eng::Physics::Raycast({3, 0, 0}, {0, 0, 1}, 100.f));
}

// The size is written straight to the field with no call to announce it, and the transform stays
// put. One step must be enough: the near face moves from 4.5 to 5 - 3 = 2.
TEST_F(PhysicsFixture, ShapeFieldsChangedAtRunTimeRebuildTheShape) {
    auto* go = Box("crate", {0, 0, 5}, {1, 1, 1});
    w.Step();
    go->GetComponent<eng::BoxCollider>()->size = {1, 1, 6};
    w.Step();
    eng::RaycastHit hit;
    ASSERT_TRUE(eng::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.f));
    EXPECT_NEAR(hit.distance, 2.f, 1e-3);
}

// Each kind's numbers, the last of them included, changed on a static shape at rest: the ray
// along +z from the origin meets the new shape at the next step.
TEST_F(PhysicsFixture, EachShapeNumberChangedAtRunTimeIsSeen) {
    // The lambdas capture nothing, so they fit in plain function pointers. make adds the collider
    // in its first form, change rewrites one number of it.
    struct Case {
        const char* name;
        void (*make)(eng::GameObject& go);
        void (*change)(eng::GameObject& go);
        float before, after;  // distances to the hit
    };
    // The centre is at z 5, so a distance is 5 minus the shape's reach along z. The sphere goes
    // from 5 - 0.5 to 5 - 2. The capsule's reach along z is half its height when it lies along the
    // ray and its radius when it stands across it.
    const Case cases[] = {
        {"sphere radius", [](eng::GameObject& go) { go.AddComponent<eng::SphereCollider>()->radius = 0.5f; },
         [](eng::GameObject& go) { go.GetComponent<eng::SphereCollider>()->radius = 2.f; }, 4.5f, 3.f},
        {"capsule height",
         [](eng::GameObject& go) {
             auto* c = go.AddComponent<eng::CapsuleCollider>();
             // Lays the capsule along z, so that the ray meets its end and a change of height
             // shows in the distance.
             c->direction = 2;
         },
         [](eng::GameObject& go) { go.GetComponent<eng::CapsuleCollider>()->height = 6.f; }, 4.f, 2.f},
        {"capsule direction",
         [](eng::GameObject& go) {
             auto* c = go.AddComponent<eng::CapsuleCollider>();
             // Left standing across the ray at first, so the hit is on the side at 4.5; turned to
             // z, half of the height 4 points at the ray and the hit is at 3.
             c->height = 4.f;
         },
         [](eng::GameObject& go) { go.GetComponent<eng::CapsuleCollider>()->direction = 2; }, 4.5f, 3.f},
    };
    // All cases run in one world at the same spot, so each must leave it empty for the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* go = w.Create(c.name);
        go->transform().SetPosition({0, 0, 5});
        c.make(*go);
        // Half a second without changes, so that the new number is seen on a shape long since
        // placed and not on one just added.
        w.Run(0.5);
        eng::RaycastHit hit;
        ASSERT_TRUE(eng::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.f));
        EXPECT_NEAR(hit.distance, c.before, 1e-2);
        c.change(*go);
        w.Step();
        ASSERT_TRUE(eng::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.f));
        EXPECT_NEAR(hit.distance, c.after, 1e-2);
        // Removed at once and not at the end of a frame, or the next case's first ray could still
        // meet this shape.
        eng::Engine::Get().DestroyImmediate(go);
    }
}

// The wall's near face is at z 5 and a sphere of radius 0.5 touches it when its centre is at 4.5.
// The distance is therefore the centre's travel, while the hit point lies on the wall.
TEST_F(PhysicsFixture, SphereCastAndOverlapSphere) {
    Box("wall", {0, 0, 5.5f}, {4, 4, 1});
    Box("zone", {0, 3, 0}, {1, 1, 1}, true);
    w.Step();
    eng::RaycastHit hit;
    ASSERT_TRUE(eng::Physics::SphereCast({1.5f, 0, 0}, 0.5f, {0, 0, 1}, hit, 100.f));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-2);
    EXPECT_NEAR(hit.point.z, 5.f, 1e-2);
    // A ray beside the wall misses it, a fat sphere along the same line does not.
    EXPECT_FALSE(eng::Physics::Raycast({2.3f, 0, 0}, {0, 0, 1}, 100.f));
    // The wall ends at x 2; a sphere around x 2.3 reaches in to 1.8 and so catches its edge.
    EXPECT_TRUE(eng::Physics::SphereCast({2.3f, 0, 0}, 0.5f, {0, 0, 1}, hit, 100.f));
    // The zone starts at y 2.5 and the sphere reaches 2.7, so they do overlap; the result is empty
    // because triggers are left out unless asked for.
    EXPECT_TRUE(eng::Physics::OverlapSphere({0, 2.2f, 0}, 0.5f).empty());
    auto found = eng::Physics::OverlapSphere({0, 2.2f, 0}, 0.5f, ~0, eng::QueryTriggers::Collide);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->name(), "zone");
}

// ---------------------------------------------------------------- triggers

TEST_F(PhysicsFixture, TriggerEnterThenExitToBothSides) {
    // The zone reaches from x -1 to 1. The hand goes from -3 to 3 in thirty moves of 0.2, so it
    // overlaps the zone while its centre is between about -1.25 and 1.25 and ends well clear.
    auto* zone = Box("zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* hand = Ball("hand", {-3, 0, 0}, 0.25f);
    // The body is what makes the pair count, as two static colliders do not trigger each other.
    // Kinematic, it goes just where its transform is put.
    hand->AddComponent<eng::Rigidbody>()->isKinematic = true;
    Log(zone);
    Log(hand);
    Events seen;
    for (int i = 0; i < 30; ++i) {
        hand->transform().Translate({0.2f, 0, 0});
        w.Step();
        // Collected over the whole pass and compared as one list, so an enter repeated while
        // inside would fail the test, as would a change in who is told first.
        for (auto& e : Take()) seen.push_back(e);
    }
    EXPECT_EQ(seen, (Events{"zone enter hand", "hand enter zone", "zone exit hand", "hand exit zone"}));
}

// The floor's top is at y -0.75 and the zone's bottom at -1, so the two really do overlap; the
// silence comes from neither having a body.
TEST_F(PhysicsFixture, StaticCollidersNeverTriggerEachOther) {
    auto* zone = Box("zone", {0, 0, 0}, {2, 2, 2}, true);
    Box("floor", {0, -1, 0}, {10, 0.5f, 10});
    Log(zone);
    w.Step(3);
    EXPECT_TRUE(Take().empty());
}

// The crate has the body but no collider, the lid has the collider but no body. Both are told of
// the zone, while the zone hears once, of the collider that touched it.
TEST_F(PhysicsFixture, ChildColliderOfBodyAlsoTellsTheBodyObject) {
    auto* zone = Box("zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* crate = w.Create("crate");
    crate->transform().SetPosition({0, 5, 0});
    auto* rb = crate->AddComponent<eng::Rigidbody>();
    // Without gravity the body stays at the heights the test gives it.
    rb->useGravity = false;
    auto* lid = Box("lid", {0, 5, 0}, {1, 0.2f, 1});
    // Parenting keeps the lid's place in the world, so its offset from the crate is zero. The hit
    // height at the end rests on this: 0.5 for the crate plus half the lid's 0.2.
    lid->transform().SetParent(&crate->transform());
    Log(zone);
    Log(crate);
    Log(lid);
    w.Step();
    EXPECT_EQ(lid->GetComponent<eng::Collider>()->attachedRigidbody(), rb);
    // Brings the lid from y 5 into the zone, which ends at y 1; the crate's transform is expected
    // to show the move after one step.
    rb->MovePosition({0, 0.5f, 0});
    w.Step();
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 1e-4);
    EXPECT_EQ(Take(), (Events{"zone enter lid", "lid enter zone", "crate enter zone"}));
    eng::RaycastHit hit;
    ASSERT_TRUE(eng::Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10.f));
    EXPECT_EQ(hit.collider, lid->GetComponent<eng::Collider>()) << "the part of the compound that was hit";
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_NEAR(hit.point.y, 0.6f, 1e-3);
}

// The sensor hangs 0.6 below the crate's centre and reaches 0.8 below it, against 0.5 for the
// crate. It therefore dips into the floor while the crate comes to rest on top.
TEST_F(PhysicsFixture, TriggerOnAFallingBodyGoesWithIt) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    auto* crate = Box("crate", {0, 4, 0}, {1, 1, 1});
    crate->AddComponent<eng::Rigidbody>();
    auto* sensor = Ball("sensor", {0, 3.4f, 0}, 0.2f, true);  // just under the crate
    sensor->transform().SetParent(&crate->transform());
    Log(crate);
    w.Run(2.0);
    Vec3 mn, mx;
    // The midpoint of a sphere's bounds is its centre, so this shows where the collider is, to be
    // compared with where the crate's transform has gone.
    sensor->GetComponent<eng::Collider>()->GetWorldBounds(mn, mx);
    EXPECT_NEAR(0.5f * (mn.y + mx.y), crate->transform().position().y - 0.6f, 0.01f);
    const Events seen = Take();
    // Counted one by one, as the test makes no claim about which of the two messages comes first.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "crate enter floor"), 1) << "the body hears its sensor's enter";
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "crate hit floor"), 1);
}

struct ExitCase {
    const char* name;
    // Ends the overlap in its own way, without moving either object.
    std::function<void(test::TestWorld&, eng::GameObject* zone, eng::GameObject* visitor)> act;
};

class PhysicsTriggerExit : public PhysicsFixture, public ::testing::WithParamInterface<ExitCase> {};

// The visitor starts in the middle of the zone, so the first step gives the enters. Whatever act
// then does, both sides must hear one exit, even a side that is itself being destroyed.
TEST_P(PhysicsTriggerExit, LeavingTheWorldInsideATriggerIsAnExit) {
    auto* zone = Box("zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* visitor = Ball("visitor", {0, 0, 0}, 0.25f);
    visitor->AddComponent<eng::Rigidbody>()->isKinematic = true;
    Log(zone);
    Log(visitor);
    w.Step();
    ASSERT_EQ(Take(), (Events{"zone enter visitor", "visitor enter zone"}));
    GetParam().act(w, zone, visitor);
    w.Step(2);  // a destroyed body goes at the end of the frame; its collider is static from the next step
    Events expected{"zone exit visitor", "visitor exit zone"};
    EXPECT_EQ(Take(), expected);
    // Further steps, to catch an exit that is told again.
    w.Step(3);
    EXPECT_TRUE(Take().empty()) << "the exit is told once";
}

// The lambdas take auto parameters, which makes their member calls dependent; that is why
// GetComponent needs the word template in front.
INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsTriggerExit,
    ::testing::Values(
        ExitCase{"VisitorColliderDisabled",
                 [](auto&, auto*, auto* v) { v->template GetComponent<eng::Collider>()->SetEnabled(false); }},
        ExitCase{"VisitorDeactivated", [](auto&, auto*, auto* v) { v->SetActive(false); }},
        ExitCase{"VisitorDestroyed", [](auto& tw, auto*, auto* v) { tw.engine.Destroy(v); }},
        ExitCase{"ZoneDestroyed", [](auto& tw, auto* z, auto*) { tw.engine.Destroy(z); }},
        ExitCase{"VisitorBodyRemoved",
                 // Without its body the visitor is a static collider: static pairs do not count.
                 [](auto& tw, auto*, auto* v) { tw.engine.Destroy(v->template GetComponent<eng::Rigidbody>()); }}),
    [](const auto& p) { return std::string(p.param.name); });

// The collider overlaps the zone at both steps, so comparing only the state at each step would
// show no change. The switch off and on between them must still give an exit and a new enter.
TEST_F(PhysicsFixture, ReEnabledInsideIsANewEnter) {
    auto* zone = Box("zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* visitor = Ball("visitor", {0, 0, 0}, 0.25f);
    visitor->AddComponent<eng::Rigidbody>()->isKinematic = true;
    Log(zone);
    // The log is not drained here, so the list at the end begins with this first enter.
    w.Step();
    auto* c = visitor->GetComponent<eng::Collider>();
    c->SetEnabled(false);
    c->SetEnabled(true);
    w.Step();
    EXPECT_EQ(Take(), (Events{"zone enter visitor", "zone exit visitor", "zone enter visitor"}));
}

struct SleeperCase {
    const char* name;
    // Done to the crate once it is asleep inside the zone.
    std::function<void(eng::GameObject* crate)> act;
    // Everything both logs may receive in the three steps after act; empty means that nothing may
    // be told.
    Events expected;
};

class PhysicsSleeperInTrigger : public PhysicsFixture, public ::testing::WithParamInterface<SleeperCase> {};

// A body that comes to rest inside a trigger stays inside while it sleeps, and leaves like any other.
TEST_P(PhysicsSleeperInTrigger, StaysInsideWhileAsleep) {
    // The floor's top and the zone's bottom are both at y 0. The crate starts at 1.5 and rests at
    // 0.25, so it is inside the zone from the start and throughout its fall.
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    auto* zone = Box("zone", {0, 1, 0}, {2, 2, 2}, true);
    auto* crate = Box("crate", {0, 1.5f, 0}, {0.5f, 0.5f, 0.5f});
    auto* rb = crate->AddComponent<eng::Rigidbody>();
    Log(zone);
    Log(crate);
    // Long enough to fall and go to sleep. The assert below matters: with the crate still awake,
    // the cases would not test what they are for.
    w.Run(4.0);
    ASSERT_TRUE(rb->IsSleeping());
    // Counted and not compared whole, since landing adds a hit on the floor to the same list.
    const Events landed = Take();
    EXPECT_EQ(std::count(landed.begin(), landed.end(), "zone enter crate"), 1);
    EXPECT_EQ(std::count(landed.begin(), landed.end(), "crate enter zone"), 1);
    EXPECT_EQ(std::count(landed.begin(), landed.end(), "zone exit crate"), 0);
    w.Step(20);
    EXPECT_TRUE(Take().empty()) << "asleep inside is still inside";
    GetParam().act(crate);
    w.Step(3);
    EXPECT_EQ(Take(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsSleeperInTrigger,
    ::testing::Values(SleeperCase{"LeftAlone", [](auto*) {}, {}},
                      SleeperCase{"ColliderDisabled",
                                  [](auto* c) { c->template GetComponent<eng::Collider>()->SetEnabled(false); },
                                  {"zone exit crate", "crate exit zone"}},
                      SleeperCase{"MovedOutByItsTransform",
                                  [](auto* c) {
                                      // Past the zone's edge at x 1 but at the same resting height
                                      // of 0.25, so the crate still lies on the floor and only the
                                      // two exits are expected.
                                      c->transform().SetPosition({5, 0.25f, 0});
                                  },
                                  {"zone exit crate", "crate exit zone"}},
                      SleeperCase{
                          "WokenInPlace", [](auto* c) { c->template GetComponent<eng::Rigidbody>()->WakeUp(); }, {}}),
    [](const auto& p) { return std::string(p.param.name); });

// A trigger that moves only because its parent does still finds what it now covers; one
// rewritten with the pose it already has is no move at all.
TEST_F(PhysicsFixture, TriggerMovedByItsParentOnly) {
    // The crate sleeps at x 5, well outside the zone's range of -1 to 1. Only the rig is moved, so
    // the zone has to reach a sleeper through a change made one level up.
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    auto* crate = Box("crate", {5, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
    auto* rb = crate->AddComponent<eng::Rigidbody>();
    auto* rig = w.Create("rig");
    auto* zone = Box("zone", {0, 1, 0}, {2, 2, 2}, true);
    zone->transform().SetParent(&rig->transform());
    Log(zone);
    w.Run(3.0);
    ASSERT_TRUE(rb->IsSleeping());
    EXPECT_TRUE(Take().empty());
    // Carries the zone to x 4 to 6, over the sleeping crate.
    rig->transform().SetPosition({5, 0, 0});
    w.Step();
    EXPECT_EQ(Take(), (Events{"zone enter crate"}));
    // Writes the same position ten times; an exit or a second enter here would mean that the write
    // alone was taken for a move.
    for (int i = 0; i < 10; ++i) {
        rig->transform().SetPosition({5, 0, 0});
        w.Step();
    }
    EXPECT_TRUE(Take().empty());
    // Back to the start: the crate has not moved, yet it is left outside.
    rig->transform().SetPosition({0, 0, 0});
    w.Step();
    EXPECT_EQ(Take(), (Events{"zone exit crate"}));
}

// A handler that destroys the other side and switches a third collider off mid-delivery.
class Smasher : public eng::Behaviour {
public:
    // Optional and not owned: a collider to switch off while messages are still being handed out.
    eng::Collider* alsoOff = nullptr;
    void OnTriggerEnter(eng::Collider& c) override {
        eng::Engine::Get().Destroy(&c.gameObject());
        if (alsoOff) alsoOff->SetEnabled(false);
    }
};

// The zone covers x -2 to 2, so both balls enter in the same step and the handler for the first
// acts while the second is still waiting. The test counts on the pair with a coming first.
TEST_F(PhysicsFixture, HandlersMayDestroyAndDisableDuringDelivery) {
    auto* zone = Box("zone", {0, 0, 0}, {4, 2, 2}, true);
    auto* a = Ball("a", {-1, 0, 0}, 0.25f);
    auto* b = Ball("b", {1, 0, 0}, 0.25f);
    for (auto* go : {a, b}) go->AddComponent<eng::Rigidbody>()->isKinematic = true;
    zone->AddComponent<Smasher>()->alsoOff = b->GetComponent<eng::Collider>();
    Log(zone);
    Log(b);
    w.Step();
    // The zone heard about a (and destroyed it); b was switched off before its enter came up,
    // so it never entered, and a's exit came as a left the world.
    const Events seen = Take();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "zone enter b"), 0);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "zone exit a"), 1);
    // Gives the destroyed ball time to go; after that it must no longer be found by name.
    w.Step(2);
    EXPECT_EQ(eng::Engine::Get().Find("a"), nullptr);
}

struct FastCase {
    const char* name;
    // Whether the hand is a trigger as well; a pair of two triggers must be told just like a
    // trigger and a solid.
    bool handIsTrigger;
};

class PhysicsFastHand : public PhysicsFixture, public ::testing::WithParamInterface<FastCase> {};

// The hand's centre stops at z -0.75, -0.25, 0.25 and so on. It would touch the button only within
// about 0.11 of z 0, so the third move jumps right over it and only the path between two stops can
// show the touch.
TEST_P(PhysicsFastHand, CannotSkipAThinButton) {
    // A 2 cm button and a 10 cm hand moving 30 units/s: 0.5 a step, never overlapping at a step's end.
    auto* button = Box("button", {0, 0, 0}, {0.3f, 0.3f, 0.02f}, true);
    auto* hand = Ball("hand", {0, 0, -1.25f}, 0.1f, GetParam().handIsTrigger);
    hand->AddComponent<eng::Rigidbody>()->isKinematic = true;
    Log(button);
    Log(hand);
    w.Step();
    Events seen;
    for (int i = 0; i < 5; ++i) {
        hand->transform().Translate({0, 0, 30.f * float(w.dt)});
        w.Step();
        for (auto& e : Take()) seen.push_back(e);
    }
    // The touch lies wholly between two stops, and still each side must hear an enter and then an
    // exit, once.
    EXPECT_EQ(seen, (Events{"button enter hand", "hand enter button", "button exit hand", "hand exit button"}));
    // A hand passing beside the button stays silent.
    hand->transform().SetPosition({1, 0, -1.25f});
    // A step of its own for the way back. Even taken as a straight line, that jump crosses z 0 at
    // x 0.5, clear of the button's edge at 0.15 plus the hand's radius of 0.1.
    w.Step();
    for (int i = 0; i < 5; ++i) {
        hand->transform().Translate({0, 0, 0.5f});
        w.Step();
    }
    EXPECT_TRUE(Take().empty());
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsFastHand,
                         ::testing::Values(FastCase{"TriggerHand", true}, FastCase{"SolidHand", false}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------- bodies

TEST_F(PhysicsFixture, FallingBodyLandsOnceAndRests) {
    // The floor's top is at y 0, so a crate of edge 1 rests with its centre at 0.5, after a drop
    // of 2.5 from 3.
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    auto* crate = Box("crate", {0, 3, 0}, {1, 1, 1});
    auto* rb = crate->AddComponent<eng::Rigidbody>();
    auto* log = Log(crate);
    w.Run(3.0);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(crate->transform().position().x, 0.f, 0.01f);
    EXPECT_LT(glm::length(rb->velocity()), 0.05f);
    // The whole list: settling and resting must not add a second hit.
    EXPECT_EQ(Take(), (Events{"crate hit floor"}));
    ASSERT_EQ(log->collisions.size(), 1u);
    // Seen from the crate's side, so the object named is the floor, which has no body.
    const eng::Collision& c = log->collisions[0];
    EXPECT_EQ(c.gameObject->name(), "floor");
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_FALSE(c.contacts.empty());
    EXPECT_GT(c.contacts[0].normal.y, 0.9f) << "normal points from the floor to the crate";
    // About sqrt(2 g h) for a 2.5 m drop, the floor's velocity relative to the crate points up.
    EXPECT_NEAR(c.relativeVelocity.y, 7.f, 0.6f);
}

// Contacts of a body asleep are kept without looking at them; lifting it must still end them.
TEST_F(PhysicsFixture, SleepingBodyLiftedAndDroppedLandsAgain) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    auto* crate = Box("crate", {0, 1, 0}, {1, 1, 1});
    auto* rb = crate->AddComponent<eng::Rigidbody>();
    Log(crate);
    w.Run(4.0);
    ASSERT_TRUE(rb->IsSleeping());
    EXPECT_EQ(Take(), (Events{"crate hit floor"}));
    // Ten steps asleep on the floor, in which the contact must neither end nor start anew.
    w.Step(10);
    EXPECT_TRUE(Take().empty()) << "resting is no new contact";
    // Lifts the crate's underside 1.5 clear of the floor. A second hit can only be told if the old
    // contact was ended first.
    crate->transform().SetPosition({0, 2, 0});
    w.Run(2.0);
    EXPECT_EQ(Take(), (Events{"crate hit floor"}));
}

// A body asleep is not looked at until its transform tells of a change, however far up it was made.
TEST_F(PhysicsFixture, SleeperMovedByAGrandparentIsPlaced) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    auto* rig = w.Create("rig");
    auto* arm = w.Create("arm", &rig->transform());
    auto* crate = Box("crate", {0, 0.5f, 0}, {1, 1, 1});
    crate->transform().SetParent(&arm->transform());
    auto* rb = crate->AddComponent<eng::Rigidbody>();
    Log(crate);
    w.Run(4.0);
    ASSERT_TRUE(rb->IsSleeping());
    // Drops the message of the first landing, so that the list at the end holds the second one
    // alone.
    Take();
    // The crate is two levels below the rig and goes with it to (3, 2.5, 0); one step later it
    // must be awake and just starting to fall.
    rig->transform().SetPosition({3, 2, 0});
    w.Step();
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_NEAR(crate->transform().position().x, 3.f, 1e-3);
    EXPECT_GT(crate->transform().position().y, 2.f);
    w.Run(2.0);
    EXPECT_EQ(Take(), (Events{"crate hit floor"}));
    // The ray ends at y 0.1, just above the floor, so it could only meet a shape left at the old
    // place.
    EXPECT_FALSE(eng::Physics::Raycast({0, 5, 0}, {0, -1, 0}, 4.9f)) << "nothing left where it slept";
}

// A world with nothing awake skips its islands; one crate of a sleeping stack woken by code must
// still wake the crate resting on it.
TEST_F(PhysicsFixture, WokenSleeperWakesWhatRestsOnIt) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    auto* bottom = Box("bottom", {0, 0.5f, 0}, {1, 1, 1})->AddComponent<eng::Rigidbody>();
    auto* top = Box("top", {0, 1.5f, 0}, {1, 1, 1})->AddComponent<eng::Rigidbody>();
    w.Run(4.0);
    ASSERT_TRUE(bottom->IsSleeping());
    ASSERT_TRUE(top->IsSleeping());
    // One more second with both crates asleep, so that the world has been fully at rest before the
    // wake.
    w.Run(1.0);
    // Only the bottom crate is woken by the test; the top one has to be reached through the
    // contact between them.
    bottom->WakeUp();
    w.Step(2);
    EXPECT_FALSE(top->IsSleeping());
    w.Run(4.0);
    // Waking must not throw the stack: 0.5 for the floor crate's centre plus one edge gives 1.5.
    EXPECT_NEAR(top->transform().position().y, 1.5f, 0.05f) << "still resting on the bottom crate";
}

struct FieldCase {
    const char* name;
    std::function<void(eng::GameObject*)> change;
    // Used for the ray after the change only; the ray before it takes the default mask.
    int layerMask;
    float expectedDistance;  // < 0: no hit
};

class PhysicsSleeperField : public PhysicsFixture, public ::testing::WithParamInterface<FieldCase> {};

// Fields are plain members: a change to one on a body asleep, whose transform stays put, still counts.
TEST_P(PhysicsSleeperField, ChangeIsSeenAtTheNextStep) {
    // The ray runs at y 0.25, above the floor's top at 0, so the crate is all it can meet. Its
    // near face is at x -0.25, which is 4.75 from the start at -5.
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    auto* crate = Box("crate", {0, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
    auto* rb = crate->AddComponent<eng::Rigidbody>();
    w.Run(4.0);
    // The change must reach a body that is asleep; an awake one would prove nothing here.
    ASSERT_TRUE(rb->IsSleeping());
    eng::RaycastHit hit;
    ASSERT_TRUE(eng::Physics::Raycast({-5, 0.25f, 0}, {1, 0, 0}, hit, 20.f));
    EXPECT_NEAR(hit.distance, 4.75f, 1e-2);
    GetParam().change(crate);
    w.Step();
    const bool found = eng::Physics::Raycast({-5, 0.25f, 0}, {1, 0, 0}, hit, 20.f, GetParam().layerMask);
    // A negative distance stands for a miss.
    if (GetParam().expectedDistance < 0) {
        EXPECT_FALSE(found);
    } else {
        ASSERT_TRUE(found);
        EXPECT_NEAR(hit.distance, GetParam().expectedDistance, 1e-2);
    }
}

// Widening to 2 brings the near face to x -1, a distance of 4. As a trigger the crate is passed
// over by default. The two layer cases are one change seen through opposite masks, so the crate
// must have left its old layer and arrived on the new one.
INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsSleeperField,
    ::testing::Values(
        FieldCase{"Size",
                  [](auto* c) {
                      // Height and depth stay at 0.5, so the crate still lies flat on the floor.
                      c->template GetComponent<eng::BoxCollider>()->size = {2, 0.5f, 0.5f};
                  },
                  ~0, 4.f},
        FieldCase{"Trigger", [](auto* c) { c->template GetComponent<eng::BoxCollider>()->isTrigger = true; }, ~0, -1.f},
        FieldCase{"LayerMaskedOut", [](auto* c) { c->SetLayer(5); }, ~(1 << 5), -1.f},
        FieldCase{"LayerMaskedIn", [](auto* c) { c->SetLayer(5); }, 1 << 5, 4.75f},
        FieldCase{"Disabled", [](auto* c) { c->template GetComponent<eng::BoxCollider>()->SetEnabled(false); }, ~0,
                  -1.f}),
    [](const auto& p) { return std::string(p.param.name); });

// The gap from the ball's front at -2.75 to the crate's face at -0.25 is 2.5, which 6 units a
// second covers in about 0.4 s, well within the second that is run.
TEST_F(PhysicsFixture, SleeperHitByAMoverWakes) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    auto* crate = Box("crate", {0, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
    auto* rb = crate->AddComponent<eng::Rigidbody>();
    Log(crate);
    w.Run(4.0);
    ASSERT_TRUE(rb->IsSleeping());
    Take();
    auto* ball = Ball("ball", {-3, 0.25f, 0}, 0.25f);
    auto* thrown = ball->AddComponent<eng::Rigidbody>();
    // Without gravity the ball keeps its height and meets the crate squarely.
    thrown->useGravity = false;
    thrown->SetVelocity({6, 0, 0});
    w.Run(1.0);
    // The ball, rolling where the crate slides, may catch it up again: each touch is a new hit.
    const Events hits = Take();
    // Needed before the count below, which an empty list would also pass.
    ASSERT_FALSE(hits.empty());
    // Every message must be this one. The cast is there because count gives a signed number and
    // size an unsigned one.
    EXPECT_EQ(std::count(hits.begin(), hits.end(), "crate hit ball"), long(hits.size())) << hits.front();
    EXPECT_GT(crate->transform().position().x, 0.2f) << "the sleeper was pushed";
}

// A shape moved by code wakes the bodies asleep where it left and where it lands, and only those,
// whether the world holds a few bodies or many.
class PhysicsWakeByMove : public PhysicsFixture, public ::testing::WithParamInterface<int> {};

// The crates stand 2 apart along x, the last of eighty at x 158, within the floor's reach of 200.
// The wall waits far off at z 8 while they fall asleep.
TEST_P(PhysicsWakeByMove, ShapeMovedBesideASleeperWakesItAlone) {
    Box("floor", {0, -0.5f, 0}, {400, 1, 20});
    std::vector<eng::Rigidbody*> crates;
    for (int i = 0; i < GetParam(); ++i)
        crates.push_back(Box("crate", {2.f * float(i), 0.25f, 0}, {0.5f, 0.5f, 0.5f})->AddComponent<eng::Rigidbody>());
    auto* wall = Box("wall", {0, 0.5f, 8}, {1, 1, 1});
    w.Run(4.0);
    for (eng::Rigidbody* rb : crates) ASSERT_TRUE(rb->IsSleeping());
    // The wall now starts at z 0.3 and the first crate ends at 0.25: near, but not touching. The
    // second crate is 1.25 away along x and must sleep on.
    wall->transform().SetPosition({0, 0.5f, 0.8f});
    w.Step();
    EXPECT_FALSE(crates.front()->IsSleeping());
    for (size_t i = 1; i < crates.size(); ++i) EXPECT_TRUE(crates[i]->IsSleeping()) << i;
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsWakeByMove, ::testing::Values(1, 3, 80));

struct ForceCase {
    const char* name;
    eng::ForceMode mode;
    float expectedAfterOneStep;  // x velocity for (10,0,0) on a 2 kg body, one 1/50 s step
};

class PhysicsForce : public PhysicsFixture, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(PhysicsForce, ModesScaleByMassAndTime) {
    // Fixes the step's length, so that the expected velocities can be worked out exactly.
    w.engine.time().fixedDeltaTime = 0.02f;
    auto* go = Ball("ball", {0, 0, 0}, 0.5f);
    auto* rb = go->AddComponent<eng::Rigidbody>();
    rb->mass = 2;
    rb->useGravity = false;
    w.Step();  // not a fixed step yet at 60 Hz frames on a 50 Hz clock; the body exists anyway
    rb->AddForce({10, 0, 0}, GetParam().mode);
    // One frame of 0.02 s brings one fixed step, in which the force given above acts.
    w.engine.Step(0.02);
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedAfterOneStep, 1e-3);
    // Forces last one step; impulses are kept.
    w.engine.Step(0.02);
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedAfterOneStep, 1e-3);
}

// For 10 on 2 kg over 0.02 s: Force gives 10 / 2 * 0.02 = 0.1, Acceleration leaves out the mass
// for 0.2, Impulse leaves out the time for 5, and VelocityChange leaves out both for 10.
INSTANTIATE_TEST_SUITE_P(Physics, PhysicsForce,
                         ::testing::Values(ForceCase{"Force", eng::ForceMode::Force, 0.1f},
                                           ForceCase{"Acceleration", eng::ForceMode::Acceleration, 0.2f},
                                           ForceCase{"Impulse", eng::ForceMode::Impulse, 5.f},
                                           ForceCase{"VelocityChange", eng::ForceMode::VelocityChange, 10.f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsFixture, VelocityChangeBeforeTheBodyExists) {
    w.engine.BeginBatch();  // as while a scene loads: the body is not in the world yet
    auto* go = Ball("ball", {0, 0, 0}, 0.5f);
    auto* rb = go->AddComponent<eng::Rigidbody>();
    rb->mass = 7;
    rb->useGravity = false;
    // The push has to be kept until the body is made. The odd mass would show a wrong mode:
    // treated as an impulse, 3 would give only 3 / 7, about 0.43.
    rb->AddForce({0, 0, 3}, eng::ForceMode::VelocityChange);
    w.engine.EndBatch();
    w.Run(1.0);
    // At 3 units a second one frame is 0.05 of travel, so the tolerance allows for about one step
    // more or less.
    EXPECT_NEAR(go->transform().position().z, 3.f, 0.06f);
}

// The push is equal along x and y, so y shows what a free axis does, 5 * 0.5 = 2.5, while x must
// stay at zero. The torque is on all three axes and must turn nothing.
TEST_F(PhysicsFixture, ConstraintsFreezeChosenAxes) {
    auto* go = Box("crate", {0, 0, 0}, {1, 1, 1});
    auto* rb = go->AddComponent<eng::Rigidbody>();
    rb->useGravity = false;
    rb->constraints = eng::kFreezePositionX | eng::kFreezeRotation;
    w.Step();
    rb->AddForce({5, 5, 0}, eng::ForceMode::VelocityChange);
    rb->AddTorque({3, 3, 3}, eng::ForceMode::VelocityChange);
    w.Run(0.5);
    const Vec3 p = go->transform().position();
    EXPECT_NEAR(p.x, 0.f, 1e-4);
    EXPECT_NEAR(p.y, 2.5f, 0.1f);
    EXPECT_NEAR(glm::length(rb->angularVelocity()), 0.f, 1e-4);
    // A rotation whose w is 1 is no rotation at all.
    EXPECT_NEAR(go->transform().rotation().w, 1.f, 1e-4);
    // Lifting the constraint lets the axis move again.
    rb->constraints = eng::kConstraintsNone;
    // A step first, so that the changed field has been seen before the next push is given.
    w.Step();
    rb->AddForce({5, 0, 0}, eng::ForceMode::VelocityChange);
    w.Run(0.5);
    EXPECT_GT(go->transform().position().x, 2.f);
}

// The gap between the two is 1, closed after twenty of the sixty moves. The pusher ends at x 1
// with its face at 1.5, so the crate must have been driven well along; 1.4 leaves room for some
// overlap.
TEST_F(PhysicsFixture, KinematicBodyFollowsItsTransformAndPushes) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    auto* pusher = Box("pusher", {-2, 0.5f, 0}, {1, 1, 1});
    pusher->AddComponent<eng::Rigidbody>()->isKinematic = true;
    auto* crate = Box("crate", {0, 0.5f, 0}, {1, 1, 1});
    crate->AddComponent<eng::Rigidbody>();
    w.Run(0.5);
    for (int i = 0; i < 60; ++i) {
        pusher->transform().Translate({0.05f, 0, 0});
        w.Step();
    }
    EXPECT_NEAR(pusher->transform().position().x, 1.f, 1e-4) << "nothing moves a kinematic body";
    EXPECT_GT(crate->transform().position().x, 1.4f);
}

// With every dynamic body asleep the step stops at the broadphase's pairs unless one has an
// awake side: a kinematic body coming up to a sleeper must still wake it and push it.
TEST_F(PhysicsFixture, KinematicBodyWakesAndPushesASleeper) {
    // The pusher is added only once the crate sleeps, and 1 unit away from it, so that neither its
    // arrival nor its standing there counts as a touch.
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    auto* crate = Box("crate", {0, 0.5f, 0}, {1, 1, 1});
    auto* rb = crate->AddComponent<eng::Rigidbody>();
    w.Run(4.0);
    ASSERT_TRUE(rb->IsSleeping());
    auto* pusher = Box("pusher", {-2, 0.5f, 0}, {1, 1, 1});
    pusher->AddComponent<eng::Rigidbody>()->isKinematic = true;
    w.Run(0.5);
    EXPECT_TRUE(rb->IsSleeping()) << "nothing touched it yet";
    for (int i = 0; i < 60; ++i) {
        pusher->transform().Translate({0.05f, 0, 0});
        w.Step();
    }
    EXPECT_GT(crate->transform().position().x, 1.4f);
}

TEST_F(PhysicsFixture, DynamicBodyMovedByCodeIsPlaced) {
    auto* go = Ball("ball", {0, 0, 0}, 0.5f);
    auto* rb = go->AddComponent<eng::Rigidbody>();
    rb->useGravity = false;
    rb->SetVelocity({1, 0, 0});
    w.Step();
    // Written while the body is moving: it must go on from the new place with its old speed, one
    // step of 1/60 further, and not be pulled back to where it was.
    go->transform().SetPosition({10, 0, 0});
    w.Step();
    EXPECT_NEAR(go->transform().position().x, 10.f + 1.f / 60.f, 1e-3);
    EXPECT_NEAR(rb->velocity().x, 1.f, 1e-4);
}

TEST_F(PhysicsFixture, MeshPrimitivesCollideWhereTheyShow) {
    auto* ramp = w.Create("ramp");
    ramp->transform().SetLocalScale({2, 1, 1});
    auto* wedge = ramp->AddComponent<eng::MeshCollider>();
    wedge->primitive = "ramp";
    wedge->size = {1, 1, 2};  // size and scale multiply
    auto* plane = w.Create("plane");
    plane->transform().SetPosition({10, 0, 0});
    plane->AddComponent<eng::MeshCollider>()->primitive = "plane";
    auto* cyl = w.Create("cyl");
    cyl->transform().SetPosition({20, 0, 0});
    cyl->AddComponent<eng::MeshCollider>()->primitive = "cylinder";
    w.Step();
    eng::RaycastHit hit;
    // The ramp rises from y = -0.5 at z = -1 to y = 0.5 at z = 1: at z = 0 its slope is at y = 0.
    ASSERT_TRUE(eng::Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10.f));
    EXPECT_NEAR(hit.point.y, 0.f, 0.02f);
    // The ramp climbs 1 over a run of 2, so its normal is (0, 2, -1) divided by the root of 5:
    // about 0.89 up and -0.45 in z.
    EXPECT_NEAR(hit.normal.y, 2.f / std::sqrt(5.f), 0.02f);
    EXPECT_LT(hit.normal.z, -0.4f);
    ASSERT_TRUE(eng::Physics::Raycast({10, 5, 0.4f}, {0, -1, 0}, hit, 10.f));
    EXPECT_NEAR(hit.point.y, 0.f, 0.01f);
    // Together with the hit at 0.4 this places the plane's edge between z 0.4 and 0.6.
    EXPECT_FALSE(eng::Physics::Raycast({10, 5, 0.6f}, {0, -1, 0}, 10.f));
    ASSERT_TRUE(eng::Physics::Raycast({20, 0, -5}, {0, 0, 1}, hit, 10.f));
    EXPECT_NEAR(hit.point.z, -0.5f, 0.02f);
    // At 0.45 off the axis a cylinder of radius 0.5 starts about 0.22 before its centre, 4.78 from
    // the ray's start and out of its reach of 4.7. A box would have been hit at 4.5.
    EXPECT_FALSE(eng::Physics::Raycast({20.45f, 0, -5}, {0, 0, 1}, hit, 4.7f)) << "round, not a box";
}

struct CapsuleCase {
    const char* name;
    int direction;
    // The unit vector of the same axis as direction; the test uses it to tell the long side from
    // the other two.
    Vec3 rayDirection;
};

class PhysicsCapsuleAxis : public PhysicsFixture, public ::testing::WithParamInterface<CapsuleCase> {};

// The height of 4 includes the round ends, so the capsule reaches 2 along its axis and its radius,
// 0.5, across it. A ray from 10 away therefore travels 8 along the axis and 9.5 on the others.
TEST_P(PhysicsCapsuleAxis, LongSideFollowsTheDirection) {
    auto* go = w.Create("pill");
    auto* cap = go->AddComponent<eng::CapsuleCollider>();
    cap->radius = 0.5f;
    cap->height = 4.f;
    cap->direction = GetParam().direction;
    w.Step();
    const Vec3 d = GetParam().rayDirection;
    eng::RaycastHit hit;
    for (int axis = 0; axis < 3; ++axis) {
        Vec3 dir(0);
        dir[axis] = 1;
        ASSERT_TRUE(eng::Physics::Raycast(-10.f * dir, dir, hit, 20.f));
        // Comparing vectors exactly is fine here, as both are made of plain zeros and ones.
        const float expected = dir == d ? 10.f - 2.f : 10.f - 0.5f;
        EXPECT_NEAR(hit.distance, expected, 5e-3) << "axis " << axis;  // rays on round shapes are good to millimetres
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsCapsuleAxis,
                         ::testing::Values(CapsuleCase{"X", 0, {1, 0, 0}}, CapsuleCase{"Y", 1, {0, 1, 0}},
                                           CapsuleCase{"Z", 2, {0, 0, 1}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsFixture, SceneFieldsFillTheComponents) {
    // As a scene file would: by registered name, base-class fields included.
    auto fill = [&](const char* type, const char* json) {
        const eng::TypeInfo* info = eng::TypeRegistry::Find(type);
        EXPECT_NE(info, nullptr) << type;
        auto* go = w.Create(type);
        auto* c = go->AddComponentInstance(info->create(), info->name);
        // Writes the JSON values over the defaults of the component already on the object, by way
        // of the field list that its type registered.
        eng::ReadFields(*info->fields, c, eng::ParseJson(json), nullptr, type);
        return c;
    };
    // The cast holds because the name given to fill is the one this class is registered under.
    auto* mesh = static_cast<eng::MeshCollider*>(
        fill("MeshCollider", R"({"primitive":"ramp","size":[1,2,3],"isTrigger":true,"center":[0,1,0]})"));
    EXPECT_EQ(mesh->primitive, "ramp");
    EXPECT_EQ(mesh->size, Vec3(1, 2, 3));
    EXPECT_TRUE(mesh->isTrigger);
    EXPECT_EQ(mesh->center, Vec3(0, 1, 0));
    auto* cap =
        static_cast<eng::CapsuleCollider*>(fill("CapsuleCollider", R"({"radius":0.3,"height":1.5,"direction":2})"));
    EXPECT_FLOAT_EQ(cap->height, 1.5f);
    EXPECT_EQ(cap->direction, 2);
    auto* rb = static_cast<eng::Rigidbody*>(fill("Rigidbody", R"({"mass":4,"isKinematic":true,"constraints":126})"));
    EXPECT_FLOAT_EQ(rb->mass, 4.f);
    EXPECT_TRUE(rb->isKinematic);
    // 126 is 2 + 4 + 8 + 16 + 32 + 64, six bits that together must equal kFreezeAll; scene files
    // hold the plain number, so the flags' values must not shift.
    EXPECT_EQ(rb->constraints, eng::kFreezeAll);
    // These need only be known by name; their fields are not read here.
    for (const char* type : {"BoxCollider", "SphereCollider", "KinematicCharacterMotor", "CharacterCamera",
                             "NavMeshAgent", "NavMeshSurface"})
        EXPECT_NE(eng::TypeRegistry::Find(type), nullptr) << type;
}

TEST_F(PhysicsFixture, UnknownPrimitiveIsABoxWithAnError) {
    // Set up before the step, in which the shape is made and the error is logged.
    eng::LogCapture log;
    auto* go = w.Create("thing");
    go->AddComponent<eng::MeshCollider>()->primitive = "teapot";
    w.Step();
    EXPECT_TRUE(log.ContainsPart("unknown primitive 'teapot'"));
    EXPECT_TRUE(eng::Physics::Raycast({0.45f, 5, 0.45f}, {0, -1, 0}, 10.f));
}

TEST_F(PhysicsFixture, DebugOutlinesFollowTheColliders) {
    Box("crate", {2, 0, 0}, {1, 1, 1});
    w.Step();
    eng::DebugLineList lines;
    eng::Physics::Get().DrawColliders(lines);
    // Checked with an assert, since with no lines at all the loop below would pass without testing
    // anything.
    ASSERT_EQ(lines.lines.size(), 12u) << "a box is twelve edges";
    for (const auto& l : lines.lines) {
        // Each edge starts at a corner, and each corner is half an edge from the centre at x 2, at
        // 1.5 or 2.5. Outlines drawn around the origin would fail.
        EXPECT_NEAR(std::abs(l.a.x - 2.f), 0.5f, 1e-4);
        EXPECT_EQ(l.color, eng::debugcolors::kStatic);
    }
}

}  // namespace
