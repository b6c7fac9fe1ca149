// Levers, wall switches and the plain collectables (machine switch, battery, bear): which
// touches count, what each shows and plays, restoring them as already done, and the gate on
// props of later quests.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PropWorld.h"
#include "engine/core/Log.h"
#include "game/interaction/Battery.h"
#include "game/interaction/Bear.h"
#include "game/interaction/Lever.h"
#include "game/interaction/MachineSwitch.h"
#include "game/interaction/Switch.h"

namespace {

using proptest::ChapterWorld;
using proptest::StepQuest;

// A switch with its body and lamp, each starting in the default look.
struct SwitchParts {
    Switch* sw = nullptr;
    eng::MeshRenderer* body = nullptr;
    eng::MeshRenderer* lamp = nullptr;
    // Three separate materials, so a check can tell the unlit look, the lit body and the lit lamp
    // apart; a switch that put the lamp's material on its body would fail.
    eng::MaterialPtr off = eng::Material::Create("test_switch_off");
    eng::MaterialPtr onBody = eng::Material::Create("test_switch_on");
    eng::MaterialPtr onLamp = eng::Material::Create("test_lamp_on");
};

// Both renderers start with `off`, the same material that goes into defaultMaterial, so a test
// that finds `off` on them before a touch knows that starting the chapter did not light the
// switch.
SwitchParts MakeSwitch(ChapterWorld& world, const std::string& name = "Switch") {
    SwitchParts p;
    p.sw = proptest::MakeProp<Switch>(world, name);
    p.body = proptest::MakeRenderer(world, "Body", &p.sw->transform(), p.off);
    p.lamp = proptest::MakeRenderer(world, "Lamp", &p.sw->transform(), p.off);
    p.sw->switchMesh = p.body;
    p.sw->lightMesh = p.lamp;
    p.sw->defaultMaterial = p.off;
    p.sw->onSwitchMaterial = p.onBody;
    p.sw->onLightMaterial = p.onLamp;
    return p;
}

// The stick is a child object, so its localRotation is the swing alone, apart from the lever's own
// placing. It starts unrotated, which PropGate relies on when it checks that nothing moved.
Lever* MakeLever(ChapterWorld& world, const std::string& name = "Lever") {
    Lever* lever = proptest::MakeProp<Lever>(world, name);
    lever->leverStick = world.w.Create("Stick", &lever->transform());
    return lever;
}

// One row of the prop table: how to build the prop and what a counted touch must show. `make` is a
// function because every test builds its prop in a ChapterWorld of its own.
struct PropKind {
    const char* name;
    std::function<CollectableObject*(ChapterWorld&)> make;
    const char* sound;  // "" for none
    // Whether the object is still active after a counted touch. False also means that the
    // "Collected item successfully" line is expected.
    bool staysVisible;
};

const PropKind kKinds[] = {
    {"Lever", [](ChapterWorld& w) { return MakeLever(w); }, "SwitchMechanic", true},
    {"Switch", [](ChapterWorld& w) { return MakeSwitch(w).sw; }, "Switch", true},
    {"MachineSwitch", [](ChapterWorld& w) { return proptest::MakeProp<MachineSwitch>(w, "Part"); }, "", false},
    {"Battery", [](ChapterWorld& w) { return proptest::MakeProp<Battery>(w, "Battery"); }, "", false},
    {"Bear", [](ChapterWorld& w) { return proptest::MakeProp<Bear>(w, "Bear"); }, "", false},
};

void PrintTo(const PropKind& k, std::ostream* os) { *os << k.name; }

// Turns the table's "" into an empty list, so comparing with Sounding() then demands silence:
// "Switch" gives {"Switch"}, "" gives {}. The pointer is read at once, so a row must use "" and
// not null.
std::vector<std::string> SoundList(const char* sound) {
    return *sound ? std::vector<std::string>{sound} : std::vector<std::string>{};
}

struct Toucher {
    const char* name;
    // A pointer to member, because the table exists before any world does; a test resolves it
    // against its own world with world.*contact.
    eng::Collider* ChapterWorld::*contact;
    bool counts;
};

const Toucher kTouchers[] = {
    {"PlayerBody", &ChapterWorld::body, true},
    {"BlueHand", &ChapterWorld::blueHand, true},
    {"RedHand", &ChapterWorld::redHand, true},
    {"Untagged", &ChapterWorld::untagged, false},
};

void PrintTo(const Toucher& t, std::ostream* os) { *os << t.name; }

// Every prop is paired with every toucher: 5 kinds by 4 touchers make 20 cases, each in a fresh
// world.
class PropTouch : public ::testing::TestWithParam<std::tuple<PropKind, Toucher>> {};

TEST_P(PropTouch, CountingTouchesReportOnceWithTheirLookAndSound) {
    const auto& [kind, toucher] = GetParam();
    ChapterWorld world;
    StepQuest* quest = world.AddQuest<StepQuest>();
    CollectableObject* prop = kind.make(world);
    // The prop is the quest's only object and joins it before the chapter starts; a counted touch
    // must then be reported as step 0.
    quest->objects.emplace_back(prop);
    world.StartChapter(0);
    world.Silence();

    eng::LogCapture log;
    // The handler is called directly, without physics or a frame, so state, step, sound and
    // visibility must all be settled when it returns.
    prop->OnTriggerEnter(*(world.*toucher.contact));
    EXPECT_EQ(prop->GetState(), toucher.counts);
    EXPECT_EQ(quest->steps, toucher.counts ? std::vector<int>{0} : std::vector<int>{});
    EXPECT_EQ(world.Sounding(), toucher.counts ? SoundList(kind.sound) : std::vector<std::string>{});
    // A Battery touched by BlueHand gives !true || false, so it must be inactive; a Lever gives
    // !true || true and a Battery touched by Untagged gives !false, so both must stay active.
    EXPECT_EQ(prop->gameObject().activeSelf(), !toucher.counts || kind.staysVisible);
    // Only the props that disappear say so.
    EXPECT_EQ(log.Contains("Collected item successfully"), toucher.counts && !kind.staysVisible);

    // A second touch, once done, neither reports nor sounds again.
    world.Silence();
    // The direct call reaches the prop even when the first touch made its object inactive, so the
    // prop itself must remember that it is done.
    prop->OnTriggerEnter(*(world.*toucher.contact));
    EXPECT_EQ(quest->steps.size(), toucher.counts ? 1u : 0u);
    EXPECT_TRUE(world.Sounding().empty());
}

INSTANTIATE_TEST_SUITE_P(Switch, PropTouch,
                         ::testing::Combine(::testing::ValuesIn(kKinds), ::testing::ValuesIn(kTouchers)),
                         [](const auto& p) {
                             // Names read like "Lever_PlayerBody"; GoogleTest needs them unique
                             // and made of letters, digits and underscores.
                             return std::string(std::get<0>(p.param).name) + "_" + std::get<1>(p.param).name;
                         });

class PropGate : public ::testing::TestWithParam<PropKind> {};

TEST_P(PropGate, PropOfALaterQuestWaitsForItsQuest) {
    const PropKind& kind = GetParam();
    ChapterWorld world;
    // The plain quest takes index 0 and is current at the start, which leaves the prop's quest
    // waiting at index 1.
    world.AddPlainQuests(1);
    StepQuest* later = world.AddQuest<StepQuest>();
    CollectableObject* prop = kind.make(world);
    later->objects.emplace_back(prop);
    world.StartChapter(0);
    world.Silence();

    prop->OnTriggerEnter(*world.redHand);
    // Longer than the lever's one-second swing, so a handle wrongly set going by the refused touch
    // would show in the angle check.
    world.w.Run(1.2);
    EXPECT_FALSE(prop->GetState());
    EXPECT_TRUE(later->steps.empty());
    EXPECT_TRUE(prop->gameObject().activeSelf());
    EXPECT_TRUE(world.Sounding().empty());
    // The cast gives null for the other four kinds, so only the lever has its handle checked.
    if (auto* lever = dynamic_cast<Lever*>(prop)) {
        EXPECT_LT(proptest::AngleBetween(lever->leverStick->transform().localRotation(), eng::Quat(1, 0, 0, 0)), 0.01f);
    }

    world.Advance();
    // The same touch that was refused must count now: the refusal may not leave the prop marked as
    // done.
    prop->OnTriggerEnter(*world.redHand);
    EXPECT_TRUE(prop->GetState());
    EXPECT_EQ(later->steps, std::vector<int>{0});
    EXPECT_EQ(world.Sounding(), SoundList(kind.sound));
}

INSTANTIATE_TEST_SUITE_P(Switch, PropGate, ::testing::ValuesIn(kKinds),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Lever, HandleSwingsDownOverOneSecondAndStays) {
    ChapterWorld world;
    StepQuest* quest = world.AddQuest<StepQuest>();
    Lever* lever = MakeLever(world);
    quest->objects.emplace_back(lever);
    world.StartChapter(0);
    const eng::Quat down = eng::math::FromEulerDegrees({90, 0, 0});
    eng::Transform& stick = lever->leverStick->transform();

    lever->OnTriggerEnter(*world.body);
    world.w.Run(0.5);
    const float halfway = proptest::AngleBetween(stick.localRotation(), down);
    // The handle has 90 degrees to go. The wide limits only ask that it is under way at 0.5 s,
    // whatever the easing.
    EXPECT_GT(halfway, 5.f);
    EXPECT_LT(halfway, 85.f);
    world.w.Run(0.6);
    EXPECT_LT(proptest::AngleBetween(stick.localRotation(), down), 0.1f);
    // Runs on to 2.1 s after the touch, to catch a handle that loops or swings back.
    world.w.Run(1.0);
    EXPECT_LT(proptest::AngleBetween(stick.localRotation(), down), 0.1f);
}

TEST(Lever, RestoredAsPulledTurnsItsHandleWithoutTheMechanicSound) {
    ChapterWorld world;
    // Saved at quest 1 of chapter 0, so the lever's quest, index 0, is already behind the player;
    // the plain quest added below is the one at index 1.
    world.Save(0, 1);
    StepQuest* quest = world.AddQuest<StepQuest>();
    Lever* lever = MakeLever(world);
    quest->objects.emplace_back(lever);
    world.AddPlainQuests(1);
    world.StartChapter(0);
    EXPECT_TRUE(lever->GetState());
    // Restoring must not report the step again, as a touch would.
    EXPECT_TRUE(quest->steps.empty());
    EXPECT_TRUE(world.Sounding().empty());
    world.w.Run(1.1);
    EXPECT_LT(
        proptest::AngleBetween(lever->leverStick->transform().localRotation(), eng::math::FromEulerDegrees({90, 0, 0})),
        0.1f);
    EXPECT_TRUE(lever->gameObject().activeSelf());
}

TEST(Switch, TouchLightsTheBodyAndTheLamp) {
    ChapterWorld world;
    StepQuest* quest = world.AddQuest<StepQuest>();
    SwitchParts p = MakeSwitch(world);
    quest->objects.emplace_back(p.sw);
    world.StartChapter(0);
    EXPECT_EQ(p.body->sharedMaterial(), p.off);
    EXPECT_EQ(p.lamp->sharedMaterial(), p.off);

    p.sw->OnTriggerEnter(*world.blueHand);
    EXPECT_EQ(p.body->sharedMaterial(), p.onBody);
    EXPECT_EQ(p.lamp->sharedMaterial(), p.onLamp);
}

TEST(Switch, RestoredAsOnLightsUpSilently) {
    ChapterWorld world;
    world.Save(0, 1);
    StepQuest* quest = world.AddQuest<StepQuest>();
    SwitchParts p = MakeSwitch(world);
    quest->objects.emplace_back(p.sw);
    world.AddPlainQuests(1);
    world.StartChapter(0);
    // Starting the chapter is enough: state and both materials are checked without running a frame
    // or touching the switch.
    EXPECT_TRUE(p.sw->GetState());
    EXPECT_EQ(p.body->sharedMaterial(), p.onBody);
    EXPECT_EQ(p.lamp->sharedMaterial(), p.onLamp);
    EXPECT_TRUE(p.sw->gameObject().activeSelf());
    EXPECT_TRUE(quest->steps.empty());
    EXPECT_TRUE(world.Sounding().empty());
}

}  // namespace
