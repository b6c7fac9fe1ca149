// Collect and active quests with their collectables: order and duplicates, which touches
// count, the gate on objects of later quests, and quests restored as already cleared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChapterWorld.h"
#include "engine/core/Log.h"
#include "game/core/ActiveQuest.h"
#include "game/core/CollectQuest.h"
#include "game/interaction/CollectableObject.h"
#include "game/minigames/Door.h"

namespace {

using flowtest::ChapterWorld;

// A collect quest with `n` collectables and an exit door (its leaf and collider).
struct CollectSetup {
    // Typed as the base class, so a test that asked for an ActiveQuest casts it back to reach its
    // machines.
    CollectQuest* quest = nullptr;
    std::vector<CollectableObject*> items;
    Door* door = nullptr;
    eng::BoxCollider* doorCollider = nullptr;
};

// Q is CollectQuest or a class derived from it. Call this before StartChapter, which hands the
// manager just the quests added so far.
template <typename Q = CollectQuest>
CollectSetup AddCollectQuest(ChapterWorld& world, int n) {
    CollectSetup s;
    Q* q = world.AddQuest<Q>();
    s.quest = q;
    for (int i = 0; i < n; ++i) {
        auto* item =
            world.w.Create("Item" + std::to_string(i), &q->transform())->template AddComponent<CollectableObject>();
        s.items.push_back(item);
        // An item's place in this list is the number it reports to the quest: touching items[1]
        // reports 1.
        q->collectableObjects.emplace_back(item);
    }
    eng::GameObject* doorGo = world.w.Create("Door", &q->transform());
    s.doorCollider = doorGo->AddComponent<eng::BoxCollider>();
    s.door = doorGo->AddComponent<Door>();
    s.door->doorCollider = s.doorCollider;
    q->outDoor = s.door;
    return s;
}

struct OrderCase {
    const char* name;
    // Numbers passed straight to OnDoStep in this order, without touching any object.
    std::vector<int> reports;
    int completesOnReport;  // 1-based position of the report that completes the quest
};

class CollectOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(CollectOrder, CompletesOnTheLastDistinctNumberAndOpensItsDoor) {
    const OrderCase& c = GetParam();
    ChapterWorld world;
    CollectSetup s = AddCollectQuest(world, 3);
    // Gives the chapter a quest to move on to, so that completion can be read as CurrentQuest
    // going from 0 to 1.
    world.AddPlainQuests(1);
    GameManager* gm = world.StartChapter(0);
    for (size_t i = 0; i < c.reports.size(); ++i) {
        s.quest->OnDoStep(c.reports[i]);
        // i counts from 0 and completesOnReport from 1, hence the + 1. For {1, 1, 0, 2} with 4,
        // the first three reports must leave quest 0 current and the fourth must bring quest 1; an
        // early completion fails as well as a late one.
        EXPECT_EQ(gm->CurrentQuest(), static_cast<int>(i) + 1 >= c.completesOnReport ? 1 : 0) << "after report " << i;
    }
    // Distinct numbers in ascending order, whatever order they came in: {2, 0, 1} gives the same
    // list.
    EXPECT_EQ(s.quest->CompleteObjects(), (std::vector<int>{0, 1, 2}));
    // The door takes time to open, so its state and collider are read after a short run.
    world.w.Run(0.3);
    EXPECT_TRUE(s.door->GetState());
    EXPECT_FALSE(s.doorCollider->enabled());
}

// In {-1, 2, -1, 1, 0} just 2, 1 and 0 count towards the three objects, so the fifth report
// completes the quest.
INSTANTIATE_TEST_SUITE_P(CollectQuest, CollectOrder,
                         ::testing::Values(OrderCase{"InOrder", {0, 1, 2}, 3}, OrderCase{"AnyOrder", {2, 0, 1}, 3},
                                           OrderCase{"RepeatedNumberDoesNotCount", {1, 1, 0, 2}, 4},
                                           OrderCase{"ExitDoorNumberDoesNotCount", {-1, 2, -1, 1, 0}, 5}),
                         [](const ::testing::TestParamInfo<OrderCase>& p) { return std::string(p.param.name); });

TEST(CollectQuest, ACodeLockedExitOpensOnTheLastCollectableNotOnWalkingIntoIt) {
    ChapterWorld world;
    CollectSetup s = AddCollectQuest(world, 2);
    s.door->needPassword = true;
    world.AddPlainQuests(1);
    GameManager* gm = world.StartChapter(0);
    // Walking into the locked door early neither opens it nor completes the quest unplayed.
    s.door->OnTriggerEnter(*world.body);
    s.items[0]->OnTriggerEnter(*world.body);
    // Tried again with one of two objects collected, since partial progress must not unlock the
    // door either.
    s.door->OnTriggerEnter(*world.body);
    // Longer than the 0.3 s given to a door that does open, so a wrongly started opening would
    // show in the checks below.
    world.w.Run(0.5);
    EXPECT_EQ(gm->CurrentQuest(), 0);
    EXPECT_FALSE(s.door->GetState());
    EXPECT_TRUE(s.doorCollider->enabled());
    // The last collectable opens the lock along with the door.
    s.items[1]->OnTriggerEnter(*world.body);
    EXPECT_EQ(gm->CurrentQuest(), 1);
    world.w.Run(0.3);
    // Completing the quest clears the lock itself, so the door does not ask for a code afterwards.
    EXPECT_FALSE(s.door->needPassword);
    EXPECT_TRUE(s.door->GetState());
    EXPECT_FALSE(s.doorCollider->enabled());
}

struct TouchCase {
    const char* name;
    const char* contact;  // "body", "blue", "red" or "crate"
    bool collects;
};

class CollectableTouch : public ::testing::TestWithParam<TouchCase> {};

TEST_P(CollectableTouch, OnlyTheBodyAndTheHandsCollect) {
    const TouchCase& c = GetParam();
    ChapterWorld world;
    // Two items, so that one touch cannot complete the quest, which is the last of this chapter.
    CollectSetup s = AddCollectQuest(world, 2);
    world.StartChapter(0);
    // Names other than the three compared here fall through to the untagged crate.
    eng::Collider* contact = std::string(c.contact) == "body"   ? world.body
                             : std::string(c.contact) == "blue" ? world.blueHand
                             : std::string(c.contact) == "red"  ? world.redHand
                                                                : world.untagged;
    eng::LogCapture log;
    s.items[1]->OnTriggerEnter(*contact);
    EXPECT_EQ(s.items[1]->GetState(), c.collects);
    // A collected object is hidden, while a refused contact leaves it in the scene to be collected
    // later.
    EXPECT_EQ(s.items[1]->gameObject().activeSelf(), !c.collects);
    EXPECT_EQ(log.Contains("Collected item successfully"), c.collects);
    EXPECT_EQ(s.quest->CompleteObjects(), c.collects ? std::vector<int>{1} : std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(CollectQuest, CollectableTouch,
                         ::testing::Values(TouchCase{"PlayerBody", "body", true}, TouchCase{"BlueHand", "blue", true},
                                           TouchCase{"RedHand", "red", true}, TouchCase{"Untagged", "crate", false}),
                         [](const ::testing::TestParamInfo<TouchCase>& p) { return std::string(p.param.name); });

TEST(CollectQuest, TouchingACollectedObjectAgainReportsNothing) {
    ChapterWorld world;
    CollectSetup s = AddCollectQuest(world, 2);
    world.StartChapter(0);
    s.items[0]->OnInteract();
    // Opened after the first pickup, so the log holds just what the second one writes.
    eng::LogCapture log;
    s.items[0]->OnInteract();
    EXPECT_FALSE(log.Contains("Collected item successfully"));
    EXPECT_EQ(s.quest->CompleteObjects(), std::vector<int>{0});
}

TEST(CollectQuest, ObjectsOfALaterQuestWaitForTheirQuest) {
    ChapterWorld world;
    world.AddPlainQuests(1);
    CollectSetup later = AddCollectQuest(world, 2);
    GameManager* gm = world.StartChapter(0);
    // Quest 0 is current, so neither the object nor the door of quest 1 may react yet.
    later.items[0]->OnInteract();
    later.door->OnInteract();
    world.w.Run(0.5);
    EXPECT_FALSE(later.items[0]->GetState());
    EXPECT_TRUE(later.items[0]->gameObject().activeSelf());
    EXPECT_FALSE(later.door->GetState());
    EXPECT_TRUE(later.quest->CompleteObjects().empty());

    world.Advance();
    ASSERT_EQ(gm->CurrentQuest(), 1);
    // The same object as before: the refused touch must not have marked it as used.
    later.items[0]->OnInteract();
    EXPECT_TRUE(later.items[0]->GetState());
    EXPECT_EQ(later.quest->CompleteObjects(), std::vector<int>{0});
}

TEST(CollectQuest, ObjectsOfAnEarlierQuestStillReact) {
    ChapterWorld world;
    CollectSetup first = AddCollectQuest(world, 2);
    world.AddPlainQuests(2);
    world.Save(0, 0);
    GameManager* gm = world.StartChapter(0);
    world.Advance();  // moved on by scene logic with item 1 still lying there
    first.items[1]->OnInteract();
    EXPECT_TRUE(first.items[1]->GetState());
    // One of the two objects is still missing, so the earlier quest does not complete, and the
    // chapter stays on quest 1.
    EXPECT_EQ(gm->CurrentQuest(), 1);
}

TEST(CollectQuest, ClearedQuestShowsItsObjectsCollectedAndItsDoorOpenSilently) {
    ChapterWorld world;
    // Saved before the chapter starts, since the start is when the quests are set up as cleared or
    // open.
    world.Save(0, 1);
    // Has to be listening before StartChapter, because the restored objects write their lines
    // during it.
    eng::LogCapture log;
    CollectSetup s = AddCollectQuest(world, 2);
    world.AddPlainQuests(1);
    GameManager* gm = world.StartChapter(0);
    for (CollectableObject* item : s.items) {
        EXPECT_TRUE(item->GetState());
        EXPECT_FALSE(item->gameObject().activeSelf());
    }
    // Each of the two restored objects still logs its pickup, so the silence checked here is about
    // sounds and reports, not about the log.
    int collectedLines = 0;
    for (const auto& line : log.Texts()) collectedLines += line == "Collected item successfully";
    EXPECT_EQ(collectedLines, 2);
    EXPECT_TRUE(s.door->GetState());
    EXPECT_TRUE(s.quest->CompleteObjects().empty());  // nothing was reported
    EXPECT_EQ(gm->CurrentQuest(), 1);

    world.w.Run(0.4);
    EXPECT_FALSE(s.doorCollider->enabled());
    EXPECT_TRUE(world.Sounding().empty());  // the door opened without its sound
    // Restoring quest 0 must not complete it a second time and push the saved progress on to 2.
    EXPECT_EQ(world.player().currentQuest, 1);
}

TEST(CollectQuest, UnboundObjectIsReportedAndIgnored) {
    ChapterWorld world;
    world.AddPlainQuests(1);
    world.StartChapter(0);
    // In no quest's list, so it was given neither a quest nor a number and has nothing to report
    // to.
    auto* loose = world.w.Create("Loose")->template AddComponent<CollectableObject>();
    eng::LogCapture log;
    loose->OnInteract();
    EXPECT_FALSE(loose->GetState());
    EXPECT_TRUE(log.ContainsPart("not bound to a quest"));
}

TEST(ActiveQuest, BindsItsMachineAndSwitchesItOnInsteadOfOpeningTheDoor) {
    ChapterWorld world;
    CollectSetup s = AddCollectQuest<ActiveQuest>(world, 1);
    auto* quest = static_cast<ActiveQuest*>(s.quest);
    auto* machine = world.w.Create("Machine")->AddComponent<flowtest::FakeMachine>();
    quest->machine = machine;
    world.AddPlainQuests(1);
    GameManager* gm = world.StartChapter(0);
    EXPECT_EQ(machine->quest, quest);
    // The machine gets -1, which the order cases above show is not counted as a collectable.
    // FakeMachine starts at 99, so this also proves that the quest did set it.
    EXPECT_EQ(machine->index, -1);
    EXPECT_FALSE(machine->done);

    s.items[0]->OnInteract();
    EXPECT_EQ(machine->interactions, 1);
    EXPECT_EQ(gm->CurrentQuest(), 1);
    // Long enough for a door to open, so finding it shut means that it was not told to.
    world.w.Run(0.5);
    EXPECT_FALSE(s.door->GetState());
}

// A line of machines: the quest binds and powers every one of them, in play and on a restore.
TEST(ActiveQuest, PowersEveryMachineOfItsLine) {
    for (bool cleared : {false, true}) {
        SCOPED_TRACE(cleared ? "restored" : "played");
        ChapterWorld world;
        if (cleared) world.Save(0, 1);
        CollectSetup s = AddCollectQuest<ActiveQuest>(world, 1);
        auto* quest = static_cast<ActiveQuest*>(s.quest);
        auto* first = world.w.Create("HandMachine")->AddComponent<flowtest::FakeMachine>();
        auto* second = world.w.Create("Painter")->AddComponent<flowtest::FakeMachine>();
        // The single machine and the list are separate fields, and the quest has to serve both in
        // the same way.
        quest->machine = first;
        quest->machines = {eng::Ref<IInteractableObject>(second)};
        world.AddPlainQuests(1);
        world.StartChapter(0);
        for (flowtest::FakeMachine* m : {first, second}) {
            EXPECT_EQ(m->quest, quest);
            EXPECT_EQ(m->index, -1);
            EXPECT_EQ(m->done, cleared);
        }
        if (!cleared) s.items[0]->OnInteract();
        // On a restore the machines are put into their finished state through SetUp_DefaultState,
        // so OnInteract is not called on them.
        EXPECT_EQ(first->interactions, cleared ? 0 : 1);
        EXPECT_EQ(second->interactions, cleared ? 0 : 1);
        // Done either way: by the interaction in play, by the default state on a restore.
        EXPECT_TRUE(first->done && second->done);
    }
}

TEST(ActiveQuest, ClearedQuestStartsWithItsMachineDoneAndItsDoorOpen) {
    ChapterWorld world;
    world.Save(0, 1);
    CollectSetup s = AddCollectQuest<ActiveQuest>(world, 1);
    auto* machine = world.w.Create("Machine")->AddComponent<flowtest::FakeMachine>();
    static_cast<ActiveQuest*>(s.quest)->machine = machine;
    world.AddPlainQuests(1);
    world.StartChapter(0);
    EXPECT_TRUE(machine->done);
    EXPECT_EQ(machine->interactions, 0);
    // Here the door does stand open, unlike after a completion in play, where the machine is
    // switched on and the door stays shut.
    EXPECT_TRUE(s.door->GetState());
}

}  // namespace

namespace {

// The hint counts the steps of a quest of several: it starts at 0, each new step raises it,
// a repeated one does not, and the next quest's hint replaces it. A quest of one step and a
// quest that is not current show no count.
TEST(CollectQuest, TheHintCountsTheStepsDone) {
    ChapterWorld world;
    CollectSetup three = AddCollectQuest(world, 3);
    // A single object, so the hint of this quest carries no count when its turn comes.
    CollectSetup one = AddCollectQuest(world, 1);
    world.StartChapter(0);
    // The text is the table entry for hint_0, with the count added behind it.
    EXPECT_EQ(world.hintText->text, "Find the lever (0/3)");
    one.items[0]->OnInteract();  // a later quest's object does nothing yet
    EXPECT_EQ(world.hintText->text, "Find the lever (0/3)");
    // The third distinct number completes the quest, so (3/3) is not seen: the hint goes from
    // (2/3) to the text of the next quest.
    for (const auto& [step, shown] : std::vector<std::pair<int, std::string>>{{2, "Find the lever (1/3)"},
                                                                              {2, "Find the lever (1/3)"},
                                                                              {-1, "Find the lever (1/3)"},
                                                                              {0, "Find the lever (2/3)"},
                                                                              {1, "Hold the plate"}}) {
        three.quest->OnDoStep(step);
        EXPECT_EQ(world.hintText->text, shown) << "after step " << step;
    }
}

}  // namespace
