// Escape quests: doors that open as the player reaches them, the exit with and without a
// code key, and the correct-code event while another quest is current.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChapterWorld.h"
#include "game/core/EscapeQuest.h"
#include "game/minigames/Door.h"

namespace {

using flowtest::ChapterWorld;
using flowtest::FakeKey;

// Plain pointers to objects the world owns; key stays null when the quest was made without a code.
struct EscapeSetup {
    EscapeQuest* quest = nullptr;
    std::vector<Door*> doors;  // door 0 is the exit
    FakeKey* key = nullptr;
};

// Adds an escape quest with its doors as children, listed in the same order in the quest and in
// the result, so index 0 is the exit in both. An empty code means no key object, and the exit then
// asks for none. Call it before StartChapter, in the place the quest should take in the chapter.
EscapeSetup AddEscapeQuest(ChapterWorld& world, int doorCount, std::vector<int> code = {}) {
    EscapeSetup s;
    s.quest = world.AddQuest<EscapeQuest>();
    for (int i = 0; i < doorCount; ++i) {
        eng::GameObject* go = world.w.Create("Door" + std::to_string(i), &s.quest->transform());
        Door* door = go->AddComponent<Door>();
        door->doorCollider = go->AddComponent<eng::BoxCollider>();
        s.doors.push_back(door);
        s.quest->doors.emplace_back(door);
    }
    if (!code.empty()) {
        s.key = world.w.Create("Key")->AddComponent<FakeKey>();
        s.key->code = std::move(code);
        s.quest->key = s.key;
    }
    return s;
}

// Takes button indices, not digits, and runs the click handlers one after another without a frame
// in between.
void Press(ChapterWorld& world, const std::vector<int>& keys) {
    for (int k : keys) world.keys[static_cast<size_t>(k)]->onClick.Invoke();
}

// Also moves the world on by 0.4 s, because a door counts as open once its swing is over. Checks
// made after this call see that later state.
bool IsOpenAfterItsSwing(ChapterWorld& world, Door* door) {
    world.w.Run(0.4);
    return door->GetState();
}

TEST(EscapeQuest, DoorsOpenAsThePlayerReachesThemAndTheExitWithoutAKeyCompletes) {
    ChapterWorld world;
    EscapeSetup s = AddEscapeQuest(world, 3);
    world.AddPlainQuests(1);
    GameManager* gm = world.StartChapter(0);
    world.w.Step();
    // All doors start with needPassword set. That flag makes a door report the player's touch to
    // its quest, which then decides whether to unlock it.
    for (Door* d : s.doors) EXPECT_TRUE(d->needPassword);

    s.doors[1]->OnTriggerEnter(*world.body);
    EXPECT_FALSE(s.doors[1]->needPassword);
    EXPECT_TRUE(IsOpenAfterItsSwing(world, s.doors[1]));
    EXPECT_FALSE(s.doors[2]->GetState());
    EXPECT_EQ(gm->CurrentQuest(), 0);

    // The exit completes the quest within the contact itself: the current quest is already 1
    // before the door has had time to swing, and the keypad stays hidden.
    s.doors[0]->OnTriggerEnter(*world.body);
    EXPECT_EQ(gm->CurrentQuest(), 1);
    EXPECT_FALSE(world.keypad->gameObject().activeSelf());
    EXPECT_TRUE(IsOpenAfterItsSwing(world, s.doors[0]));
}

// Touching the exit does not finish the quest here. It loads the key's code into keypad and
// display and opens the keypad; the door and the quest then wait for the correct-code event.
TEST(EscapeQuest, ExitWithAKeyAsksForTheCodeAndOpensOnTheRightOne) {
    ChapterWorld world;
    EscapeSetup s = AddEscapeQuest(world, 2, {2, 2, 5, 8});
    world.AddPlainQuests(1);
    GameManager* gm = world.StartChapter(0);
    world.w.Step();

    s.doors[0]->OnTriggerEnter(*world.body);
    ASSERT_TRUE(world.keypad->gameObject().activeSelf());
    EXPECT_EQ(world.keypad->CurrentPassword(), (std::vector<int>{2, 2, 5, 8}));
    EXPECT_EQ(world.codeImages[1]->color, flowtest::KeyColor(2));
    EXPECT_EQ(world.codeImages[3]->color, flowtest::KeyColor(8));
    EXPECT_EQ(gm->CurrentQuest(), 0);

    // Wrong in the last place alone. The keypad stays up with a fresh entry, so the right code can
    // follow without touching the door again.
    Press(world, {2, 2, 5, 7});
    EXPECT_TRUE(world.keypad->gameObject().activeSelf());
    EXPECT_EQ(gm->CurrentQuest(), 0);
    EXPECT_FALSE(IsOpenAfterItsSwing(world, s.doors[0]));

    Press(world, {2, 2, 5, 8});
    EXPECT_FALSE(world.keypad->gameObject().activeSelf());
    EXPECT_EQ(gm->CurrentQuest(), 1);
    EXPECT_TRUE(IsOpenAfterItsSwing(world, s.doors[0]));
}

// The correct-code event is shared by its listeners, so an escape quest hears it even when the
// code was meant for something else. Here the escape is quest 1 while quest 0 is current, and the
// matching code must neither unlock its door nor advance the chapter.
TEST(EscapeQuest, CorrectCodeWhileAnotherQuestIsCurrentChangesNothing) {
    ChapterWorld world;
    world.AddPlainQuests(1);
    EscapeSetup s = AddEscapeQuest(world, 1, {1, 2, 3, 4});
    GameManager* gm = world.StartChapter(0);
    world.w.Step();
    world.keypad->SetCurrentPassword({1, 2, 3, 4});
    world.panels->ActivePasswordEnterPanel(true);
    Press(world, {1, 2, 3, 4});
    EXPECT_FALSE(world.keypad->gameObject().activeSelf());  // the keypad itself took the code
    EXPECT_EQ(gm->CurrentQuest(), 0);
    EXPECT_FALSE(IsOpenAfterItsSwing(world, s.doors[0]));
    EXPECT_TRUE(s.doors[0]->needPassword);
}

// The doors hand the touch on, but their quest is not the current one, so even the exit without a
// key must not advance the chapter.
TEST(EscapeQuest, DoorsOfALaterEscapeIgnoreThePlayer) {
    ChapterWorld world;
    world.AddPlainQuests(1);
    EscapeSetup s = AddEscapeQuest(world, 2);
    GameManager* gm = world.StartChapter(0);
    world.w.Step();
    s.doors[1]->OnTriggerEnter(*world.body);
    s.doors[0]->OnTriggerEnter(*world.body);
    EXPECT_FALSE(IsOpenAfterItsSwing(world, s.doors[1]));
    EXPECT_EQ(gm->CurrentQuest(), 0);
}

TEST(EscapeQuest, ClearedEscapeStartsWithEveryDoorOpen) {
    ChapterWorld world;
    // The save puts chapter 0 at quest 1, so the escape at place 0 counts as cleared when the
    // chapter starts.
    world.Save(0, 1);
    EscapeSetup s = AddEscapeQuest(world, 3, {0, 1, 2, 3});
    world.AddPlainQuests(1);
    world.StartChapter(0);
    // Checked before any frame runs: the doors are open from the start and do not swing. They are
    // restored open without being unlocked, so needPassword stays set, and no door sound plays.
    for (Door* d : s.doors) {
        EXPECT_TRUE(d->GetState());
        EXPECT_TRUE(d->needPassword);
    }
    world.w.Run(0.4);
    EXPECT_TRUE(world.Sounding().empty());
}

TEST(EscapeQuest, DestroyingTheQuestLeavesNoHandlerOnTheCodeEvent) {
    ChapterWorld world;
    EscapeSetup s = AddEscapeQuest(world, 1);
    world.StartChapter(0);
    world.w.Step();
    EXPECT_EQ(PasswordEnterPanel::OnCorrectPassword.Count(), 1u);
    // The count is read after a further frame, which lets the destruction go through and the quest
    // take its handler off the event.
    world.w.engine.Destroy(&s.quest->gameObject());
    world.w.Step();
    EXPECT_TRUE(PasswordEnterPanel::OnCorrectPassword.Empty());
}

// Another owner's handler on the code event (a second keypad listener) outlives the quest.
TEST(EscapeQuest, DestroyingTheQuestRemovesOnlyItsOwnHandler) {
    ChapterWorld world;
    EscapeSetup s = AddEscapeQuest(world, 1);
    int heard = 0;
    int owner = 0;
    // The address of a local variable serves as the owner's identity; its value is not used.
    PasswordEnterPanel::OnCorrectPassword.Add([&heard] { ++heard; }, &owner);
    world.StartChapter(0);
    world.w.Step();
    world.w.engine.Destroy(&s.quest->gameObject());
    world.w.Step();
    ASSERT_EQ(PasswordEnterPanel::OnCorrectPassword.Count(), 1u);
    PasswordEnterPanel::OnCorrectPassword.Invoke();
    EXPECT_EQ(heard, 1);
    // The event outlives this test while the handler refers to a local variable, so it has to be
    // taken off before the test returns.
    PasswordEnterPanel::OnCorrectPassword.RemoveOwner(&owner);
}

}  // namespace
