// Holdable contacts and hand connectors inside connect quests: hold timing, which contacts
// count, interrupted holds, the gate on later quests, and quests restored as cleared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChapterWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/ConnectQuest.h"
#include "game/core/MiniGameQuest.h"
#include "game/interaction/HandConnector.h"
#include "game/interaction/HoldableObject.h"
#include "game/minigames/Door.h"

namespace {

using flowtest::ChapterWorld;

// Length in seconds of one simulated frame. Every test hands it to ChapterWorld and Frames()
// divides by it, so one Step() and the frame counts below agree; at 0.02 a second is 50 frames.
constexpr double kFrame = 0.02;

struct ConnectSetup {
    ConnectQuest* quest = nullptr;
    Door* door = nullptr;
};

// Builds a connect quest whose exit door hangs under the quest's own transform. With h2 left null
// the quest has a single contact. Call it before StartChapter; the quest's index follows the order
// in which quests are added, so a plain quest added first pushes this one to index 1.
ConnectSetup AddConnectQuest(ChapterWorld& world, HoldableObject* h1, HoldableObject* h2 = nullptr) {
    ConnectSetup s;
    s.quest = world.AddQuest<ConnectQuest>();
    eng::GameObject* doorGo = world.w.Create("Door", &s.quest->transform());
    s.door = doorGo->AddComponent<Door>();
    s.door->doorCollider = doorGo->AddComponent<eng::BoxCollider>();
    s.quest->outDoor = s.door;
    s.quest->holdable1 = h1;
    s.quest->holdable2 = h2;
    return s;
}

// A plate with its symbol and a six-sprite ring.
struct Plate {
    HandConnector* connector = nullptr;
    eng::SpriteRenderer* symbol = nullptr;
    std::vector<eng::SpriteRenderer*> ring;
    // Adds up the enabled flags as 0 or 1, so it tells how many ring sprites show but not which
    // ones.
    int Lit() const {
        int n = 0;
        for (const auto* s : ring) n += s->enabled();
        return n;
    }
};

// The image names differ for blue, red and lit, which lets a test read the plate's state from
// symbol->texture. The plate takes its unlit look on its first frame, so tests step once before
// checking it or touching the plate.
Plate AddPlate(ChapterWorld& world, HandConnectorType type) {
    Plate p;
    eng::GameObject* go = world.w.Create("Plate");
    p.symbol = world.w.Create("Symbol", &go->transform())->AddComponent<eng::SpriteRenderer>();
    // The ring is sized by kRingSteps, while the tests below spell out 6 steps and 6 lit sprites;
    // changing the constant means changing those numbers too.
    for (int i = 0; i < HandConnector::kRingSteps; ++i)
        p.ring.push_back(
            world.w.Create("Ring" + std::to_string(i), &go->transform())->AddComponent<eng::SpriteRenderer>());
    p.connector = go->AddComponent<HandConnector>();
    p.connector->type = type;
    p.connector->handImg = p.symbol;
    p.connector->blueHandImg = "hand_blue";
    p.connector->redHandImg = "hand_red";
    p.connector->lightHandImg = "hand_lit";
    for (auto* s : p.ring) p.connector->loadingImg.emplace_back(s);
    return p;
}

// A plain pad, with no symbol or ring. It accepts the body as well as either hand, where a
// HandConnector takes just the hand of its own colour.
HoldableObject* AddHoldable(ChapterWorld& world, float holdingTime) {
    auto* h = world.w.Create("Pad")->AddComponent<HoldableObject>();
    h->holdingTime = holdingTime;
    return h;
}

int Frames(double seconds) { return static_cast<int>(seconds / kFrame + 0.5); }

// One holding time and the moment, in seconds from first contact, at which the plate must be
// complete.
struct TimingCase {
    const char* name;
    float holdingTime;
    double completesAt;
};

class ConnectorTiming : public ::testing::TestWithParam<TimingCase> {};

// Pins the plate's schedule to the frame. The ring gains a sprite each 0.24 s (12 frames) whatever
// the holding time, so it is full at 1.44 s; the plate then stays unlit until completesAt, where
// state, symbol and current quest change together.
TEST_P(ConnectorTiming, RingFillsInSixStepsAndThePlateCompletesOnTime) {
    const TimingCase& c = GetParam();
    ChapterWorld world(kFrame);
    Plate plate = AddPlate(world, HandConnectorType::blue);
    plate.connector->holdingTime = c.holdingTime;
    ConnectSetup s = AddConnectQuest(world, plate.connector);
    // Gives the chapter a quest to move on to, so completion shows as CurrentQuest() going from 0
    // to 1.
    world.AddPlainQuests(1);
    GameManager* gm = world.StartChapter(0);
    world.w.Step();
    EXPECT_EQ(plate.symbol->texture, "hand_blue");

    plate.connector->OnTriggerEnter(*world.blueHand);
    for (int step = 1; step <= 6; ++step) {
        // Stops 11 frames into the step, then takes the twelfth alone, so a sprite that lights one
        // frame early or late fails.
        world.w.Step(Frames(0.24) - 1);
        EXPECT_EQ(plate.Lit(), step - 1) << "just before step " << step;
        world.w.Step();
        EXPECT_EQ(plate.Lit(), step) << "at step " << step;
        EXPECT_FLOAT_EQ(plate.connector->FillAmount(), static_cast<float>(step) / 6.f);
    }
    // The six steps above already used 1.44 s, so only the rest is run: 0.6 s (30 frames) for the
    // 2.04 case and 1.6 s (80 frames) for the 3.04 case, less one frame to look just before
    // completion.
    world.w.Step(Frames(c.completesAt - 1.44) - 1);
    EXPECT_FALSE(plate.connector->GetState());
    EXPECT_EQ(gm->CurrentQuest(), 0);
    world.w.Step();
    EXPECT_TRUE(plate.connector->GetState());
    EXPECT_EQ(plate.symbol->texture, "hand_lit");
    EXPECT_EQ(gm->CurrentQuest(), 1);
    // The door does not count as open on the frame the quest completes; it is given 0.3 s to get
    // there.
    world.w.Run(0.3);
    EXPECT_TRUE(s.door->GetState());
}

// One more second of holdingTime moves completion by exactly one second, 2.04 to 3.04, and leaves
// the pace of the ring alone. In both cases the plate completes 0.96 s before its nominal holding
// time.
INSTANTIATE_TEST_SUITE_P(HandConnector, ConnectorTiming,
                         ::testing::Values(TimingCase{"DefaultHoldingTime", 3.f, 2.04},
                                           TimingCase{"LongerHoldingTime", 4.f, 3.04}),
                         [](const ::testing::TestParamInfo<TimingCase>& p) { return std::string(p.param.name); });

struct AcceptCase {
    const char* name;
    HandConnectorType type;
    const char* contact;  // "body", "blue", "red"
    bool accepted;
};

class ConnectorContacts : public ::testing::TestWithParam<AcceptCase> {};

// A refused contact must leave no trace: no lit sprite, no state, and the symbol still in the
// plate's own unlit colour.
TEST_P(ConnectorContacts, OnlyItsOwnHandCounts) {
    const AcceptCase& c = GetParam();
    ChapterWorld world(kFrame);
    Plate plate = AddPlate(world, c.type);
    AddConnectQuest(world, plate.connector);
    world.StartChapter(0);
    world.w.Step();
    // Copied into a std::string so that == compares the text; on the raw const char* it would
    // compare addresses. Any name other than "body" or "blue" selects the red hand.
    const std::string contact = c.contact;
    eng::Collider* collider = contact == "body" ? world.body : contact == "blue" ? world.blueHand : world.redHand;
    plate.connector->OnTriggerEnter(*collider);
    // Just past the 2.04 s a plate with the default holding time needs, so an accepted hand has
    // finished and a refused one has had its full chance.
    world.w.Run(2.1);
    EXPECT_EQ(plate.connector->GetState(), c.accepted);
    EXPECT_EQ(plate.Lit(), c.accepted ? 6 : 0);
    EXPECT_EQ(plate.symbol->texture, c.accepted                         ? "hand_lit"
                                     : c.type == HandConnectorType::red ? "hand_red"
                                                                        : "hand_blue");
}

INSTANTIATE_TEST_SUITE_P(HandConnector, ConnectorContacts,
                         ::testing::Values(AcceptCase{"BlueTakesBlueHand", HandConnectorType::blue, "blue", true},
                                           AcceptCase{"BlueIgnoresRedHand", HandConnectorType::blue, "red", false},
                                           AcceptCase{"BlueIgnoresPlayerBody", HandConnectorType::blue, "body", false},
                                           AcceptCase{"RedTakesRedHand", HandConnectorType::red, "red", true},
                                           AcceptCase{"RedIgnoresBlueHand", HandConnectorType::red, "blue", false}),
                         [](const ::testing::TestParamInfo<AcceptCase>& p) { return std::string(p.param.name); });

// A broken hold keeps no credit: the second contact needs the whole 2.04 s again, counted from the
// moment the hand returns.
TEST(HandConnector, PullingAwayAndBackRestartsTheRingFromTheFirstStep) {
    ChapterWorld world(kFrame);
    Plate plate = AddPlate(world, HandConnectorType::blue);
    AddConnectQuest(world, plate.connector);
    world.StartChapter(0);
    world.w.Step();
    plate.connector->OnTriggerEnter(*world.blueHand);
    world.w.Run(1.0);
    // After 50 frames the steps at frames 12, 24, 36 and 48 have passed and the fifth, at 60, has
    // not.
    EXPECT_EQ(plate.Lit(), 4);
    plate.connector->OnTriggerExit(*world.blueHand);
    // No frame is stepped between the exit and these checks, so the ring must be cleared inside
    // OnTriggerExit itself.
    EXPECT_EQ(plate.Lit(), 0);
    EXPECT_EQ(plate.symbol->texture, "hand_blue");

    plate.connector->OnTriggerEnter(*world.blueHand);
    world.w.Run(0.24);
    EXPECT_EQ(plate.Lit(), 1);
    world.w.Step(Frames(2.04 - 0.24) - 1);
    EXPECT_FALSE(plate.connector->GetState());
    world.w.Step();
    EXPECT_TRUE(plate.connector->GetState());
}

// The ring answers to touch alone, while completion also needs the plate's quest to be current.
// Here the plate belongs to quest 1 and is first held during quest 0.
TEST(HandConnector, PlateOfALaterQuestFillsButCompletesOnlyOnceItsQuestIsCurrent) {
    ChapterWorld world(kFrame);
    world.AddPlainQuests(1);
    Plate plate = AddPlate(world, HandConnectorType::red);
    AddConnectQuest(world, plate.connector);
    GameManager* gm = world.StartChapter(0);
    world.w.Step();

    plate.connector->OnTriggerEnter(*world.redHand);
    // Well beyond 2.04 s, so what keeps the plate from completing is the quest gate and not a lack
    // of time.
    world.w.Run(3.0);
    EXPECT_EQ(plate.Lit(), 6);
    EXPECT_FALSE(plate.connector->GetState());
    EXPECT_EQ(plate.symbol->texture, "hand_red");
    // The hand has to leave first: a hold begun before the quest is current does not complete
    // later, as the next test shows, so the plate needs a fresh contact.
    plate.connector->OnTriggerExit(*world.redHand);
    EXPECT_EQ(plate.Lit(), 0);

    world.Advance();
    ASSERT_EQ(gm->CurrentQuest(), 1);
    plate.connector->OnTriggerEnter(*world.redHand);
    world.w.Run(2.04);
    EXPECT_TRUE(plate.connector->GetState());
    // Two quests were added, at indices 0 and 1, so 2 is one past the last of them.
    EXPECT_EQ(gm->CurrentQuest(), 2);
}

// The gate is checked once in a hold, not at its end. Contact lasts 3.5 s in total, and for the
// last 2 s the quest is current, yet the plate stays incomplete because the check had already
// failed.
TEST(HandConnector, ContactMadeBeforeItsQuestDoesNotCompleteWhenTheQuestArrivesMidHold) {
    ChapterWorld world(kFrame);
    world.AddPlainQuests(1);
    Plate plate = AddPlate(world, HandConnectorType::blue);
    AddConnectQuest(world, plate.connector);
    world.StartChapter(0);
    world.w.Step();
    plate.connector->OnTriggerEnter(*world.blueHand);
    world.w.Run(1.5);  // the ring is full and the gate has been checked
    world.Advance();
    world.w.Run(2.0);
    EXPECT_FALSE(plate.connector->GetState());
}

TEST(ConnectQuest, ClearedQuestRestoresItsPlatesCompletedAndItsDoorOpen) {
    ChapterWorld world(kFrame);
    // Saved before StartChapter so that the chapter comes up with quest 0, the connect quest,
    // already cleared.
    world.Save(0, 1);
    Plate blue = AddPlate(world, HandConnectorType::blue);
    Plate red = AddPlate(world, HandConnectorType::red);
    ConnectSetup s = AddConnectQuest(world, blue.connector, red.connector);
    world.AddPlainQuests(1);
    world.StartChapter(0);
    world.w.Step();  // the plates' first frame keeps the look they were restored with
    for (const Plate* p : {&blue, &red}) {
        EXPECT_TRUE(p->connector->GetState());
        EXPECT_EQ(p->Lit(), 6);
        EXPECT_EQ(p->symbol->texture, "hand_lit");
    }
    EXPECT_TRUE(s.door->GetState());
    // Contacts are numbered from 1 in the order holdable1, holdable2. Step 0 is what a code-locked
    // door reports, as the mini-game test below relies on, so the two kinds of report stay
    // distinct.
    EXPECT_EQ(blue.connector->indexInQuest, 1);
    EXPECT_EQ(red.connector->indexInQuest, 2);
    blue.connector->OnTriggerExit(*world.blueHand);  // completed: contact changes are ignored
    EXPECT_EQ(blue.Lit(), 6);
}

// A mini-game quest as the machine games are: it is won on its step 0.
struct WonOnStepZero : MiniGameQuest {
    // Counts reports of every step, not just 0, so any repeated call from the door or the quest
    // would show up.
    int reports = 0;
    void OnDoStep(int indexInQuest) override {
        ++reports;
        if (indexInQuest == 0) OnComplete();
    }
};

int CountOf(const std::vector<std::string>& v, const std::string& s) {
    int n = 0;
    for (const auto& e : v) n += e == s;
    return n;
}

// A code lock on the exit of a connect or mini-game quest: the door reports to its quest, the
// quest, once won, opens the door; neither calls the other again.
TEST(MiniGameQuest, ACodeLockedExitReportsOnceAndItsQuestOpensItOnce) {
    ChapterWorld world(kFrame);
    auto* quest = world.AddQuest<WonOnStepZero>();
    eng::GameObject* doorGo = world.w.Create("Door", &quest->transform());
    auto* door = doorGo->AddComponent<Door>();
    door->doorCollider = doorGo->AddComponent<eng::BoxCollider>();
    door->needPassword = true;
    quest->outDoor = door;
    // Two quests follow so that completing twice could be told apart: CurrentQuest() would read 2
    // instead of 1.
    world.AddPlainQuests(2);
    GameManager* gm = world.StartChapter(0);
    world.w.Step();

    // The whole chain runs inside this call: the door reports step 0, the quest completes and the
    // chapter moves to quest 1, all before a frame is stepped. Only the door's opening needs the
    // time that follows.
    door->OnTriggerEnter(*world.body);
    EXPECT_EQ(quest->reports, 1);
    EXPECT_EQ(gm->CurrentQuest(), 1);
    world.w.Run(0.4);
    EXPECT_TRUE(door->GetState());
    EXPECT_EQ(CountOf(world.Sounding(), "Door_Open"), 1);
}

// Unlike the mini-game quest above, a connect quest is not won by the door's report. Its contact
// must be held for the full second, and then the quest opens the door.
TEST(ConnectQuest, ACodeLockedExitOpensOnceWhenTheContactsAreDone) {
    ChapterWorld world(kFrame);
    HoldableObject* pad = AddHoldable(world, 1.f);
    ConnectSetup s = AddConnectQuest(world, pad);
    s.door->needPassword = true;
    world.AddPlainQuests(2);
    GameManager* gm = world.StartChapter(0);
    world.w.Step();

    s.door->OnTriggerEnter(*world.body);  // not won yet: the report changes nothing
    world.w.Run(0.4);
    EXPECT_FALSE(s.door->GetState());
    pad->OnTriggerEnter(*world.body);
    world.w.Run(1.0);
    EXPECT_EQ(gm->CurrentQuest(), 1);
    world.w.Run(0.4);
    EXPECT_TRUE(s.door->GetState());
    EXPECT_EQ(CountOf(world.Sounding(), "Door_Open"), 1);
    s.door->OnTriggerEnter(*world.body);  // open now: nothing more happens
    world.w.Run(0.4);
    EXPECT_EQ(gm->CurrentQuest(), 1);
}

// Holding times of one or two contacts touched on the same frame, and when the quest as a whole
// must complete.
struct ConnectCase {
    const char* name;
    float firstTime;
    float secondTime;  // 0: the quest has one contact
    double completesAt;
};

class ConnectContacts : public ::testing::TestWithParam<ConnectCase> {};

// The quest completes on the frame its slowest contact does, whichever slot that contact is in.
// One frame earlier the quest must still be current and the door closed.
TEST_P(ConnectContacts, CompletesWhenTheLastContactIsDone) {
    const ConnectCase& c = GetParam();
    ChapterWorld world(kFrame);
    HoldableObject* h1 = AddHoldable(world, c.firstTime);
    HoldableObject* h2 = c.secondTime > 0 ? AddHoldable(world, c.secondTime) : nullptr;
    ConnectSetup s = AddConnectQuest(world, h1, h2);
    world.AddPlainQuests(1);
    GameManager* gm = world.StartChapter(0);
    h1->OnTriggerEnter(*world.body);
    if (h2) h2->OnTriggerEnter(*world.redHand);
    world.w.Step(Frames(c.completesAt) - 1);
    EXPECT_EQ(gm->CurrentQuest(), 0);
    EXPECT_FALSE(s.door->GetState());
    world.w.Step();
    EXPECT_EQ(gm->CurrentQuest(), 1);
    world.w.Run(0.3);
    EXPECT_TRUE(s.door->GetState());
}

// Expected time is the larger of the two holding times: 1 and 2 give 2.0, and so do 2 and 1. The
// swapped pair shows that neither slot is privileged.
INSTANTIATE_TEST_SUITE_P(ConnectQuest, ConnectContacts,
                         ::testing::Values(ConnectCase{"OneContact", 1.f, 0.f, 1.0},
                                           ConnectCase{"TwoContactsSecondFinishesLast", 1.f, 2.f, 2.0},
                                           ConnectCase{"TwoContactsFirstFinishesLast", 2.f, 1.f, 2.0}),
                         [](const ::testing::TestParamInfo<ConnectCase>& p) { return std::string(p.param.name); });

// Two contacts count in the hint as each completes; one contact shows no count.
TEST(ConnectQuest, TheHintCountsTheContactsDone) {
    ChapterWorld world(kFrame);
    HoldableObject* body = AddHoldable(world, 1.f);
    HoldableObject* hand = AddHoldable(world, 2.f);
    AddConnectQuest(world, body, hand);
    // The second quest's pad is never touched; it is there to supply the hint shown once the first
    // quest is done, which has one contact and therefore no count.
    AddConnectQuest(world, AddHoldable(world, 1.f));
    world.StartChapter(0);
    EXPECT_EQ(world.hintText->text, "Find the lever (0/2)");
    body->OnTriggerEnter(*world.body);
    hand->OnTriggerEnter(*world.redHand);
    // Both pads are held from the same moment, so at 1 s the first is done and the hint reads 1/2.
    // At 2 s the second completes the quest and the hint is already the next quest's, so 2/2 is
    // not seen here.
    world.w.Step(Frames(1.0));
    EXPECT_EQ(world.hintText->text, "Find the lever (1/2)");
    world.w.Step(Frames(1.0));
    EXPECT_EQ(world.hintText->text, "Hold the plate");
}

// At 1.5 s the hold is 75 frames: frame 74 must leave the pad incomplete and frame 75 must
// complete it.
TEST(HoldableObject, CompletesAfterExactlyItsHoldingTimeOfUnbrokenContact) {
    ChapterWorld world(kFrame);
    HoldableObject* pad = AddHoldable(world, 1.5f);
    AddConnectQuest(world, pad);
    world.StartChapter(0);
    pad->OnTriggerEnter(*world.body);
    world.w.Step(Frames(1.5) - 1);
    EXPECT_FALSE(pad->GetState());
    world.w.Step();
    EXPECT_TRUE(pad->GetState());
}

// What touches a pad, in order, each at a time in seconds from the first contact.
struct ContactEvent {
    // Events must be listed in ascending time, because the test walks them with a single index and
    // stops at the first one not yet due.
    double at;
    const char* who;  // "body", "blue"
    bool enters;
};
struct OverlapCase {
    const char* name;
    std::vector<ContactEvent> events;
    double completesAt;  // from the first contact; 0: not within 3 s
};
// Found by GoogleTest through argument lookup, so a failing case prints its name instead of a dump
// of the struct's bytes.
void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }
class HoldableOverlap : public ::testing::TestWithParam<OverlapCase> {};

// The body and a hand on the pad at once are one hold: a second contact does not restart or
// cancel the timer, and the hold breaks only when the last contact leaves.
TEST_P(HoldableOverlap, HoldsWhileAnyContactStays) {
    const OverlapCase& c = GetParam();
    ChapterWorld world(kFrame);
    HoldableObject* pad = AddHoldable(world, 1.f);
    AddConnectQuest(world, pad);
    world.StartChapter(0);
    double now = 0;
    double doneAt = 0;
    size_t next = 0;
    while (now < 3.0 && doneAt == 0) {
        // Delivers every event due by now before the frame is stepped. The 1e-9 absorbs rounding
        // from adding 0.02 repeatedly; without it an event at 0.5 could slip to the next frame and
        // shift the completion time.
        for (; next < c.events.size() && c.events[next].at <= now + 1e-9; ++next) {
            const ContactEvent& e = c.events[next];
            eng::Collider& who = std::string(e.who) == "body" ? *world.body : *world.blueHand;
            if (e.enters)
                pad->OnTriggerEnter(who);
            else
                pad->OnTriggerExit(who);
        }
        world.w.Step();
        now += kFrame;
        // Taken after the frame, so the time is that of the frame's end; a non-zero value also
        // ends the loop.
        if (pad->GetState()) doneAt = now;
    }
    // Zero is a marker written literally in the table, so the exact comparison is sound. Otherwise
    // the tolerance is half a frame, 0.01 s, which accepts just the one right frame.
    if (c.completesAt == 0)
        EXPECT_FALSE(pad->GetState());
    else
        EXPECT_NEAR(doneAt, c.completesAt, kFrame * 0.5);
}

// With a 1 s hold, a hand joining at 0.5 still gives 1.0, not 1.5. When both have left by 0.5 the
// half second is lost: a hand back at 1.0 needs a full second and completes at 2.0, and if nothing
// returns the pad stays incomplete.
INSTANTIATE_TEST_SUITE_P(
    HoldableObject, HoldableOverlap,
    ::testing::Values(
        OverlapCase{"BodyThenHand", {{0, "body", true}, {0.5, "blue", true}}, 1.0},
        OverlapCase{"BodyLeavesWhileTheHandStays", {{0, "body", true}, {0.2, "blue", true}, {0.5, "body", false}}, 1.0},
        OverlapCase{
            "BothLeaveThenTheHandComesBack",
            {{0, "body", true}, {0.2, "blue", true}, {0.4, "body", false}, {0.5, "blue", false}, {1.0, "blue", true}},
            2.0},
        OverlapCase{
            "BothLeave", {{0, "body", true}, {0.2, "blue", true}, {0.4, "blue", false}, {0.5, "body", false}}, 0}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(HoldableObject, CompletedIsFinal) {
    ChapterWorld world(kFrame);
    HoldableObject* pad = AddHoldable(world, 1.f);
    AddConnectQuest(world, pad);
    world.StartChapter(0);
    pad->OnTriggerEnter(*world.body);
    world.w.Run(1.1);
    // An ASSERT, since the exit and re-entry below say something about finality only if the pad
    // has completed.
    ASSERT_TRUE(pad->GetState());
    pad->OnTriggerExit(*world.body);
    pad->OnTriggerEnter(*world.body);
    world.w.Run(1.1);
    EXPECT_TRUE(pad->GetState());
}

// The untagged collider arrives halfway through. Had it restarted the timer, the pad would
// complete at 1.5 s, so being done at 1.0 s shows that the first contact kept counting.
TEST(HoldableObject, UntaggedCollidersDoNotTouchTheTimer) {
    ChapterWorld world(kFrame);
    HoldableObject* pad = AddHoldable(world, 1.f);
    AddConnectQuest(world, pad);
    world.StartChapter(0);
    pad->OnTriggerEnter(*world.body);
    world.w.Run(0.5);
    pad->OnTriggerEnter(*world.untagged);
    world.w.Run(0.5);
    EXPECT_TRUE(pad->GetState());
}

}  // namespace
