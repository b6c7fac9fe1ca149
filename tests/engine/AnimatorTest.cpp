/*
 * Plays clips and state machines written as JSON text and checks the pose, the current state and
 * the events after known amounts of time. The Rig tests call Advance with their own seconds; the
 * clock, scene-file and bad-clip tests step a whole world instead. Clip events reach AnimEventSink
 * by the method names it registers, and its list of calls is what the tests compare. Tests that
 * read clip files point the shared asset root at a temporary folder and empty the clip cache, so
 * that neither leaks into other tests.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFile.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using eng::AnimationClip;
using eng::AnimationClipPtr;
using eng::Animator;
using eng::Vec3;
using eng::Vec4;

// Records the clip events it receives, with their arguments.
class AnimEventSink : public eng::Behaviour {
public:
    // In order of arrival, arguments included, so one comparison checks order, count and values
    // together.
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    void Count(int n) { calls.push_back("Count " + std::to_string(n)); }
    // Written as whole hundredths, 0.5 as "Volume 50", to keep float formatting out of the
    // comparison.
    void Volume(float v) { calls.push_back("Volume " + std::to_string(static_cast<int>(v * 100))); }
    void Say(std::string s) { calls.push_back("Say " + s); }
    // Changes state from inside an event, while Advance is still at work on the clip that sent it.
    // Needs an Animator on the same object.
    void Jump(const std::string& state) {
        calls.push_back("Jump " + state);
        GetComponent<Animator>()->Play(state);
    }
    // A clip's "method" is matched with the names given here, not with the C++ members; a method
    // left out would count as unknown.
    static void Describe(eng::TypeBuilder<AnimEventSink>& t) {
        t.Method("Ping", &AnimEventSink::Ping)
            .Method("Count", &AnimEventSink::Count)
            .Method("Volume", &AnimEventSink::Volume)
            .Method("Say", &AnimEventSink::Say)
            .Method("Jump", &AnimEventSink::Jump);
    }
};

// Takes its base's methods through Inherit.
class AnimEventSinkChild : public AnimEventSink {
public:
    // Registers nothing of its own, so a Ping that arrives here shows that inherited methods are
    // found.
    static void Describe(eng::TypeBuilder<AnimEventSinkChild>& t) { t.Inherit<AnimEventSink>(); }
};

// Bad text is a test failure and a null result, but does not stop the caller, so a test that goes
// on to read the clip asserts it first. The name "test" is what error messages call the clip.
AnimationClipPtr ClipFrom(const std::string& text) {
    std::string error;
    auto clip = AnimationClip::FromJson(eng::ParseJson(text), "test", error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

// One object with an animator of the given states, each playing the clip set for it.
struct Rig {
    // The members are initialized in this order, each from the ones before it: the world, its
    // object, then the sink on that object.
    test::TestWorld w;
    eng::GameObject* go = w.Create("Rig");
    AnimEventSink* sink = go->AddComponent<AnimEventSink>();
    Animator* anim = nullptr;

    // clips[i] goes to states[i], so there may be fewer clips than states but not more.
    void Make(std::vector<eng::AnimatorState> states, std::vector<eng::AnimatorTransition> transitions,
              std::vector<AnimationClipPtr> clips) {
        // Built inactive so the clips are in place before the animator wakes.
        go->SetActive(false);
        anim = go->AddComponent<Animator>();
        anim->states = std::move(states);
        anim->transitions = std::move(transitions);
        // The names are read from anim->states, since `states` has been moved from by now.
        for (size_t i = 0; i < clips.size(); ++i) anim->SetClip(anim->states[i].name, clips[i]);
        go->SetActive(true);
    }
    // One state and no transitions, so nothing but the clip's own time and events is at work.
    void One(const std::string& clipText) { Make({{"Main", "", 1}}, {}, {ClipFrom(clipText)}); }
};

}  // namespace

ENG_REGISTER_COMPONENT(AnimEventSink)
ENG_REGISTER_COMPONENT(AnimEventSinkChild)

// ---------------------------------------------------------------- sampling

TEST(AnimationClip, SamplesKeysAndBlendsBetweenThem) {
    // No "length" is given, so it comes from the keys. The first key sits at 0.5 to leave room for
    // a sample before it.
    const auto clip = ClipFrom(R"({ "curves": [
        { "property": "position", "keys": [ { "time": 0.5, "value": [0, 0, 0] }, { "time": 1.5, "value": [2, 0, 0] },
                                            { "time": 3, "value": [2, 6, 0] } ] },
        { "property": "alpha", "step": true, "keys": [ { "time": 0, "value": 0 }, { "time": 1, "value": 1 } ] } ] })");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length, 3.f);  // the last key
    struct Case {
        float t;
        Vec3 position;
        float alpha;
    };
    // Worked through: 0.99 is 0.49 of the way from the key at 0.5 to the one at 1.5, so x is 2 *
    // 0.49 = 0.98. Time 2 is 0.5 into the 1.5 seconds between the last two keys, a third, so y is
    // 6 / 3 = 2.
    const Case cases[] = {
        {0.f, {0, 0, 0}, 0.f},   // before the first key: held
        {0.5f, {0, 0, 0}, 0.f},  // on a key
        {1.f, {1, 0, 0}, 1.f},   // halfway; the step key takes over exactly at its time
        {0.99f, {0.98f, 0, 0}, 0.f}, {1.5f, {2, 0, 0}, 1.f}, {2.f, {2, 2, 0}, 1.f},  // a third into the last segment
        {3.f, {2, 6, 0}, 1.f},       {9.f, {2, 6, 0}, 1.f},                          // after the last key: held
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        const Vec4 p = clip->curves[0].Sample(c.t);
        EXPECT_NEAR(p.x, c.position.x, 1e-4f);
        EXPECT_NEAR(p.y, c.position.y, 1e-4f);
        EXPECT_NEAR(p.z, c.position.z, 1e-4f);
        // A property of a single number comes back in x.
        EXPECT_FLOAT_EQ(clip->curves[1].Sample(c.t).x, c.alpha);
    }
}

TEST(AnimationClip, RotationBlendsAsAQuaternionFromEulerOrQuaternionKeys) {
    // 0 to 170 degrees of yaw, the second key written as a quaternion: halfway is 85, not a
    // component-wise average of the Euler angles.
    const eng::Quat end = eng::math::FromEulerDegrees({0, 170, 0});
    // A rotation key of three numbers is read as Euler degrees, one of four as a quaternion in the
    // order x, y, z, w.
    const std::string text = R"({ "curves": [ { "property": "rotation", "keys": [
        { "time": 0, "value": [0, 0, 0] }, { "time": 2, "value": [)" +
                             std::to_string(end.x) + "," + std::to_string(end.y) + "," + std::to_string(end.z) + "," +
                             std::to_string(end.w) + "] } ] } ] }";
    const auto clip = ClipFrom(text);
    ASSERT_TRUE(clip);
    for (float t : {0.f, 1.f, 2.f}) {
        const Vec4 v = clip->curves[0].Sample(t);
        // Sample returns x, y, z, w, while the Quat constructor takes w first.
        const Vec3 e = eng::math::ToEulerDegrees(eng::Quat(v.w, v.x, v.y, v.z));
        // 170 degrees over 2 seconds is 85 per second. The tolerance leaves room for to_string,
        // which writes the quaternion with six decimals.
        EXPECT_NEAR(e.y, 85.f * t, 0.05f) << t;
    }
}

// ---------------------------------------------------------------- the pose

TEST(Animator, PosesDescendantsByPathAndTheirLooks) {
    Rig r;
    // The inner call makes Arm under the rig, the outer one Hand under Arm, which gives the path
    // "Arm/Hand" as seen from the animator's object.
    auto* hand = r.w.Create("Hand", &r.w.Create("Arm", &r.go->transform())->transform());
    auto* mesh = hand->AddComponent<eng::MeshRenderer>();
    // Taken before anything plays, to compare with at the end.
    const eng::Color libraryColor = eng::Material::Default()->color();
    auto* image = eng::RectTransform::Create("Face", &r.go->transform())->gameObject().AddComponent<eng::Image>();
    // The position curve has no path and so moves the animator's own object. The colour keys mix
    // the hex form with the array form, and both have to blend.
    r.One(R"({ "length": 2, "curves": [
        { "path": "Arm/Hand", "property": "scale", "keys": [ { "time": 0, "value": [1, 1, 1] }, { "time": 2, "value": [3, 3, 3] } ] },
        { "path": "Arm/Hand", "property": "color", "keys": [ { "time": 0, "value": "#000000" }, { "time": 2, "value": [1, 0, 0] } ] },
        { "path": "Arm/Hand", "property": "emission", "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 2, "value": [0, 4, 0] } ] },
        { "property": "position", "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 2, "value": [0, 0, 8] } ] },
        { "path": "Face", "property": "alpha", "keys": [ { "time": 0, "value": 0 }, { "time": 2, "value": 1 } ] } ] })");
    // Half of the 2 second clip, so each value is the middle of its two keys: scale 2 between 1
    // and 3, emission 2 between 0 and 4, z 4 between 0 and 8.
    r.anim->Advance(1.f);
    EXPECT_NEAR(hand->transform().localScale().x, 2.f, 1e-5f);
    EXPECT_NEAR(mesh->material()->color().r, 0.5f, 1e-5f);
    EXPECT_NEAR(mesh->material()->activeEmission().g, 2.f, 1e-5f);
    EXPECT_NEAR(r.go->transform().localPosition().z, 4.f, 1e-5f);
    EXPECT_NEAR(image->color.a, 0.5f, 1e-5f);
    // Only this renderer's own copy changes, never the shared library material.
    EXPECT_EQ(eng::Material::Default()->color().ToVec4(), libraryColor.ToVec4());
}

TEST(Animator, AMissingPathIsReportedOnceAndTheRestStillPlays) {
    Rig r;
    // Set up before the clip is in place, so the error is caught whether it comes on waking or on
    // a later step.
    eng::LogCapture log;
    r.One(R"({ "length": 1, "curves": [
        { "path": "Nope", "property": "position", "keys": [ { "time": 0, "value": [1, 1, 1] } ] },
        { "property": "position", "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [0, 1, 0] } ] } ] })");
    r.anim->Advance(0.5f);
    // A second step, because a report made on every step would come out as two errors here.
    r.anim->Advance(0.25f);
    EXPECT_NEAR(r.go->transform().localPosition().y, 0.75f, 1e-5f);
    int errors = 0;
    // The comparison adds 1 for each line that names the path.
    for (const auto& l : log.Lines()) errors += l.text.find("'Nope'") != std::string::npos;
    EXPECT_EQ(errors, 1);
}

// ---------------------------------------------------------------- states

TEST(Animator, TriggersAndBoolsMoveBetweenStates) {
    Rig r;
    const auto still = ClipFrom(R"({ "length": 1, "loop": true })");
    const auto once = ClipFrom(R"({ "length": 1 })");
    // A transition reads: from, to, trigger, bool, the value that bool must have, and whether to
    // wait for the clip to end. "*" stands for any state. The clips follow the order of the
    // states, so Open has the one that does not loop and can end.
    r.Make({{"Idle", "", 1}, {"Open", "", 1}, {"Slam", "", 1}, {"Hidden", "", 1}},
           {{"Idle", "Open", "open", "", true, false},
            {"Open", "Slam", "", "", true, true},  // when the opening clip ends
            {"*", "Hidden", "", "hidden", true, false},
            {"Hidden", "Idle", "", "hidden", false, false}},
           {still, once, still, still});
    EXPECT_EQ(r.anim->currentState(), "Idle");  // the first state when none is named

    r.anim->SetTrigger("open");
    r.anim->ResetTrigger("open");
    r.anim->Advance(0.1f);
    EXPECT_EQ(r.anim->currentState(), "Idle");  // a reset trigger is gone

    r.anim->SetTrigger("open");
    r.anim->Advance(0.1f);
    EXPECT_EQ(r.anim->currentState(), "Open");
    // The step that takes a transition enters the new state at time 0; its 0.1 seconds are not
    // carried over.
    EXPECT_FLOAT_EQ(r.anim->stateTime(), 0.f);
    // Open is now at 0.9 of its 1 second, so the transition that waits for the end must hold. The
    // next 0.2 goes past it.
    r.anim->Advance(0.9f);
    EXPECT_EQ(r.anim->currentState(), "Open");
    r.anim->Advance(0.2f);
    EXPECT_EQ(r.anim->currentState(), "Slam");  // its clip ended

    r.anim->SetBool("hidden", true);
    EXPECT_TRUE(r.anim->GetBool("hidden"));
    r.anim->Advance(0.1f);
    EXPECT_EQ(r.anim->currentState(), "Hidden");
    r.anim->Advance(0.1f);
    EXPECT_EQ(r.anim->currentState(), "Hidden");  // an any-state bool does not restart its own state
    // The way out of Hidden asks for the bool to be false, so clearing it is what leads back to
    // Idle.
    r.anim->SetBool("hidden", false);
    r.anim->Advance(0.1f);
    EXPECT_EQ(r.anim->currentState(), "Idle");

    // The trigger taken by the first transition is spent: Idle stays Idle.
    r.anim->Advance(0.1f);
    EXPECT_EQ(r.anim->currentState(), "Idle");

    eng::LogCapture log;
    EXPECT_FALSE(r.anim->Play("Nowhere"));
    EXPECT_TRUE(log.ContainsPart("no state 'Nowhere'"));
    // Play needs no transition: none leads from Idle to Slam.
    EXPECT_TRUE(r.anim->Play("Slam"));
    EXPECT_TRUE(r.anim->IsInState("Slam"));
}

TEST(Animator, AnOverlayShownAgainPlaysItsScareAgain) {
    // The overlay is shown, told to scare by a trigger id, hidden at the end and shown again.
    Rig r;
    const auto idle = ClipFrom(R"({ "length": 1, "loop": true })");
    const auto scare = ClipFrom(R"({ "length": 1, "events": [ { "time": 0.2, "method": "Ping" } ] })");
    r.Make({{"Idle", "", 1}, {"Scare", "", 1}}, {{"Idle", "Scare", "Enable", "", true, false}}, {idle, scare});
    // The same name must give the same id each time. The loop sets the trigger by id, while the
    // transition names it by text, so the two forms have to meet.
    const int enable = Animator::StringToHash("Enable");
    EXPECT_EQ(enable, Animator::StringToHash("Enable"));
    EXPECT_NE(enable, Animator::StringToHash("Disable"));
    for (int shown = 1; shown <= 2; ++shown) {
        SCOPED_TRACE(shown);
        // Changes nothing in the first round, as Make left the object active. In the second it
        // wakes the animator again, which must be back in Idle and not still in Scare.
        r.go->SetActive(true);
        EXPECT_EQ(r.anim->currentState(), "Idle");
        r.anim->SetTrigger(enable);
        r.anim->Advance(0.1f);
        EXPECT_EQ(r.anim->currentState(), "Scare");
        // Runs past the end of a 1 second clip that does not loop, so its event at 0.2 fires once
        // a round and the total equals the round number.
        r.anim->Advance(2.f);
        EXPECT_EQ(r.sink->calls.size(), static_cast<size_t>(shown));
        r.go->SetActive(false);
    }
    // A bool set by id is read back by name. The object is inactive at this point, and the value
    // is kept all the same.
    r.anim->SetBool(Animator::StringToHash("lit"), true);
    EXPECT_TRUE(r.anim->GetBool("lit"));
}

TEST(Animator, ComesFromASceneFileWithItsStatesAndClips) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("tansy-anim-scene-" + std::to_string(::getpid()));
    fs::create_directories(root / "anim");
    const std::string saved = eng::Resources::AssetRoot();
    eng::Resources::SetAssetRoot(root.string());
    std::ofstream(root / "anim" / "SceneLift.json") << R"({ "length": 2, "curves": [ { "property": "position",
              "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 2, "value": [0, 4, 0] } ] } ] })";
    {
        // Frames of a quarter second. The world lives in its own block so that it is gone before
        // the root, the cache and the files are cleaned up.
        test::TestWorld w(0.25);
        std::string error;
        // Rest comes first in the list, so it is defaultState that makes the animator start in Up.
        ASSERT_TRUE(eng::SceneFile::LoadJson(eng::ParseJson(R"({ "objects": [ { "name": "Lift", "components": [
            { "type": "Animator", "defaultState": "Up", "states": [ { "name": "Rest" },
              { "name": "Up", "clip": "SceneLift", "speed": 2 } ] } ] } ] })"),
                                             "lift", error))
            << error;
        auto* lift = w.engine.Find("Lift");
        ASSERT_TRUE(lift);
        w.Step(2);  // half a second at double speed
        EXPECT_EQ(lift->GetComponent<Animator>()->currentState(), "Up");
        // Two frames make 0.5 seconds, doubled to 1 by the speed: half of a 2 second rise to 4.
        EXPECT_NEAR(lift->transform().localPosition().y, 2.f, 1e-5f);
    }
    eng::Resources::SetAssetRoot(saved);
    // The cache would otherwise go on holding a clip from a folder that is about to be removed.
    AnimationClip::ClearCache();
    fs::remove_all(root);
}

// ---------------------------------------------------------------- events

TEST(Animator, EventsFireOnceAsThePlayheadPassesThem) {
    // Starts with a comma and closes the object, as it is appended after the "loop" value below.
    const char* events =
        R"(, "events": [ { "time": 0, "method": "Ping" }, { "time": 0.25, "method": "Count", "int": 7 },
        { "time": 0.5, "method": "Volume", "float": 0.5 }, { "time": 1, "method": "Say", "string": "end" } ] })";
    struct Case {
        const char* name;
        bool loop;
        std::vector<float> steps;
        std::vector<std::string> calls;
    };
    // One full pass over the clip, from the event at time 0 to the one at its end.
    const std::vector<std::string> pass = {"Ping", "Count 7", "Volume 50", "Say end"};
    // An event landed on fires in that step and not again in the next, as the two steps of 0.25
    // show. Thirteen steps of 0.1 reach 0.3 of the second pass, past Ping and Count. A step of 2.6
    // is two full passes and 0.6 of a third: 4 + 4 + 3 calls.
    const Case cases[] = {
        {"small steps, resting at the end", false, std::vector<float>(15, 0.1f), pass},
        {"one big step over several", false, {0.6f}, {"Ping", "Count 7", "Volume 50"}},
        {"a step of nothing still fires time 0", false, {0.f, 0.f}, {"Ping"}},
        {"landing exactly on an event", false, {0.25f, 0.25f}, {"Ping", "Count 7", "Volume 50"}},
        {"one step past the end", false, {5.f, 1.f}, pass},
        {"loop wrap in small steps",
         true,
         std::vector<float>(13, 0.1f),
         {"Ping", "Count 7", "Volume 50", "Say end", "Ping", "Count 7"}},
        {"loop wrap in one big step",
         true,
         {2.6f},
         {"Ping", "Count 7", "Volume 50", "Say end", "Ping", "Count 7", "Volume 50", "Say end", "Ping", "Count 7",
          "Volume 50"}},
        {"loop landing on the end holds time 0 for the next pass", true, {1.f}, pass},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, so the list of calls starts empty.
        Rig r;
        r.One(std::string(R"({ "length": 1, "loop": )") + (c.loop ? "true" : "false") + events);
        for (float dt : c.steps) r.anim->Advance(dt);
        EXPECT_EQ(r.sink->calls, c.calls);
    }
}

TEST(Animator, AnEventThatEntersAStateLeavesThatStateToPlayFromItsStart) {
    Rig r;
    const auto jumper =
        ClipFrom(R"({ "length": 1, "loop": true, "events": [ { "time": 0.5, "method": "Jump", "string": "Next" },
        { "time": 0.75, "method": "Ping" } ] })");
    const auto next = ClipFrom(R"({ "length": 1, "events": [ { "time": 0, "method": "Count", "int": 1 } ] })");
    r.Make({{"Jumper", "", 1}, {"Next", "", 1}}, {}, {jumper, next});
    // The jump comes at 0.5, which leaves 1.5 seconds of the step. Had Next received them, its
    // stateTime would not be 0 below.
    r.anim->Advance(2.f);  // the rest of this step and the Ping after the jump are dropped
    EXPECT_EQ(r.anim->currentState(), "Next");
    EXPECT_FLOAT_EQ(r.anim->stateTime(), 0.f);
    // Next's event at time 0 waits for the first step that Next itself gets, so Count arrives here
    // and not during the jump.
    r.anim->Advance(0.1f);
    EXPECT_EQ(r.sink->calls, (std::vector<std::string>{"Jump Next", "Count 1"}));
}

TEST(Animator, AnUnknownEventMethodIsOneErrorNamingClipTimeAndMethod) {
    Rig r;
    eng::LogCapture log;
    r.One(R"({ "length": 1, "loop": true, "events": [ { "time": 0.5, "method": "Vanish" },
        { "time": 0.75, "method": "Ping" } ] })");
    // Three passes, so the unknown method is reached three times; it must still be reported once.
    r.anim->Advance(3.f);
    EXPECT_EQ(r.sink->calls, std::vector<std::string>(3, "Ping"));  // the rest of the clip goes on
    int errors = 0;
    for (const auto& l : log.Lines()) {
        // Lines of other levels are not part of the count.
        if (l.level != eng::LogLevel::Error) continue;
        ++errors;
        EXPECT_NE(l.text.find("'test'"), std::string::npos) << l.text;
        EXPECT_NE(l.text.find("0.5"), std::string::npos) << l.text;
        EXPECT_NE(l.text.find("'Vanish'"), std::string::npos) << l.text;
    }
    EXPECT_EQ(errors, 1);
}

TEST(Animator, EventMethodsReachEveryBehaviourThatHasThemInheritedOrNotButNotDisabledOnes) {
    Rig r;
    // Two further receivers on the same object: one knows Ping through its base alone, the other
    // is switched off before the clip plays.
    auto* second = r.go->AddComponent<AnimEventSinkChild>();
    auto* off = r.go->AddComponent<AnimEventSink>();
    off->SetEnabled(false);
    r.One(R"({ "length": 1, "events": [ { "time": 0.5, "method": "Ping" } ] })");
    r.anim->Advance(1.f);
    EXPECT_EQ(r.sink->calls.size(), 1u);
    EXPECT_EQ(second->calls.size(), 1u);
    EXPECT_TRUE(off->calls.empty());
}

// ---------------------------------------------------------------- clocks

TEST(Animator, UnscaledPlaysThroughAPauseWhileScaledFreezes) {
    // Steps of 0.1 seconds. The clip moves one unit per second, so x reads directly as the seconds
    // played.
    test::TestWorld w(0.1);
    const auto clip = ClipFrom(R"({ "length": 10, "curves": [ { "property": "position",
        "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 10, "value": [10, 0, 0] } ] } ] })");
    auto make = [&](const char* name, eng::AnimatorUpdateMode mode) {
        auto* go = w.Create(name);
        // As in the rig, the states, mode and clip are in place before the animator wakes.
        go->SetActive(false);
        auto* a = go->AddComponent<Animator>();
        a->states = {{"Play", "", 1}};
        a->updateMode = mode;
        a->SetClip("Play", clip);
        go->SetActive(true);
        return go;
    };
    auto* scaled = make("Scaled", eng::AnimatorUpdateMode::Scaled);
    auto* unscaled = make("Unscaled", eng::AnimatorUpdateMode::Unscaled);
    w.Step(10);
    eng::Time::SetTimeScale(0);
    w.Step(10);
    // Ten steps at normal speed gave both 1 second; the ten at time scale 0 add a second to the
    // unscaled one alone.
    EXPECT_NEAR(scaled->transform().localPosition().x, 1.f, 1e-4f);
    EXPECT_NEAR(unscaled->transform().localPosition().x, 2.f, 1e-4f);
    eng::Time::SetTimeScale(0.5f);
    w.Step(10);
    // At half speed ten steps are worth 0.5 seconds scaled and 1 unscaled.
    EXPECT_NEAR(scaled->transform().localPosition().x, 1.5f, 1e-4f);
    EXPECT_NEAR(unscaled->transform().localPosition().x, 3.f, 1e-4f);
}

// ---------------------------------------------------------------- clip files

namespace {

// Gives each test an asset root of its own with an empty anim folder. `saved` is read when the
// fixture is constructed, before SetUp changes the root.
struct ClipFolder : ::testing::Test {
    std::filesystem::path root = std::filesystem::temp_directory_path() / ("tansy-anim-" + std::to_string(::getpid()));
    std::string saved = eng::Resources::AssetRoot();
    void SetUp() override {
        std::filesystem::create_directories(root / "anim");
        eng::Resources::SetAssetRoot(root.string());
        // Loaded clips, and failed loads too, are remembered by name, so one left by another test
        // could answer for a file written here.
        AnimationClip::ClearCache();
    }
    void TearDown() override {
        eng::Resources::SetAssetRoot(saved);
        AnimationClip::ClearCache();
        std::filesystem::remove_all(root);
    }
    // Takes the name without its extension, the way Load does.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root / "anim" / (name + ".json")) << text;
    }
};

}  // namespace

TEST_F(ClipFolder, LoadsAClipFileOnceAndSharesIt) {
    Write("Sway", R"({ "length": 2, "loop": true,
        "curves": [ { "path": "Lamp", "property": "rotation", "keys": [ { "time": 0, "value": [0, 0, -10] },
                                                                       { "time": 1, "value": [0, 0, 10] } ] } ],
        "events": [ { "time": 1, "method": "Creak", "string": "soft" } ] })");
    const auto clip = AnimationClip::Load("Sway");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "Sway");
    EXPECT_FLOAT_EQ(clip->length, 2.f);
    EXPECT_TRUE(clip->loop);
    ASSERT_EQ(clip->curves.size(), 1u);
    EXPECT_EQ(clip->curves[0].path, "Lamp");
    EXPECT_EQ(clip->curves[0].property, eng::AnimProperty::Rotation);
    ASSERT_EQ(clip->events.size(), 1u);
    // The field that holds the argument, "string" here, decides its kind.
    EXPECT_EQ(clip->events[0].arg.kind, eng::MethodArg::Kind::String);
    EXPECT_EQ(clip->events[0].arg.s, "soft");
    // Compares pointers: the second Load has to return the same clip object, not an equal copy.
    EXPECT_EQ(AnimationClip::Load("Sway"), clip);
}

TEST_F(ClipFolder, BadClipsAreOneErrorNamingTheFileAndField) {
    struct Case {
        const char* name;
        const char* text;
        const char* field;
    };
    // `field` is the part of the message that leads to the fault, with indices from 0: BackInTime
    // has its second key at 0.5 after one at 1, so keys[1] is blamed. LateEvent lies at 2 in a
    // clip of length 1. EmptyLoop has neither a length nor keys, which leaves nothing to loop
    // over.
    const Case cases[] = {
        {"NotJson", R"({ "length": )", "NotJson.json"},
        {"NoKeys", R"({ "curves": [ { "property": "scale", "keys": [] } ] })", "curves[0].keys"},
        {"NoProperty", R"({ "curves": [ { "keys": [ { "time": 0, "value": 1 } ] } ] })", "curves[0].property"},
        {"OddProperty", R"({ "curves": [ { "property": "wobble", "keys": [ { "time": 0, "value": 1 } ] } ] })",
         "wobble"},
        {"ShortValue", R"({ "curves": [ { "property": "position", "keys": [ { "time": 0, "value": [1, 2] } ] } ] })",
         "curves[0].keys[0].value"},
        {"BackInTime",
         R"({ "curves": [ { "property": "alpha", "keys": [ { "time": 1, "value": 0 }, { "time": 0.5, "value": 1 } ] } ] })",
         "curves[0].keys[1].time"},
        {"BadColour", R"({ "curves": [ { "property": "color", "keys": [ { "time": 0, "value": "#12" } ] } ] })",
         "curves[0].keys[0].value"},
        {"TwoArgs", R"({ "length": 1, "events": [ { "time": 0, "method": "Go", "int": 1, "string": "x" } ] })",
         "events[0]"},
        {"LateEvent", R"({ "length": 1, "events": [ { "time": 2, "method": "Go" } ] })", "'Go'"},
        {"EmptyLoop", R"({ "loop": true })", "'loop'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.name, c.text);
        // A new capture for each case, so the count below covers this file alone.
        eng::LogCapture log;
        EXPECT_FALSE(AnimationClip::Load(c.name));
        EXPECT_FALSE(AnimationClip::Load(c.name));  // remembered: still one error
        // Asserted, because the lines below read the first entry.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].text.find(std::string("anim/") + c.name + ".json"), std::string::npos)
            << log.Lines()[0].text;
        EXPECT_NE(log.Lines()[0].text.find(c.field), std::string::npos) << log.Lines()[0].text;
    }
    eng::LogCapture log;
    EXPECT_FALSE(AnimationClip::Load("Absent"));
    EXPECT_TRUE(log.ContainsPart("No animation clip 'Absent'"));
}

TEST_F(ClipFolder, AnAnimatorWithABadClipStaysInItsStateAndDoesNothing) {
    // Valid JSON, but "curves" is a number and not a list.
    Write("Broken", R"({ "curves": 3 })");
    eng::LogCapture log;
    test::TestWorld w;
    auto* go = w.Create("Prop");
    go->SetActive(false);
    auto* a = go->AddComponent<Animator>();
    // Names the clip in the state instead of calling SetClip, so the animator has to load the file
    // itself.
    a->states = {{"Idle", "Broken", 1}};
    go->SetActive(true);
    w.Step(3);
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_TRUE(log.ContainsPart("Broken.json"));
}
