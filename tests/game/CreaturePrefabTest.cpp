// The creature prefabs: each loads without a complaint, glows in the dark, and its animator
// moves the limbs in every state; the catch trigger and the long arm's grab reach their states,
// and the grab's events come at the moments the arm closes and ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "TestWorld.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/data/SceneFile.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace {

// Stands in for the arm's behaviour: records the grab's events with the clip time they came at.
class GrabEventProbe : public eng::Behaviour {
public:
    // Kept in call order, so a test can check the sequence of events as well as their times.
    std::vector<std::pair<std::string, float>> calls;
    void OnCatchingTansy() { Note("OnCatchingTansy"); }
    void HideHand() { Note("HideHand"); }
    // The clip's events reach a behaviour through its registered method names, so each string here
    // must match the name the event carries.
    static void Describe(eng::TypeBuilder<GrabEventProbe>& t) {
        t.Method("OnCatchingTansy", &GrabEventProbe::OnCatchingTansy).Method("HideHand", &GrabEventProbe::HideHand);
    }

private:
    // The time is read inside the call, while the clip stands where the event fired. This needs
    // the animator on the same object, so the probe must be added to the prefab's root.
    void Note(const char* name) { calls.emplace_back(name, GetComponent<eng::Animator>()->stateTime()); }
};

// Degrees between two rotations.
float AngleBetween(const eng::Quat& a, const eng::Quat& b) {
    // A quaternion and its negative are the same rotation, hence the absolute value. The cap at 1
    // keeps rounding from pushing the dot product outside what acos accepts, which would give NaN.
    const float d = std::min(1.f, std::fabs(glm::dot(a, b)));
    // The dot product of unit quaternions is the cosine of half the angle: 0.7071 gives acos 45
    // degrees, doubled to 90.
    return glm::degrees(2.f * std::acos(d));
}

// A prefab instance in a world of its own. The world is declared first, so it is up before the
// constructor body instantiates anything. If the prefab does not load, root and anim stay null, so
// tests assert on them before calling Part, which dereferences root.
struct Creature {
    test::TestWorld w;
    eng::GameObject* root = nullptr;
    eng::Animator* anim = nullptr;
    explicit Creature(const std::string& prefab) {
        root = eng::SceneFile::InstantiatePrefab("Creatures/" + prefab);
        if (root) anim = root->GetComponent<eng::Animator>();
    }
    eng::Transform* Part(const std::string& path) const { return root->transform().Find(path); }
};

}  // namespace

ENG_REGISTER_COMPONENT(GrabEventProbe)

TEST(CreaturePrefab, EachLoadsCleanlyWithGlowingEyesAndAnAnimator) {
    for (const char* name : {"Chaser", "Monster", "LongArm"}) {
        SCOPED_TRACE(name);
        // The capture starts before the prefab is loaded, so complaints from loading are caught
        // along with those from the half second of running.
        eng::LogCapture log;
        Creature c(name);
        ASSERT_NE(c.root, nullptr);
        ASSERT_NE(c.anim, nullptr);
        c.w.Run(0.5);
        for (const auto& l : log.Lines()) EXPECT_LT(l.level, eng::LogLevel::Warning) << l.text;

        int glowing = 0;
        for (eng::MeshRenderer* r : c.root->GetComponentsInChildren<eng::MeshRenderer>(true)) {
            const eng::Color e = r->sharedMaterial()->activeEmission();
            // The comparison adds 1 or 0. An emission of (0.9, 0.2, 0) sums to 1.1 and counts,
            // while (0.3, 0.3, 0.3) sums to 0.9 and does not.
            glowing += e.r + e.g + e.b > 1.f;
        }
        EXPECT_GE(glowing, 2) << "a pair of eyes";
        const auto lights = c.root->GetComponentsInChildren<eng::Light>(true);
        ASSERT_FALSE(lights.empty());
        for (eng::Light* l : lights) EXPECT_LE(l->range, 2.f) << "the eyes' light stays faint and small";
    }
}

TEST(CreaturePrefab, EveryStateMovesItsLimbsOverTime) {
    // The moment matters: a looping clip compared after a whole cycle would be back at its start
    // and seem not to move.
    struct Case {
        const char* prefab;
        const char* state;
        const char* limb;
        float seconds;  // how far into the clip to compare against its start
    };
    const Case cases[] = {
        {"Chaser", "Idle", "Body/Head", 1.0f},       {"Chaser", "Walk", "LegL", 0.35f},
        {"Chaser", "Walk", "Body/ArmR", 0.35f},      {"Chaser", "Run", "LegR/ShinR", 0.2f},
        {"Chaser", "Catch", "Body/Head/Jaw", 0.3f},  {"Monster", "Idle", "Body/Head/Jaw", 1.2f},
        {"Monster", "Walk", "LegL", 0.25f},          {"Monster", "Run", "Body/ArmL", 0.15f},
        {"Monster", "Catch", "Body/Head/Jaw", 0.3f}, {"LongArm", "Hidden", "Arm", 1.0f},
        {"LongArm", "Grab", "Arm/Fore", 0.9f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.prefab) + " " + k.state + " " + k.limb);
        Creature c(k.prefab);
        ASSERT_NE(c.anim, nullptr);
        eng::Transform* limb = c.Part(k.limb);
        ASSERT_NE(limb, nullptr);
        // Run lasts only while its bool is set; without it the animator drops back to Walk.
        c.anim->SetBool("Run", std::string(k.state) == "Run");
        ASSERT_TRUE(c.anim->Play(k.state));
        // A step of zero length poses the limb at the clip's first moment, so the angle below is
        // measured within the clip and not from the prefab's rest pose.
        c.anim->Advance(0);
        const eng::Quat start = limb->localRotation();
        c.anim->Advance(k.seconds);
        // Had the animator left the state meanwhile, the angle would measure some other clip's
        // movement.
        EXPECT_TRUE(c.anim->IsInState(k.state));
        EXPECT_GT(AngleBetween(start, limb->localRotation()), 5.f);
    }
}

TEST(CreaturePrefab, TheBoolRunAndTheCatchTriggerDriveTheChasers) {
    for (const char* name : {"Chaser", "Monster"}) {
        SCOPED_TRACE(name);
        Creature c(name);
        ASSERT_NE(c.anim, nullptr);
        c.w.Step();
        EXPECT_TRUE(c.anim->IsInState("Walk")) << "an enabled chaser is always on its way";
        c.anim->SetBool("Run", true);
        c.w.Step();
        EXPECT_TRUE(c.anim->IsInState("Run"));

        // Taken while still running, before the trigger is set, as the reference for how far the
        // catch opens the jaw.
        const eng::Quat jawShut = c.Part("Body/Head/Jaw")->localRotation();
        c.anim->SetTrigger("Catch");
        c.w.Run(0.3);
        EXPECT_TRUE(c.anim->IsInState("Catch"));
        EXPECT_GT(AngleBetween(jawShut, c.Part("Body/Head/Jaw")->localRotation()), 30.f) << "the mouth opens";

        // Cleared during the catch, so that its end leads to Walk; the two seconds that follow
        // must outlast the rest of the clip.
        c.anim->SetBool("Run", false);
        c.w.Run(2.0);
        EXPECT_TRUE(c.anim->IsInState("Walk")) << "back on its way once the catch is over";
    }
}

TEST(CreaturePrefab, TheLongArmGrabsOnPlayAndCallsItsEventsAsTheHandClosesAndAtTheEnd) {
    Creature c("LongArm");
    ASSERT_NE(c.anim, nullptr);
    // Added before the trigger is set, so no event can pass unrecorded.
    auto* probe = c.root->AddComponent<GrabEventProbe>();
    ASSERT_NE(c.Part("Arm/Fore/Hand"), nullptr) << "the hand the caught character rides on";
    c.w.Run(1.0);
    EXPECT_TRUE(c.anim->IsInState("Hidden"));
    EXPECT_TRUE(probe->calls.empty());

    c.anim->SetTrigger("Play");
    // Stops just short of the closing of the hand, expected at 1.5 seconds into the clip.
    c.w.Run(1.4);
    EXPECT_TRUE(c.anim->IsInState("Grab"));
    EXPECT_TRUE(probe->calls.empty()) << "nothing is caught while the arm still reaches";
    // Brings the total to 3.4 seconds after the trigger, past the last event at 3.0. Exactly two
    // calls also shows that neither event repeats.
    c.w.Run(2.0);
    ASSERT_EQ(probe->calls.size(), 2u);
    EXPECT_EQ(probe->calls[0].first, "OnCatchingTansy");
    EXPECT_NEAR(probe->calls[0].second, 1.5f, 0.05f);
    EXPECT_EQ(probe->calls[1].first, "HideHand");
    EXPECT_NEAR(probe->calls[1].second, 3.0f, 0.05f);
}

namespace {

// Every part's local pose, by path, in hierarchy order.
void CollectPose(const eng::Transform& t, const std::string& path,
                 std::vector<std::pair<std::string, eng::Transform*>>& out) {
    // Walks depth first, each parent before its children, and leaves out the starting transform
    // itself. A head under the body is listed as Body/Head. The entries point at live transforms,
    // so the pose is whatever they hold when read, not when collected.
    for (eng::Transform* c : t.children()) {
        const std::string p = path.empty() ? c->gameObject().name() : path + "/" + c->gameObject().name();
        out.emplace_back(p, c);
        CollectPose(*c, p, out);
    }
}

}  // namespace

// A state leaves alone what its clip does not key, so every state keys (or ends at rest) each part
// another state moves: after a switch the creature must look as if it had started there.
TEST(CreaturePrefab, ASwitchOfStateLeavesNoPartWhereTheLastStatePutIt) {
    struct Switch {
        const char* from;
        const char* to;  // "" for the catch ending by itself
    };
    const Switch switches[] = {{"Idle", "Walk"},  {"Walk", "Idle"},  {"Walk", "Run"},  {"Run", "Walk"},
                               {"Walk", "Catch"}, {"Idle", "Catch"}, {"Run", "Catch"}, {"Catch", ""}};
    for (const char* prefab : {"Chaser", "Monster"}) {
        for (const Switch& s : switches) {
            SCOPED_TRACE(std::string(prefab) + " " + s.from + " -> " + (*s.to ? s.to : "its end"));
            // Two instances of one prefab: moved goes through the switch, fresh is put straight
            // into the final state, and both must end up in the same pose.
            Creature moved(prefab), fresh(prefab);
            ASSERT_NE(moved.anim, nullptr);
            ASSERT_NE(fresh.anim, nullptr);
            moved.anim->SetBool("Run", std::string(s.from) == "Run");
            ASSERT_TRUE(moved.anim->Play(s.from));
            moved.anim->Advance(0.45f);  // mid-stride, away from the rest pose
            if (*s.to) {
                // Set before Play, because Run holds only while the bool is set and would
                // otherwise fall back to Walk on the next advance.
                moved.anim->SetBool("Run", std::string(s.to) == "Run");
                ASSERT_TRUE(moved.anim->Play(s.to));
            } else {
                // Small steps stop soon after the catch ends. The cap of 300 steps is five seconds
                // of clip time; a catch that never ends then fails the check on the state below.
                for (int i = 0; i < 300 && moved.anim->IsInState(s.from); ++i) moved.anim->Advance(1 / 60.f);
            }
            // Read back because the catch picks its own successor, which the table leaves empty.
            const std::string now = moved.anim->currentState();
            ASSERT_NE(now, s.from);
            fresh.anim->SetBool("Run", now == "Run");
            ASSERT_TRUE(fresh.anim->Play(now));
            // Brings fresh to the same clip time, including whatever moved has already played of
            // the new state. The equal steps that follow keep the two aligned, so a remaining
            // difference comes from the earlier state.
            fresh.anim->Advance(moved.anim->stateTime());
            moved.anim->Advance(0.3f);
            fresh.anim->Advance(0.3f);

            std::vector<std::pair<std::string, eng::Transform*>> a, b;
            CollectPose(moved.root->transform(), "", a);
            CollectPose(fresh.root->transform(), "", b);
            // Both lists come from the same prefab in the same order, so equal sizes let index i
            // stand for the same part in each.
            ASSERT_EQ(a.size(), b.size());
            for (size_t i = 0; i < a.size(); ++i) {
                // Local values are compared, so a part left out of place is reported by its own
                // path without also failing its children.
                EXPECT_LT(AngleBetween(a[i].second->localRotation(), b[i].second->localRotation()), 0.5f) << a[i].first;
                EXPECT_LT(glm::length(a[i].second->localPosition() - b[i].second->localPosition()), 1e-3f)
                    << a[i].first;
            }
        }
    }
}
