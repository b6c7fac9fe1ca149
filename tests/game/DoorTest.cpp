// Quest exit doors (opening, sound, closing, the quest gate, code locks) and the keypad with
// its code display.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChapterWorld.h"
#include "HandWorld.h"
#include "engine/core/Log.h"
#include "game/minigames/Door.h"
#include "game/minigames/PasswordEnterPanel.h"

namespace {

using flowtest::ChapterWorld;
using flowtest::KeyColor;

// A quest that writes down the numbers its objects report.
struct StepRecorder : flowtest::PlainQuest {
    std::vector<int> steps;
    // Keeps the order and any repeats, so a comparison with the whole list also catches a step
    // reported twice.
    void OnDoStep(int n) override { steps.push_back(n); }
};

// Plain pointers into the world's objects; they are valid as long as that world lives.
struct DoorSetup {
    Door* door = nullptr;
    eng::BoxCollider* collider = nullptr;
    eng::Transform* leaf = nullptr;
};

// Builds a door under the quest's transform and binds it last, once leaf, collider and
// needPassword are in place. The index is the number the door reports to its quest, and the final
// false starts it closed.
DoorSetup AddDoor(ChapterWorld& world, BaseQuest* quest, int index, bool needPassword = false) {
    DoorSetup s;
    eng::GameObject* go = world.w.Create("Door", &quest->transform());
    s.leaf = &world.w.Create("Leaf", &go->transform())->transform();
    s.collider = go->AddComponent<eng::BoxCollider>();
    s.door = go->AddComponent<Door>();
    s.door->leaf = s.leaf;
    s.door->doorCollider = s.collider;
    s.door->needPassword = needPassword;
    s.door->SetUp_DefaultState(quest, index, false);
    return s;
}

// Angle in degrees still to turn from the current local rotation to the given one. The inverse of
// the current rotation times the target is the remaining turn: a leaf at 30 degrees with a target
// of 100 about the same axis gives 70, and a leaf on target gives about 0.
float AngleTo(const eng::Transform& t, const eng::Vec3& euler) {
    return glm::degrees(glm::angle(glm::inverse(t.localRotation()) * eng::math::FromEulerDegrees(euler)));
}

// The comparison adds 1 for a match and 0 otherwise, so {"a", "b", "a"} counted for "a" gives 2.
int CountOf(const std::vector<std::string>& v, const std::string& s) {
    int n = 0;
    for (const auto& e : v) n += e == s;
    return n;
}

TEST(Door, OpeningInPlaySwingsTheLeafSoundsOnceAndClearsTheDoorway) {
    ChapterWorld world;
    auto* quest = world.AddQuest<StepRecorder>();
    world.StartChapter(0);
    DoorSetup s = AddDoor(world, quest, -1);
    s.door->OnInteract();
    // The two runs bracket the moment of opening: at 0.28 s the door still counts as shut and
    // blocks the way, at 0.32 s it counts as open and its collider is off. A change to the swing's
    // length has to move both numbers.
    world.w.Run(0.28);
    EXPECT_FALSE(s.door->GetState());
    EXPECT_TRUE(s.collider->enabled());
    world.w.Run(0.04);
    EXPECT_TRUE(s.door->GetState());
    EXPECT_FALSE(s.collider->enabled());
    // Comparing the whole list proves that one sound played, not merely that this one was among
    // them.
    EXPECT_EQ(world.Sounding(), std::vector<std::string>{"Door_Open"});
    world.w.Run(0.5);
    EXPECT_LT(AngleTo(*s.leaf, s.door->openAngles), 0.1f);

    // The opening sound is cleared first, so that an empty list afterwards means the second
    // interaction was ignored.
    world.Silence();
    s.door->OnInteract();  // already open
    world.w.Run(0.5);
    EXPECT_TRUE(world.Sounding().empty());
}

// Closing is final here: an interaction that opened the door before CloseDoor has no effect after
// it.
TEST(Door, ClosedByAPlatformItStaysClosed) {
    ChapterWorld world;
    auto* quest = world.AddQuest<StepRecorder>();
    world.StartChapter(0);
    DoorSetup s = AddDoor(world, quest, -1);
    s.door->OnInteract();
    world.w.Run(1.0);
    world.Silence();

    // No frame runs before the checks below, so the doorway must be blocked and the sound started
    // within the call itself, without waiting for the leaf to swing back.
    s.door->CloseDoor();
    EXPECT_TRUE(s.collider->enabled());
    EXPECT_EQ(world.Sounding(), std::vector<std::string>{"Door_Close"});
    s.door->OnInteract();
    world.w.Run(1.0);
    EXPECT_TRUE(s.collider->enabled());
    EXPECT_LT(AngleTo(*s.leaf, {0, 0, 0}), 0.1f);
}

// Contact matters to a door with a code alone. Without one, walking in neither opens the door nor
// reports step 3 to the quest; OnInteract is what opens it.
TEST(Door, WithoutACodeThePlayerWalkingInDoesNothing) {
    ChapterWorld world;
    auto* quest = world.AddQuest<StepRecorder>();
    world.StartChapter(0);
    DoorSetup s = AddDoor(world, quest, 3);
    s.door->OnTriggerEnter(*world.body);
    world.w.Run(0.5);
    EXPECT_FALSE(s.door->GetState());
    EXPECT_TRUE(quest->steps.empty());
}

TEST(Door, WithACodeItReportsToItsQuestInsteadOfOpening) {
    ChapterWorld world;
    auto* quest = world.AddQuest<StepRecorder>();
    world.StartChapter(0);
    DoorSetup s = AddDoor(world, quest, 3, true);
    s.door->OnTriggerEnter(*world.blueHand);  // only the player's body counts
    s.door->OnTriggerEnter(*world.body);
    world.w.Run(0.5);
    // One entry from two contacts: the hand's was dropped and the body's passed on the door's
    // index. Opening is left to the quest, so the door is still shut.
    EXPECT_EQ(quest->steps, std::vector<int>{3});
    EXPECT_FALSE(s.door->GetState());

    // The flag clears at once, but GetState follows after the swing, hence the run before the last
    // check.
    s.door->UnlockPasword();
    EXPECT_FALSE(s.door->needPassword);
    world.w.Run(0.5);
    EXPECT_TRUE(s.door->GetState());
}

// The plain quest holds place 0 and this door's quest place 1. The first interaction comes too
// early and is dropped, not remembered: after the chapter advances, the door needs a second one to
// open.
TEST(Door, DoorOfALaterQuestWaitsForTheChapterToReachIt) {
    ChapterWorld world;
    world.AddPlainQuests(1);
    auto* later = world.AddQuest<StepRecorder>();
    world.StartChapter(0);
    DoorSetup s = AddDoor(world, later, -1);
    s.door->OnInteract();
    world.w.Run(0.5);
    EXPECT_FALSE(s.door->GetState());
    world.Advance();
    s.door->OnInteract();
    world.w.Run(0.5);
    EXPECT_TRUE(s.door->GetState());
}

TEST(Door, UnboundDoorIsReportedAndStaysShut) {
    ChapterWorld world;
    world.AddPlainQuests(1);
    world.StartChapter(0);
    // Created without SetUp_DefaultState, so the door has no quest to ask. The interaction must
    // log the reason and leave it shut.
    auto* door = world.w.Create("Loose")->AddComponent<Door>();
    eng::LogCapture log;
    door->OnInteract();
    world.w.Run(0.5);
    EXPECT_FALSE(door->GetState());
    EXPECT_TRUE(log.ContainsPart("not bound to a quest"));
}

// The last three fields are the outcome: how often the correct-code event fires, whether the
// keypad is still showing, and how many presses remain in the entry.
struct KeypadCase {
    const char* name;
    std::vector<int> code;
    std::vector<int> presses;
    int correctEvents;
    bool openAfter;
    size_t answerAfter;
};

class Keypad : public ::testing::TestWithParam<KeypadCase> {};

// Sends the presses through the buttons' click handlers, as a player's taps would go, and then
// looks at the event, the panel and the entry. The code is judged when the fourth press arrives;
// right or wrong, the entry is empty afterwards.
TEST_P(Keypad, ChecksEveryFourthPress) {
    const KeypadCase& c = GetParam();
    ChapterWorld world;
    world.AddPlainQuests(1);
    world.StartChapter(0);
    int raised = 0;
    PasswordEnterPanel::OnCorrectPassword.Add([&raised] { ++raised; });
    world.keypad->SetCurrentPassword(c.code);
    world.panels->ActivePasswordEnterPanel(true);
    for (int k : c.presses) world.keys[static_cast<size_t>(k)]->onClick.Invoke();
    EXPECT_EQ(raised, c.correctEvents);
    EXPECT_EQ(world.keypad->gameObject().activeSelf(), c.openAfter);
    EXPECT_EQ(world.keypad->Answer().size(), c.answerAfter);
}

// Presses are taken in fours. In RightCodeAfterAWrongOne the first group is 1, 3, 1, 4, which is
// wrong and is cleared, so 3, 1, 4, 1 starts from an empty entry and matches. Three presses leave
// three entries and an open keypad, because nothing has been judged yet.
INSTANTIATE_TEST_SUITE_P(
    PasswordEnterPanel, Keypad,
    ::testing::Values(KeypadCase{"RightCode", {3, 1, 4, 1}, {3, 1, 4, 1}, 1, false, 0},
                      KeypadCase{"RepeatedIndex", {2, 2, 7, 7}, {2, 2, 7, 7}, 1, false, 0},
                      KeypadCase{"NinthButtonIsAValidEntry", {8, 0, 8, 0}, {8, 0, 8, 0}, 1, false, 0},
                      KeypadCase{"WrongCodeClearsTheEntry", {3, 1, 4, 1}, {3, 1, 4, 2}, 0, true, 0},
                      KeypadCase{"RightCodeAfterAWrongOne", {3, 1, 4, 1}, {1, 3, 1, 4, 3, 1, 4, 1}, 1, false, 0},
                      KeypadCase{"ThreePressesWaitForTheFourth", {3, 1, 4, 1}, {3, 1, 4}, 0, true, 3}),
    [](const ::testing::TestParamInfo<KeypadCase>& p) { return std::string(p.param.name); });

// Four presses of a wrong code give four taps and one buzz. The buzz must be last, so the fourth
// press makes its tap before the code is judged.
TEST(PasswordEnterPanel, EveryPressTapsAndAWrongCodeBuzzes) {
    ChapterWorld world;
    world.keypad->SetCurrentPassword({0, 0, 0, 0});
    world.panels->ActivePasswordEnterPanel(true);
    for (int k : {1, 2, 3, 4}) world.keys[static_cast<size_t>(k)]->onClick.Invoke();
    const std::vector<std::string> sounds = world.Sounding();
    EXPECT_EQ(CountOf(sounds, "PasswordTap"), 4);
    EXPECT_EQ(CountOf(sounds, "PasswordWrong"), 1);
    EXPECT_EQ(sounds.back(), "PasswordWrong");
}

// Slot i of the display takes the colour of the button whose index stands at position i of the
// code. The repeated 6 shows that two slots may share a colour. Setting the code is enough; no
// panel has to be opened.
TEST(PasswordEnterPanel, CodePaintsTheDisplayWithTheButtonColours) {
    ChapterWorld world;
    world.keypad->SetCurrentPassword({6, 6, 0, 8});
    EXPECT_EQ(world.codeImages[0]->color, KeyColor(6));
    EXPECT_EQ(world.codeImages[1]->color, KeyColor(6));
    EXPECT_EQ(world.codeImages[2]->color, KeyColor(0));
    EXPECT_EQ(world.codeImages[3]->color, KeyColor(8));
}

struct BadCodeCase {
    const char* name;
    std::vector<int> code;
};

class BadCode : public ::testing::TestWithParam<BadCodeCase> {};

// A code is accepted when it has four entries that are all indices of existing buttons; 8 is valid
// and 9 is not. A rejected code leaves both the stored code and the painted display alone, so a
// good code is set first to have something to lose.
TEST_P(BadCode, IsIgnoredAndThePreviousCodeStays) {
    ChapterWorld world;
    world.keypad->SetCurrentPassword({1, 2, 3, 4});
    world.keypad->SetCurrentPassword(GetParam().code);
    EXPECT_EQ(world.keypad->CurrentPassword(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(world.codeImages[0]->color, KeyColor(1));
}

INSTANTIATE_TEST_SUITE_P(PasswordEnterPanel, BadCode,
                         ::testing::Values(BadCodeCase{"ThreeEntries", {1, 2, 3}},
                                           BadCodeCase{"FiveEntries", {1, 2, 3, 4, 5}},
                                           BadCodeCase{"IndexWithNoButton", {1, 2, 9, 4}},
                                           BadCodeCase{"NegativeIndex", {-1, 2, 3, 4}}),
                         [](const ::testing::TestParamInfo<BadCodeCase>& p) { return std::string(p.param.name); });

// Closing with two presses entered must not carry them over, or the next player's second press
// would already complete a group of four.
TEST(PasswordEnterPanel, ReopeningStartsWithAnEmptyEntry) {
    ChapterWorld world;
    world.panels->ActivePasswordEnterPanel(true);
    world.keys[5]->onClick.Invoke();
    world.keys[6]->onClick.Invoke();
    world.panels->ActivePasswordEnterPanel(false);
    world.panels->ActivePasswordEnterPanel(true);
    EXPECT_TRUE(world.keypad->Answer().empty());
}

// The keypad's own controls, as the in-game canvas gives them: a close and a clear button and
// one slot per code position showing what has been entered.
struct KeypadControls {
    // These point at objects owned by the world, with the slots held in code order.
    eng::Button* close = nullptr;
    eng::Button* clear = nullptr;
    std::vector<eng::Image*> entered;
};

// Creates the controls as children of the keypad and hands them to the panel. The tests call it
// before opening the keypad, so the buttons and slots are in place when it appears.
KeypadControls AddKeypadControls(ChapterWorld& world) {
    KeypadControls c;
    eng::Transform* keypad = &world.keypad->transform();
    c.close = world.w.Create("Close", keypad)->AddComponent<eng::Button>();
    c.clear = world.w.Create("Clear", keypad)->AddComponent<eng::Button>();
    world.keypad->closeButton = c.close;
    world.keypad->clearButton = c.clear;
    // The panel and the returned list receive the slots in the same order, so entered[i] stands
    // for position i of the code.
    for (int i = 0; i < PasswordEnterPanel::kCodeLength; ++i) {
        c.entered.push_back(world.w.Create(fmt::format("Entered{}", i), keypad)->AddComponent<eng::Image>());
        world.keypad->enteredImages.emplace_back(c.entered.back());
    }
    return c;
}

// Copies the colours in slot order, so that a whole row can be compared at one moment and later
// changes to the images do not alter the result.
std::vector<eng::Color> EnteredColors(const KeypadControls& c) {
    std::vector<eng::Color> out;
    for (const eng::Image* image : c.entered) out.push_back(image->color);
    return out;
}

// Follows the row of slots through an entry: all empty on opening, filled from the left as buttons
// are pressed, and empty again once the fourth press has proved the code wrong.
TEST(PasswordEnterPanel, ShowsTheEnteredColoursAsTheyArePressedAndEmptiesThemOnAWrongCode) {
    ChapterWorld world;
    KeypadControls c = AddKeypadControls(world);
    world.keypad->SetCurrentPassword({1, 1, 1, 1});
    world.panels->ActivePasswordEnterPanel(true);
    const eng::Color empty = world.keypad->emptyColor;
    EXPECT_EQ(EnteredColors(c), (std::vector<eng::Color>{empty, empty, empty, empty}));
    world.keys[6]->onClick.Invoke();
    world.keys[0]->onClick.Invoke();
    EXPECT_EQ(EnteredColors(c), (std::vector<eng::Color>{KeyColor(6), KeyColor(0), empty, empty}));
    world.keys[6]->onClick.Invoke();
    world.keys[8]->onClick.Invoke();  // wrong: the entry starts again
    EXPECT_EQ(EnteredColors(c), (std::vector<eng::Color>{empty, empty, empty, empty}));
}

// Clearing has to drop all three presses. Were they kept, the next press would complete 3, 1, 5, 3
// as a wrong code, the remaining 1, 4, 1 would wait for a fourth, and the event would not fire.
TEST(PasswordEnterPanel, ClearStartsTheEntryAgainWithoutClosing) {
    ChapterWorld world;
    KeypadControls c = AddKeypadControls(world);
    int raised = 0;
    PasswordEnterPanel::OnCorrectPassword.Add([&raised] { ++raised; });
    world.keypad->SetCurrentPassword({3, 1, 4, 1});
    world.panels->ActivePasswordEnterPanel(true);
    for (int k : {3, 1, 5}) world.keys[static_cast<size_t>(k)]->onClick.Invoke();
    c.clear->onClick.Invoke();
    EXPECT_TRUE(world.keypad->Answer().empty());
    EXPECT_EQ(EnteredColors(c)[0], world.keypad->emptyColor);
    EXPECT_TRUE(world.keypad->gameObject().activeSelf());
    for (int k : {3, 1, 4, 1}) world.keys[static_cast<size_t>(k)]->onClick.Invoke();
    EXPECT_EQ(raised, 1);
}

// The close button takes both panels down together and must not pass for a solved code, which is
// why the event count is checked as well as the visibility.
TEST(PasswordEnterPanel, CloseHidesTheKeypadAndTheCodeDisplayWithoutTheCode) {
    ChapterWorld world;
    KeypadControls c = AddKeypadControls(world);
    int raised = 0;
    PasswordEnterPanel::OnCorrectPassword.Add([&raised] { ++raised; });
    world.keypad->SetCurrentPassword({3, 1, 4, 1});
    world.panels->ActivePasswordPanel(true);
    world.panels->ActivePasswordEnterPanel(true);
    world.keys[3]->onClick.Invoke();
    c.close->onClick.Invoke();
    EXPECT_FALSE(world.keypad->gameObject().activeSelf());
    EXPECT_FALSE(world.display->gameObject().activeSelf());
    EXPECT_EQ(raised, 0);
    world.panels->ActivePasswordEnterPanel(true);  // opened again: a fresh entry
    EXPECT_TRUE(world.keypad->Answer().empty());
}

// Solving the code ends in the same state as the close button: keypad and code display both
// hidden.
TEST(PasswordEnterPanel, TheRightCodeHidesTheCodeDisplayToo) {
    ChapterWorld world;
    world.keypad->SetCurrentPassword({2, 2, 2, 2});
    world.panels->ActivePasswordPanel(true);
    world.panels->ActivePasswordEnterPanel(true);
    for (int i = 0; i < 4; ++i) world.keys[2]->onClick.Invoke();
    EXPECT_FALSE(world.keypad->gameObject().activeSelf());
    EXPECT_FALSE(world.display->gameObject().activeSelf());
}

TEST(PasswordShowPanel, ShowsAndHidesThroughThePanelManager) {
    ChapterWorld world;
    world.panels->ActivePasswordPanel(true);
    EXPECT_TRUE(world.display->gameObject().activeSelf());
    // Paints the slots directly from a list of colours, without a code. Two colours are enough for
    // the first two slots.
    world.display->SetPwdImage({KeyColor(3), KeyColor(4)});
    EXPECT_EQ(world.codeImages[1]->color, KeyColor(4));
    world.panels->ActivePasswordPanel(false);
    EXPECT_FALSE(world.display->gameObject().activeSelf());
}

}  // namespace

namespace {

// A player resuming at the quest after a door stands where that door's leaf swings. Restored
// open, the leaf is open from the first frame: it never sweeps through the doorway, and the
// player stays put.
TEST(Door, RestoredOpenAsTheQuestResumesItDoesNotShoveThePlayer) {
    handtest::HandWorld h;
    eng::GameObject* doorGo = h.w.Create("Door");
    doorGo->transform().SetPosition({0, 0, 1});
    eng::GameObject* leafGo = h.w.Create("Leaf", &doorGo->transform());
    leafGo->SetLayer(2);
    // The leaf hangs from its hinge at x = -0.78 and its box is centred 0.78 further along, so
    // when closed it spans -0.78 to 0.78, centred on the door.
    leafGo->transform().SetLocalPosition({-0.78f, 0, 0});
    auto* leafBox = leafGo->AddComponent<eng::BoxCollider>();
    leafBox->size = {1.56f, 2.45f, 0.12f};
    leafBox->center = {0.78f, 1.23f, 0};
    auto* door = doorGo->AddComponent<Door>();
    door->leaf = &leafGo->transform();
    door->doorCollider = leafBox;
    door->openAngles = {0, 100, 0};  // swings toward the player
    // The hinge is 0.78 to the side and 0.75 ahead of this spot, about 1.08 away, while the leaf
    // is 1.56 long. The player therefore stands within the leaf's reach.
    h.motor->SetPosition({0, 0, 0.25f}, true);
    h.w.Run(1.0);  // settled on the floor
    // Measured after the settling run, so that the drop onto the floor is not mistaken for a push
    // by the door.
    const eng::Vec3 standing = h.motor->TransientPosition();

    // The true restores the door as already open. With its collider off and the leaf at its open
    // angle, a full second of physics may move the player by less than 2 cm.
    door->SetUp_DefaultState(h.quest, 0, true);
    h.w.Run(1.0);
    EXPECT_LT(glm::length(h.motor->TransientPosition() - standing), 0.02f);
    EXPECT_TRUE(door->GetState());
    EXPECT_FALSE(leafBox->enabled());
    EXPECT_LT(AngleTo(*door->leaf, door->openAngles), 0.1f);
}

}  // namespace
