// Watched transforms: physics learns what moved from this list instead of polling, so a change
// the list misses is a collider left where it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "TestWorld.h"

namespace {

using Names = std::vector<std::string>;

// The watched transforms reachable from this step's changes, by name, sorted.
Names ChangedWatched() {
    Names out;
    // Taking the changes also empties the list, so a second call without a new change in between
    // returns nothing.
    for (eng::Transform* t : eng::Transform::TakeWatchedChanges())
        t->ForEachWatchedBelow([&](eng::Transform& w) { out.push_back(w.name()); });
    // Sorting comes first because unique drops only neighbouring duplicates, and one watched
    // transform can be reached from several changed parents.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

class TransformWatch : public ::testing::Test {
protected:
    void SetUp() override {
        // root -> mid -> leaf (watched); other (watched) apart.
        root = w.Create("root");
        mid = w.Create("mid", &root->transform());
        leaf = w.Create("leaf", &mid->transform());
        other = w.Create("other");
        leaf->transform().Watch();
        other->transform().Watch();
        // Drains what building the objects put on the list, so a test starts with no changes.
        ChangedWatched();
    }
    // Runs while the world member is still alive. A test that destroys an object must set its
    // pointer to null, or this would read a deleted object.
    void TearDown() override {
        for (eng::GameObject* go : {leaf, other})
            if (go && go->transform().watched()) go->transform().Unwatch();
    }
    test::TestWorld w;
    eng::GameObject *root = nullptr, *mid = nullptr, *leaf = nullptr, *other = nullptr;
};

TEST_F(TransformWatch, ChangesReachTheWatchedBelowThem) {
    struct Case {
        const char* what;
        std::function<void()> change;
        Names expected;
    };
    // The cases share one world and run in order, so their moves add up; the list is drained
    // between them.
    const std::vector<Case> cases = {
        {"own move",
         [&] {
             leaf->transform().SetLocalPosition({1, 0, 0});
         },
         {"leaf"}},
        {"grandparent's move",
         [&] {
             root->transform().SetPosition({0, 2, 0});
         },
         {"leaf"}},
        {"parent's scale",
         [&] {
             mid->transform().SetLocalScale({2, 2, 2});
         },
         {"leaf"}},
        {"both trees",
         [&] {
             mid->transform().Rotate({0, 90, 0});
             other->transform().Translate({1, 0, 0});
         },
         {"leaf", "other"}},
        {"an unwatched object",
         [&] {
             w.Create("loose")->transform().SetPosition({3, 0, 0});
         },
         {}},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(ChangedWatched(), c.expected) << c.what;
        EXPECT_EQ(ChangedWatched(), Names{}) << c.what << ": each change is told once";
    }
}

// Watches move with the subtree: the old parent no longer reaches it, the new one does.
TEST_F(TransformWatch, ReparentingCarriesTheWatch) {
    auto* rig = w.Create("rig");
    leaf->transform().SetParent(&rig->transform());
    EXPECT_EQ(ChangedWatched(), Names{"leaf"}) << "a reparent is a change";
    // The leaf has left this tree, so a move of its old root must no longer report it.
    root->transform().SetPosition({0, 5, 0});
    EXPECT_EQ(ChangedWatched(), Names{});
    rig->transform().SetPosition({0, 5, 0});
    EXPECT_EQ(ChangedWatched(), Names{"leaf"});
    leaf->transform().Unwatch();
    rig->transform().SetPosition({0, 6, 0});
    EXPECT_EQ(ChangedWatched(), Names{});
}

TEST_F(TransformWatch, DestroyedChangesLeaveTheList) {
    leaf->transform().SetPosition({1, 1, 1});
    other->transform().SetPosition({1, 1, 1});
    // The watch is given up while the leaf still exists; its move is already on the list at that
    // point.
    leaf->transform().Unwatch();
    // Destroying the root takes mid and leaf with it during the step. The leaf's pending change
    // must go too, or the list would hand out a pointer to a deleted transform.
    w.engine.Destroy(root);
    w.Step();
    leaf = nullptr;
    EXPECT_EQ(ChangedWatched(), Names{"other"});
}

}  // namespace
