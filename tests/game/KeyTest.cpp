/*
 * Checks that a key's code reaches both the display and the keypad, and that the exit accepts that
 * same code. Keys are built inside an engine batch so that their fields are set before they wake,
 * when a loose key replaces its code with a drawn one. Touches are made by calling OnTriggerEnter
 * directly with the world's ready-made colliders. The last test joins the whole path: key, quest,
 * exit door, keypad and the move to the next quest.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/core/EscapeQuest.h"
#include "game/interaction/Key.h"
#include "game/minigames/Door.h"
#include "tests/game/ChapterWorld.h"

namespace {

using flowtest::ChapterWorld;
using flowtest::KeyColor;

// The engine owns the key, so the pointer is good only while c lives.
Key* MakeKey(ChapterWorld& c, std::vector<int> code, bool fixed) {
    c.w.engine.BeginBatch();
    auto* key = c.w.Create("Key")->AddComponent<Key>();
    key->passwords = std::move(code);
    key->isFixedPassword = fixed;
    c.w.engine.EndBatch();
    return key;
}

std::vector<eng::Color> Shown(const ChapterWorld& c) {
    std::vector<eng::Color> out;
    for (const eng::Image* i : c.codeImages) out.push_back(i->color);
    return out;
}

}  // namespace

TEST(Key, EveryTouchShowsTheSameCodeAgainOnTheDisplay) {
    ChapterWorld c;
    Key* key = MakeKey(c, {3, 1, 4, 1}, true);
    const std::vector<eng::Color> want{KeyColor(3), KeyColor(1), KeyColor(4), KeyColor(1)};
    for (eng::Collider* contact : {c.body, c.blueHand, c.redHand}) {
        // Hidden before each touch, so a visible display must come from that touch.
        c.panels->ActivePasswordPanel(false);
        key->OnTriggerEnter(*contact);
        EXPECT_TRUE(c.display->gameObject().activeSelf());
        EXPECT_EQ(Shown(c), want);
        EXPECT_EQ(c.keypad->CurrentPassword(), (std::vector<int>{3, 1, 4, 1}));
    }
    // Anything else touching it shows nothing.
    c.panels->ActivePasswordPanel(false);
    key->OnTriggerEnter(*c.untagged);
    EXPECT_FALSE(c.display->gameObject().activeSelf());
}

TEST(Key, ALooseKeyDrawsFourKeypadIndicesWhenItWakes) {
    ChapterWorld c;
    eng::Random::Seed(7);
    // The nines lie outside 0 to 8, so the range check fails if the code is not redrawn.
    Key* key = MakeKey(c, {9, 9, 9, 9}, false);
    ASSERT_EQ(key->GetPassword().size(), 4u);
    for (int p : key->GetPassword()) {
        EXPECT_GE(p, 0);
        EXPECT_LE(p, 8);
    }
    Key* fixed = MakeKey(c, {8, 8, 0, 2}, true);
    EXPECT_EQ(fixed->GetPassword(), (std::vector<int>{8, 8, 0, 2}));
}

// The code the exit demands is the one the key drew, not the keypad's default.
TEST(Key, TheLockedExitAsksForTheKeysDrawnCode) {
    ChapterWorld c;
    eng::Random::Seed(11);
    Key* key = MakeKey(c, {0, 1, 2, 3}, false);
    c.w.engine.BeginBatch();
    auto* exitDoor = c.w.Create("Exit")->AddComponent<Door>();
    auto* escape = c.w.Create("Escape")->AddComponent<EscapeQuest>();
    escape->doors.emplace_back(exitDoor);
    escape->key = key;
    c.w.engine.EndBatch();
    c.quests = {escape};
    c.StartChapter(0);
    c.w.Step();  // the quest hears the keypad from its first frame
    exitDoor->OnTriggerEnter(*c.body);
    EXPECT_TRUE(c.keypad->gameObject().activeSelf());
    EXPECT_EQ(c.keypad->CurrentPassword(), key->GetPassword());
    // Entering the drawn code finishes quest 0, which moves the chapter on to quest 1.
    for (int p : key->GetPassword()) c.keypad->OnBtnClick(p);
    EXPECT_EQ(c.gm->CurrentQuest(), 1);
}
