/*
 * Pins down when components receive their lifecycle calls and when objects really disappear. Probe
 * components append each call to a shared log, tests act on the world or step it by frames, and
 * Take returns what was logged since the last look. Awake and OnEnable come as soon as an active
 * object gets a component, Start waits for the next frame, and destruction is only carried out at
 * the end of a frame. The later tests cover weak references, moving objects between parents,
 * lookups, and subsystems added in the middle of a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"

namespace {

// The log probes write to, or null when no CallLog is alive; tests without one use probes that
// stay silent.
std::vector<std::string>* g_calls = nullptr;

// Records every lifecycle call as "name:Call".
class Probe : public eng::Behaviour {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const char* what) {
        // The entry starts with the object's name, so calls from several probes can be told apart
        // in one list.
        if (g_calls) g_calls->push_back(name() + ":" + what);
    }
};

// Installs itself as the log for its lifetime, one at a time. Tests declare it before the world,
// so the world is torn down first and calls made during that still find a living log.
struct CallLog {
    CallLog() { g_calls = &calls; }
    ~CallLog() { g_calls = nullptr; }
    // exchange leaves an empty vector behind, so each comparison covers only the calls since the
    // last Take.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

struct LifecycleCase {
    const char* name;
    // The log is emptied after the settled frame, so expected holds only what this action causes.
    std::function<void(test::TestWorld&, eng::GameObject*)> act;  // after one settled frame
    Calls expected;
};

class LifecycleTable : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleTable, CallsInOrder) {
    const auto& c = GetParam();
    CallLog log;
    test::TestWorld w(0.02);
    // The fixed step equals the 0.02 given to the world, and the expected lists have exactly one
    // FixedUpdate per frame.
    w.engine.time().fixedDeltaTime = 0.02f;
    auto* go = w.Create("p");
    go->AddComponent<Probe>();
    // This first frame uses up Start, which would otherwise appear in the table's results.
    w.Step();
    log.Take();
    c.act(w, go);
    EXPECT_EQ(log.Take(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Lifecycle, LifecycleTable,
                         ::testing::Values(LifecycleCase{"NextFrameRunsPhasesInOrder",
                                                         [](test::TestWorld& w, eng::GameObject*) { w.Step(); },
                                                         {"p:FixedUpdate", "p:Update", "p:LateUpdate"}},
                                           LifecycleCase{"DisableCallsOnDisableOnly",
                                                         [](test::TestWorld& w, eng::GameObject* go) {
                                                             // OnDisable comes from this call itself; the frame
                                                             // after it adds nothing, since a disabled behaviour
                                                             // gets no updates.
                                                             go->GetComponent<Probe>()->SetEnabled(false);
                                                             w.Step();
                                                         },
                                                         {"p:OnDisable"}},
                                           LifecycleCase{"DeactivateThenReactivate",
                                                         [](test::TestWorld& w, eng::GameObject* go) {
                                                             go->SetActive(false);
                                                             w.Step();
                                                             // Switching back on repeats OnEnable but neither
                                                             // Awake nor Start, which a component gets once.
                                                             go->SetActive(true);
                                                         },
                                                         {"p:OnDisable", "p:OnEnable"}},
                                           LifecycleCase{"DestroyIsDeferredToFrameEnd",
                                                         [](test::TestWorld& w, eng::GameObject* go) {
                                                             // The object still runs through all phases of the
                                                             // frame it is destroyed in; OnDisable and OnDestroy
                                                             // follow after LateUpdate.
                                                             w.engine.Destroy(go);
                                                             w.Step();
                                                         },
                                                         {"p:FixedUpdate", "p:Update", "p:LateUpdate", "p:OnDisable",
                                                          "p:OnDestroy"}},
                                           LifecycleCase{"TimeScaleZeroStopsFixedUpdateOnly",
                                                         [](test::TestWorld& w, eng::GameObject*) {
                                                             // With time standing still no fixed step comes due,
                                                             // but Update and LateUpdate still run once per
                                                             // frame.
                                                             eng::Time::SetTimeScale(0);
                                                             w.Step();
                                                         },
                                                         {"p:Update", "p:LateUpdate"}}),
                         [](const ::testing::TestParamInfo<LifecycleCase>& i) { return std::string(i.param.name); });

TEST(Lifecycle, CreationOrderAwakeEnableThenStartBeforeFirstUpdate) {
    CallLog log;
    test::TestWorld w(0.02);
    w.engine.time().fixedDeltaTime = 0.02f;
    auto* go = w.Create("a");
    go->AddComponent<Probe>();
    // Both calls have been made by the time AddComponent returns. Start is left to the first
    // frame, where it comes even before FixedUpdate.
    EXPECT_EQ(log.Take(), (Calls{"a:Awake", "a:OnEnable"}));
    w.Step();
    EXPECT_EQ(log.Take(), (Calls{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST(Lifecycle, InactiveObjectWaitsForActivationToAwake) {
    CallLog log;
    test::TestWorld w;
    auto* go = w.Create("a");
    go->SetActive(false);
    auto* p = go->AddComponent<Probe>();
    // Several frames pass to show that an inactive object is not picked up later by stepping; only
    // the activation wakes it.
    w.Step(3);
    EXPECT_TRUE(log.Take().empty());
    go->SetActive(true);
    EXPECT_EQ(log.Take(), (Calls{"a:Awake", "a:OnEnable"}));
    p->SetEnabled(false);
    w.Step();
    EXPECT_EQ(log.Take(), (Calls{"a:OnDisable"}));  // never started, so no Start either
}

TEST(Lifecycle, DisabledBehaviourAwakesButNeverEnablesOrUpdates) {
    CallLog log;
    test::TestWorld w;
    auto* go = w.Create("a");
    // Without the batch AddComponent would call Awake and OnEnable at once, before
    // SetEnabled(false) could take effect. The batch holds both back until EndBatch, which then
    // finds the behaviour disabled and only awakes it.
    w.engine.BeginBatch();
    go->AddComponent<Probe>()->SetEnabled(false);
    w.engine.EndBatch();
    w.Step(2);
    EXPECT_EQ(log.Take(), (Calls{"a:Awake"}));
}

TEST(Lifecycle, ActivationCascadesParentFirstAndDeactivationChildrenFirst) {
    CallLog log;
    test::TestWorld w;
    auto* parent = w.Create("parent");
    auto* child = w.Create("child", &parent->transform());
    auto* grandchild = w.Create("grand", &child->transform());
    for (auto* g : {parent, child, grandchild}) g->AddComponent<Probe>();
    w.Step();
    log.Take();

    parent->SetActive(false);
    // Children are switched off before their parent, so a parent's OnDisable runs when those below
    // it have already stopped.
    EXPECT_EQ(log.Take(), (Calls{"grand:OnDisable", "child:OnDisable", "parent:OnDisable"}));
    EXPECT_FALSE(grandchild->activeInHierarchy());
    // activeSelf is the object's own switch and is not touched by the parent; activeInHierarchy
    // also needs every ancestor to be on.
    EXPECT_TRUE(grandchild->activeSelf());

    // Nothing is logged for this, because the child was already inactive through its parent. Its
    // own switch then keeps it and the grandchild off in the next step.
    child->SetActive(false);  // stays off when the parent comes back
    parent->SetActive(true);
    EXPECT_EQ(log.Take(), (Calls{"parent:OnEnable"}));
    child->SetActive(true);
    EXPECT_EQ(log.Take(), (Calls{"child:OnEnable", "grand:OnEnable"}));
}

TEST(Lifecycle, BatchDefersAwakeUntilTheWholeTreeExists) {
    CallLog log;
    test::TestWorld w;
    w.engine.BeginBatch();
    auto* a = w.Create("a");
    a->AddComponent<Probe>();
    auto* b = w.Create("b", &a->transform());
    b->AddComponent<Probe>();
    // Reads the list directly, as Take would empty it.
    EXPECT_TRUE(log.calls.empty());
    w.engine.EndBatch();
    // Each object gets Awake and OnEnable together before the next one starts, in the order they
    // were created.
    EXPECT_EQ(log.Take(), (Calls{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));
}

TEST(Lifecycle, ObjectCreatedDuringUpdateStartsNextFrame) {
    CallLog log;
    // Creates one probe object from inside its own Update; the done flag keeps later frames from
    // adding more.
    struct Spawner : eng::Behaviour {
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            eng::Engine::Get().CreateObject("late")->AddComponent<Probe>();
        }
    };
    test::TestWorld w;
    w.Create("s")->AddComponent<Spawner>();
    w.Step();
    // The new object is awake at once but gets no LateUpdate in the frame that made it. Its Start
    // and all phases begin with the next frame.
    EXPECT_EQ(log.Take(), (Calls{"late:Awake", "late:OnEnable"}));
    w.Step();
    EXPECT_EQ(log.Take(), (Calls{"late:Start", "late:FixedUpdate", "late:Update", "late:LateUpdate"}));
}

TEST(Lifecycle, RefReadsEmptyOnlyAfterDeferredDestruction) {
    test::TestWorld w;
    auto* go = w.Create("a");
    auto* p = go->AddComponent<Probe>();
    eng::Ref<eng::GameObject> goRef(go);
    eng::Ref<Probe> probeRef(p);
    // A reference to a derived type converts to one of its base and must become empty together
    // with it.
    eng::Ref<eng::Behaviour> baseRef = probeRef;
    w.engine.Destroy(go);
    EXPECT_TRUE(goRef);
    // Between Destroy and the end of the frame the object still exists, so the raw pointer can be
    // read. After the Step below only the Refs may be asked.
    EXPECT_TRUE(go->IsDestroying());
    EXPECT_EQ(w.engine.Find("a"), nullptr);  // lookups skip it at once
    w.Step();
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(probeRef);
    EXPECT_TRUE(baseRef == nullptr);
}

TEST(Lifecycle, DestroyingParentTakesChildrenAndComponentAlone) {
    CallLog log;
    test::TestWorld w;
    auto* parent = w.Create("parent");
    auto* child = w.Create("child", &parent->transform());
    child->AddComponent<Probe>();
    auto* other = w.Create("other");
    auto* comp = other->AddComponent<Probe>();
    eng::Ref<eng::GameObject> childRef(child), otherRef(other);
    eng::Ref<Probe> compRef(comp);
    w.Step();
    log.Take();
    w.engine.Destroy(parent);
    // Destroying a component leaves its object alone: other survives and merely loses its Probe,
    // while destroying parent takes the whole tree below it.
    w.engine.Destroy(comp);
    w.engine.Destroy(comp);  // twice is harmless
    w.Step();
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(otherRef);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(other->GetComponent<Probe>(), nullptr);
}

// Destruction is deferred, so a child can still be taken out from under a dying parent: moved
// out before the frame ends it stays, with its own children and components; one destroyed on
// its own goes all the same.
TEST(Lifecycle, AChildMovedOutFromUnderADyingParentStays) {
    test::TestWorld w;
    auto* parent = w.Create("parent");
    auto* kept = w.Create("kept", &parent->transform());
    auto* keptChild = w.Create("keptChild", &kept->transform());
    auto* keptProbe = keptChild->AddComponent<Probe>();
    auto* doomed = w.Create("doomed", &parent->transform());
    auto* shelter = w.Create("shelter");
    // Refs are needed because the raw pointers of destroyed objects cannot be looked at after the
    // Step.
    eng::Ref<eng::GameObject> keptRef(kept), keptChildRef(keptChild), doomedRef(doomed);
    eng::Ref<Probe> probeRef(keptProbe);
    w.Step();
    w.engine.Destroy(parent);
    // This one is already dying through its parent, but is now also destroyed in its own right,
    // which is what keeps it doomed after the move.
    w.engine.Destroy(doomed);
    ASSERT_TRUE(kept->IsDestroying());
    // The new parent is not dying, so the mark inherited from the old one is lifted from kept, and
    // from its child's components as well.
    kept->transform().SetParent(&shelter->transform(), true);
    doomed->transform().SetParent(&shelter->transform(), true);
    EXPECT_FALSE(kept->IsDestroying());
    EXPECT_FALSE(keptProbe->IsDestroying());
    EXPECT_TRUE(doomed->IsDestroying());
    w.Step();
    EXPECT_TRUE(keptRef);
    EXPECT_TRUE(keptChildRef);
    EXPECT_TRUE(probeRef);
    EXPECT_EQ(keptChild->GetComponent<Probe>(), keptProbe);
    EXPECT_FALSE(doomedRef);
}

TEST(Lifecycle, AChildMovedWithinADyingTreeStillGoes) {
    test::TestWorld w;
    auto* parent = w.Create("parent");
    auto* a = w.Create("a", &parent->transform());
    auto* b = w.Create("b", &parent->transform());
    eng::Ref<eng::GameObject> bRef(b);
    w.engine.Destroy(parent);
    // The new parent a belongs to the same dying tree, so the move does not rescue b.
    b->transform().SetParent(&a->transform(), true);
    EXPECT_TRUE(b->IsDestroying());
    w.Step();
    EXPECT_FALSE(bRef);
}

TEST(Lifecycle, FindAndGetComponentVariants) {
    test::TestWorld w;
    auto* root = w.Create("root");
    auto* mid = w.Create("mid", &root->transform());
    auto* leaf = w.Create("leaf", &mid->transform());
    auto* onMid = mid->AddComponent<Probe>();
    auto* onLeaf = leaf->AddComponent<Probe>();
    // The search starts at the object itself, so leaf finds its own probe before the one on mid.
    EXPECT_EQ(leaf->GetComponentInParent<Probe>(), onLeaf);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), onMid);
    EXPECT_EQ(root->GetComponentsInChildren<Probe>().size(), 2u);
    EXPECT_EQ(root->transform().Find("mid/leaf"), &leaf->transform());
    // This hides leaf as well, since it is no longer active in the hierarchy. The searches skip
    // both unless they are passed true to include inactive objects.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(true), onMid);
    EXPECT_EQ(w.engine.FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(w.engine.FindObjectsOfType<Probe>(true).size(), 2u);
}

}  // namespace

namespace {

// A subsystem created lazily from inside another subsystem's phase joins from the next phase.
TEST(Lifecycle, SubsystemAddedDuringAPhaseJoinsSafely) {
    struct Late : eng::Subsystem {
        int frames = 0;
        void FrameUpdate(float, float) override { ++frames; }
    };
    struct Spawning : eng::Subsystem {
        // Runs while the engine is going through its subsystems. The check for an existing Late
        // keeps it to a single round of additions.
        void FixedStep(float) override {
            auto& e = eng::Engine::Get();
            if (!e.GetSubsystem<Late>())
                for (int i = 0; i < 8; ++i) e.AddSubsystem<Late>();  // several, to force the vector to grow
        }
    };
    test::TestWorld w;
    w.engine.AddSubsystem<Spawning>();
    w.Step(3);
    ASSERT_NE(w.engine.GetSubsystem<Late>(), nullptr);
    // Three frames give three calls, so a Late added in the first frame's fixed step already takes
    // part in that same frame's FrameUpdate. Joining a frame later would give 2.
    EXPECT_EQ(w.engine.GetSubsystem<Late>()->frames, 3);
}

}  // namespace
