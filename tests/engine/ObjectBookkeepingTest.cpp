// Object bookkeeping: removals leave holes that are closed later, so these check that every
// order the game can see (siblings, roots, the object list, update and start order) stays
// exactly what plain lists would give, through destroys, moves and scene switches.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "TestWorld.h"

namespace {

using Names = std::vector<std::string>;

std::vector<std::string>* g_calls = nullptr;

class Probe : public eng::Behaviour {
public:
    std::function<void(Probe&)> onUpdate, onStart, onDestroy;
    void Start() override {
        Note("Start");
        if (onStart) onStart(*this);
    }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void OnDestroy() override {
        Note("OnDestroy");
        if (onDestroy) onDestroy(*this);
    }
    void Note(const char* what) {
        if (g_calls) g_calls->push_back(name() + ":" + what);
    }
};

struct CallLog {
    CallLog() { g_calls = &calls; }
    ~CallLog() { g_calls = nullptr; }
    Names Take() { return std::exchange(calls, {}); }
    Names calls;
};

Names ChildNames(const eng::Transform& t) {
    Names out;
    for (int i = 0; i < t.childCount(); ++i) out.push_back(t.GetChild(i)->name());
    return out;
}

Names RootNames(const eng::Scene& s) {
    Names out;
    for (eng::GameObject* go : s.GetRootGameObjects()) out.push_back(go->name());
    return out;
}

// The same operations on plain ordered lists: the answer the engine must give.
struct Model {
    std::map<std::string, std::string> parent;  // "" for a root
    std::map<std::string, Names> children;
    Names roots, created;

    void Create(const std::string& n, const std::string& p) {
        parent[n] = p;
        (p.empty() ? roots : children[p]).push_back(n);
        created.push_back(n);
    }
    void Detach(const std::string& n) {
        Names& list = parent[n].empty() ? roots : children[parent[n]];
        list.erase(std::find(list.begin(), list.end(), n));
    }
    void SetParent(const std::string& n, const std::string& p) {
        Detach(n);
        parent[n] = p;
        (p.empty() ? roots : children[p]).push_back(n);
    }
    void Remove(const std::string& n) {
        for (const std::string& c : Names(children[n])) Remove(c);
        Detach(n);
        parent.erase(n);
        children.erase(n);
        created.erase(std::find(created.begin(), created.end(), n));
    }
    bool IsUnder(std::string n, const std::string& ancestor) {
        for (; !n.empty(); n = parent[n])
            if (n == ancestor) return true;
        return false;
    }
};

// Random creates, moves and destroys (deferred and immediate, singly and many in one frame)
// against the model, comparing every order after each step. Seeded: failures repeat.
TEST(ObjectBookkeeping, OrdersMatchPlainListsThroughRandomChanges) {
    test::TestWorld w;
    Model m;
    std::map<std::string, eng::GameObject*> live;
    std::mt19937 rng(1234);
    auto pick = [&]() {
        auto it = live.begin();
        std::advance(it, static_cast<long>(rng() % live.size()));
        return it->first;
    };
    int next = 0;
    for (int round = 0; round < 400; ++round) {
        const unsigned op = live.size() < 4 ? 0 : rng() % 6;
        if (op <= 1) {
            const std::string n = "o" + std::to_string(next++);
            const std::string p = (op == 1 || live.empty()) ? "" : pick();
            live[n] = w.Create(n, p.empty() ? nullptr : &live[p]->transform());
            live[n]->AddComponent<Probe>();
            m.Create(n, p);
        } else if (op == 2) {
            const std::string n = pick();
            const std::string p = rng() % 3 == 0 ? "" : pick();
            if (!p.empty() && m.IsUnder(p, n)) continue;
            if (m.parent[n] == p) continue;
            live[n]->transform().SetParent(p.empty() ? nullptr : &live[p]->transform());
            m.SetParent(n, p);
        } else {
            // One to three objects this frame, deferred or at once.
            const unsigned count = 1 + rng() % 3;
            const bool now = op == 5;
            for (unsigned k = 0; k < count && !live.empty(); ++k) {
                const std::string n = pick();
                if (now)
                    w.engine.DestroyImmediate(live[n]);
                else
                    w.engine.Destroy(live[n]);
                Names gone;
                for (const auto& [name, go] : live)
                    if (m.IsUnder(name, n)) gone.push_back(name);
                for (const std::string& g : gone) live.erase(g);
                m.Remove(n);
            }
            w.Step();
        }
        ASSERT_EQ(RootNames(w.engine.activeScene()), m.roots) << "round " << round;
        for (const auto& [name, go] : live) ASSERT_EQ(ChildNames(go->transform()), m.children[name]) << name;
        Names objects;
        for (const auto& go : w.engine.objects()) {
            ASSERT_TRUE(go != nullptr);
            objects.push_back(go->name());
        }
        ASSERT_EQ(objects, m.created) << "round " << round;
    }
}

TEST(ObjectBookkeeping, ChildrenReadBackInOrderWhileHolesAreOpen) {
    test::TestWorld w;
    auto* parent = w.Create("parent");
    std::vector<eng::GameObject*> kids;
    for (int i = 0; i < 6; ++i) kids.push_back(w.Create("k" + std::to_string(i), &parent->transform()));
    kids[1]->transform().SetParent(nullptr);
    kids[3]->transform().SetParent(nullptr);
    EXPECT_EQ(parent->transform().childCount(), 4);
    EXPECT_EQ(ChildNames(parent->transform()), (Names{"k0", "k2", "k4", "k5"}));
    EXPECT_EQ(parent->transform().Find("k4"), &kids[4]->transform());
    // Moved back, a child goes to the end, and one in the middle can still leave by its slot.
    kids[1]->transform().SetParent(&parent->transform());
    kids[4]->transform().SetParent(nullptr);
    EXPECT_EQ(ChildNames(parent->transform()), (Names{"k0", "k2", "k5", "k1"}));
    EXPECT_EQ(RootNames(w.engine.activeScene()), (Names{"parent", "k3", "k4"}));
}

// Destroying or disabling others from inside the Update pass: each survivor runs once, the
// ones gone run no more, whether they stood before or after the caller.
TEST(ObjectBookkeeping, DestroyAndDisableDuringUpdate) {
    CallLog log;
    test::TestWorld w;
    std::vector<Probe*> p;
    for (const char* n : {"a", "b", "c", "d", "e"}) p.push_back(w.Create(n)->AddComponent<Probe>());
    w.Step();
    log.Take();
    p[2]->onUpdate = [&](Probe&) {
        w.engine.DestroyImmediate(&p[0]->gameObject());
        w.engine.DestroyImmediate(&p[3]->gameObject());
        p[4]->SetEnabled(false);
        p[2]->onUpdate = nullptr;
    };
    w.Step();
    EXPECT_EQ(log.Take(), (Names{"a:Update", "b:Update", "c:Update", "a:OnDestroy", "d:OnDestroy"}));
    p[4]->SetEnabled(true);
    w.Step();
    EXPECT_EQ(log.Take(), (Names{"b:Update", "c:Update", "e:Update"}));
}

// A Start that disables one started before it must not make the next one miss its Start.
TEST(ObjectBookkeeping, DisablingAnEarlierBehaviourInStartSkipsNoOne) {
    CallLog log;
    test::TestWorld w;
    auto* a = w.Create("a")->AddComponent<Probe>();
    auto* b = w.Create("b")->AddComponent<Probe>();
    w.Create("c")->AddComponent<Probe>();
    b->onStart = [a](Probe&) { a->SetEnabled(false); };
    w.Step();
    EXPECT_EQ(log.Take(), (Names{"a:Start", "b:Start", "c:Start", "b:Update", "c:Update"}));
}

struct PairCase {
    const char* name;
    bool childFirst;   // which Destroy call comes first
    bool destroyComp;  // also the child's behaviour on its own
};

class ParentAndChildInOneFrame : public ::testing::TestWithParam<PairCase> {};

TEST_P(ParentAndChildInOneFrame, EachGoesOnceChildFirst) {
    const PairCase& c = GetParam();
    CallLog log;
    test::TestWorld w;
    auto* parent = w.Create("parent");
    parent->AddComponent<Probe>();
    auto* child = w.Create("child", &parent->transform());
    auto* childProbe = child->AddComponent<Probe>();
    auto* other = w.Create("other");
    w.Step();
    log.Take();
    if (c.destroyComp) w.engine.Destroy(childProbe);
    if (c.childFirst) w.engine.Destroy(child);
    w.engine.Destroy(parent);
    if (!c.childFirst) w.engine.Destroy(child);
    w.engine.Destroy(child);  // twice changes nothing
    w.Step();
    Names destroyed;
    for (const std::string& call : log.Take())
        if (call.ends_with(":OnDestroy")) destroyed.push_back(call);
    EXPECT_EQ(destroyed, (Names{"child:OnDestroy", "parent:OnDestroy"}));
    ASSERT_EQ(w.engine.objects().size(), 1u);
    EXPECT_EQ(w.engine.objects()[0].get(), other);
    EXPECT_EQ(RootNames(w.engine.activeScene()), Names{"other"});
}

INSTANTIATE_TEST_SUITE_P(ObjectBookkeeping, ParentAndChildInOneFrame,
                         ::testing::Values(PairCase{"ParentFirst", false, false}, PairCase{"ChildFirst", true, false},
                                           PairCase{"WithTheChildsBehaviour", false, true},
                                           PairCase{"ChildFirstWithItsBehaviour", true, true}),
                         [](const auto& p) { return std::string(p.param.name); });

struct SceneSwitch : ::testing::Test {
    test::TestWorld w;
    std::function<void()> build;  // the "Next" scene's content
    void SetUp() override {
        w.engine.sceneBuilders["Start"] = [](std::string&) { return true; };
        w.engine.sceneBuilders["Next"] = [this](std::string&) {
            if (build) build();
            return true;
        };
        ASSERT_TRUE(w.engine.LoadSceneNow("Start"));
    }
};

// A child takes its new parent's scene: moved under a persistent object it survives the
// switch; a persistent object's child moved into the scene goes with it.
TEST_F(SceneSwitch, ReparentingAcrossScenesDecidesWhatSurvives) {
    auto* keeper = w.Create("keeper");
    w.engine.DontDestroyOnLoad(keeper);
    auto* keptChild = w.Create("keptChild", &keeper->transform());
    auto* room = w.Create("room");
    auto* rescued = w.Create("rescued", &room->transform());
    auto* lost = w.Create("lost");
    keptChild->transform().SetParent(&lost->transform());
    rescued->transform().SetParent(&keeper->transform());
    EXPECT_EQ(rescued->scene(), keeper->scene());
    EXPECT_EQ(keptChild->scene(), &w.engine.activeScene());
    eng::Ref<eng::GameObject> rescuedRef(rescued), keptChildRef(keptChild), roomRef(room);
    // Unparented from a persistent object, a child stays persistent as a root of its own.
    auto* loose = w.Create("loose", &keeper->transform());
    loose->transform().SetParent(nullptr);
    ASSERT_TRUE(w.engine.LoadSceneNow("Next"));
    EXPECT_TRUE(rescuedRef);
    EXPECT_FALSE(keptChildRef);
    EXPECT_FALSE(roomRef);
    EXPECT_EQ(RootNames(*keeper->scene()), (Names{"keeper", "loose"}));
    EXPECT_EQ(ChildNames(keeper->transform()), Names{"rescued"});
    EXPECT_TRUE(RootNames(w.engine.activeScene()).empty());
}

TEST_F(SceneSwitch, DontDestroyOnLoadMovesTheWholeTreeOnce) {
    auto* first = w.Create("first");
    auto* root = w.Create("root");
    auto* child = w.Create("child", &root->transform());
    auto* last = w.Create("last");
    w.engine.DontDestroyOnLoad(first);
    w.engine.DontDestroyOnLoad(child);  // marks its root
    EXPECT_EQ(RootNames(*first->scene()), (Names{"first", "root"}));
    w.engine.DontDestroyOnLoad(first);  // again: it moves to the end of the list
    EXPECT_EQ(RootNames(*first->scene()), (Names{"root", "first"}));
    EXPECT_EQ(child->scene(), first->scene());
    EXPECT_EQ(RootNames(w.engine.activeScene()), Names{"last"});
    eng::Ref<eng::GameObject> childRef(child), lastRef(last);
    ASSERT_TRUE(w.engine.LoadSceneNow("Next"));
    EXPECT_TRUE(childRef);
    EXPECT_FALSE(lastRef);
    EXPECT_EQ(RootNames(*first->scene()), (Names{"root", "first"}));
    EXPECT_EQ(ChildNames(root->transform()), Names{"child"});
}

// Unloading runs OnDestroy, which may move objects between scenes, destroy other roots or
// make new objects; none of that may reach a freed object or scene.
TEST_F(SceneSwitch, UnloadWithObjectsMovedBetweenScenes) {
    CallLog log;
    auto* keeper = w.Create("keeper");
    w.engine.DontDestroyOnLoad(keeper);
    auto* a = w.Create("a");
    auto* b = w.Create("b");
    auto* c = w.Create("c");
    auto* d = w.Create("d", &keeper->transform());
    a->AddComponent<Probe>();
    b->AddComponent<Probe>();
    auto* cp = c->AddComponent<Probe>();
    d->AddComponent<Probe>();
    w.Step();
    log.Take();
    // Newest first: c goes first, destroys a at once and moves d (persistent) into the scene
    // being unloaded; b leaves a survivor behind.
    cp->onDestroy = [&](Probe&) {
        w.engine.DestroyImmediate(a);
        d->transform().SetParent(&b->transform());
    };
    b->GetComponent<Probe>()->onDestroy = [&](Probe&) { w.Create("afterglow"); };
    ASSERT_TRUE(w.engine.LoadSceneNow("Next"));
    EXPECT_EQ(log.Take(), (Names{"c:OnDestroy", "a:OnDestroy", "d:OnDestroy", "b:OnDestroy"}));
    eng::GameObject* afterglow = w.engine.Find("afterglow");
    ASSERT_NE(afterglow, nullptr);
    EXPECT_EQ(afterglow->scene(), &w.engine.activeScene());
    EXPECT_EQ(RootNames(w.engine.activeScene()), Names{"afterglow"});
    EXPECT_TRUE(ChildNames(keeper->transform()).empty());
}

// A teardown reads a few siblings and roots ahead of the one it frees; an OnDestroy that
// frees the next sibling, moves another out and destroys another root must still be obeyed
// exactly, whichever pass tears the family down.
TEST(ObjectBookkeeping, OnDestroyReshapingTheSiblingsAheadIsObeyedByEveryTeardown) {
    enum class Pass { EndOfFrame, Unload, Exit };
    for (const Pass pass : {Pass::EndOfFrame, Pass::Unload, Pass::Exit}) {
        SCOPED_TRACE(static_cast<int>(pass));
        CallLog log;
        Names destroyed;
        {
            test::TestWorld world;
            world.engine.sceneBuilders["Next"] = [](std::string&) { return true; };
            auto* other = world.Create("other");
            other->AddComponent<Probe>();
            auto* parent = world.Create("parent");
            parent->AddComponent<Probe>();
            std::vector<eng::GameObject*> kids;
            for (int i = 0; i < 9; ++i) {
                kids.push_back(world.Create("k" + std::to_string(i), &parent->transform()));
                kids.back()->AddComponent<Probe>();
            }
            world.Step();
            log.Take();
            // The newest child goes first: it frees the next one at once, sends the one after
            // that away as a root of its own and takes the other root with it.
            // Handles, as the callbacks may run after some of these are gone.
            const eng::Ref<eng::GameObject> k7 = kids[7], k6 = kids[6], k3 = kids[3], otherRoot = other;
            kids[8]->GetComponent<Probe>()->onDestroy = [&](Probe&) {
                world.engine.DestroyImmediate(k7.Get());
                if (eng::GameObject* k = k6.Get()) k->transform().SetParent(nullptr);
                world.engine.DestroyImmediate(otherRoot.Get());
            };
            kids[4]->GetComponent<Probe>()->onDestroy = [&](Probe&) { world.engine.DestroyImmediate(k3.Get()); };
            if (pass == Pass::EndOfFrame) {
                world.engine.Destroy(parent);
                world.Step();
            } else if (pass == Pass::Unload) {
                ASSERT_TRUE(world.engine.LoadSceneNow("Next"));
            }
            if (pass != Pass::Exit) {
                // What is left in the engine is exactly the child sent away.
                ASSERT_EQ(world.engine.objects().size(), 1u);
                EXPECT_EQ(world.engine.objects().front()->name(), "k6");
            }
        }
        for (const std::string& call : log.Take())
            if (call.ends_with(":OnDestroy")) destroyed.push_back(call);
        const Names family = {"k8:OnDestroy", "k7:OnDestroy", "other:OnDestroy", "k5:OnDestroy", "k4:OnDestroy",
                              "k3:OnDestroy", "k2:OnDestroy", "k1:OnDestroy",    "k0:OnDestroy", "parent:OnDestroy"};
        // The family, in order; the child sent away goes later, with whatever is left.
        ASSERT_GE(destroyed.size(), family.size());
        EXPECT_EQ(Names(destroyed.begin(), destroyed.begin() + static_cast<long>(family.size())), family);
    }
}

TEST(ObjectBookkeeping, TeardownDestroysEverythingChildrenFirst) {
    CallLog log;
    {
        test::TestWorld w;
        auto* a = w.Create("a");
        a->AddComponent<Probe>();
        w.Create("a1", &a->transform())->AddComponent<Probe>();
        auto* b = w.Create("b");
        b->AddComponent<Probe>();
        w.Create("a2", &a->transform())->AddComponent<Probe>();
        w.engine.Destroy(b);  // queued but never flushed
        log.Take();
    }
    EXPECT_EQ(log.Take(), (Names{"b:OnDestroy", "a2:OnDestroy", "a1:OnDestroy", "a:OnDestroy"}));
}

}  // namespace
