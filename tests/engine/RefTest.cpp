// Handles count their holders by hand: a block freed while a handle still holds it would be
// handed to the next object made, and the old handle would then read that object as its own.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "TestWorld.h"

namespace {

// One way of making handles to the target. The locals inside `make` die when it returns, so the
// test sees only what is left in `out` after those holders have let go.
struct HandleCase {
    const char* name;
    // Leaves the handles to check in `out`, each expected to name the object until it dies.
    std::function<void(eng::GameObject*, std::vector<eng::Ref<eng::GameObject>>& out)> make;
};

class HandleTable : public ::testing::TestWithParam<HandleCase> {};

// Runs each recipe on a live object, then destroys that object while the handles are still held.
// They must go empty, and stay empty once new objects have been made.
TEST_P(HandleTable, ReadsItsObjectUntilDestroyedThenEmptyWhateverIsMadeAfter) {
    test::TestWorld w;
    eng::GameObject* go = w.Create("target");
    std::vector<eng::Ref<eng::GameObject>> handles;
    GetParam().make(go, handles);
    ASSERT_FALSE(handles.empty());
    for (const auto& h : handles) EXPECT_EQ(h.Get(), go);
    w.engine.Destroy(go);
    w.Step();
    // Objects made now take the freed blocks first: a released life block would read alive here.
    std::vector<eng::GameObject*> after;
    for (int i = 0; i < 8; ++i) after.push_back(w.Create("after"));
    for (const auto& h : handles) {
        EXPECT_FALSE(h);
        EXPECT_TRUE(h == nullptr);
    }
    // Handles to the new objects must name those objects and not the dead target.
    for (eng::GameObject* a : after) EXPECT_EQ(eng::Ref<eng::GameObject>(a).Get(), a);
}

INSTANTIATE_TEST_SUITE_P(Ref, HandleTable,
                         ::testing::Values(HandleCase{"Copied",
                                                      [](eng::GameObject* go, auto& out) {
                                                          eng::Ref<eng::GameObject> a(go);
                                                          out.push_back(a);
                                                          // Copies an element of the vector into the vector
                                                          // itself. If the vector has to grow, its old
                                                          // elements are destroyed too, and the count must
                                                          // still come out at two holders.
                                                          out.push_back(out.back());
                                                      }},
                                           HandleCase{"MovedTwice",
                                                      [](eng::GameObject* go, auto& out) {
                                                          eng::Ref<eng::GameObject> a(go);
                                                          // After the moves `a`, `b` and `c` are destroyed as
                                                          // emptied handles. None of them may give up a count,
                                                          // since the single one now belongs to the handle in
                                                          // `out`.
                                                          eng::Ref<eng::GameObject> b(std::move(a));
                                                          eng::Ref<eng::GameObject> c;
                                                          c = std::move(b);
                                                          out.push_back(std::move(c));
                                                      }},
                                           HandleCase{"AssignedOverAnotherObjectsHandle",
                                                      [](eng::GameObject* go, auto& out) {
                                                          // This handle already holds another object, so the
                                                          // assignment must give up that hold and take one on
                                                          // `go`.
                                                          eng::Ref<eng::GameObject> other(
                                                              eng::Engine::Get().CreateObject("other"));
                                                          eng::Ref<eng::GameObject> a(go);
                                                          other = a;
                                                          out.push_back(other);
                                                      }},
                                           HandleCase{"AssignedToItself",
                                                      [](eng::GameObject* go, auto& out) {
                                                          eng::Ref<eng::GameObject> a(go);
                                                          eng::Ref<eng::GameObject>& same = a;
                                                          // Through the reference both sides are one handle.
                                                          // The copy must not let go before it takes hold, and
                                                          // the move must not empty the handle it has just
                                                          // filled.
                                                          a = same;
                                                          a = std::move(same);
                                                          out.push_back(a);
                                                      }},
                                           HandleCase{"ThroughABaseAndBack",
                                                      [](eng::GameObject* go, auto& out) {
                                                          // The temporary handle dies at the end of this line,
                                                          // leaving `base` as the holder. The way back goes
                                                          // through the raw pointer, so the new handle must
                                                          // find the same count from the object alone.
                                                          eng::Ref<eng::Object> base = eng::Ref<eng::GameObject>(go);
                                                          out.push_back(eng::Ref<eng::GameObject>(
                                                              static_cast<eng::GameObject*>(base.Get())));
                                                      }},
                                           HandleCase{"OthersResetAround",
                                                      [](eng::GameObject* go, auto& out) {
                                                          eng::Ref<eng::GameObject> a(go), b(go);
                                                          a.Reset();
                                                          // The second reset finds `a` already empty and must
                                                          // not take away a count that belongs to `b`.
                                                          a.Reset();
                                                          out.push_back(b);
                                                          b = nullptr;
                                                      }}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Ref, TheLastHolderOfADeadObjectAssignedToItselfStaysEmpty) {
    test::TestWorld w;
    eng::Ref<eng::GameObject> a(w.Create("target"));
    w.engine.Destroy(a.Get());
    w.Step();
    eng::Ref<eng::GameObject>& same = a;
    // `a` is the only holder left, so an assignment that released first would free the block and
    // then go on using it; the next object could take that block and make `a` read alive.
    a = same;
    eng::GameObject* next = w.Create("next");
    EXPECT_FALSE(a);
    EXPECT_EQ(eng::Ref<eng::GameObject>(next).Get(), next);
}

// No world is made here: empty handles must copy, move and compare without any object or engine
// behind them.
TEST(Ref, EmptyHandlesCopyMoveAndCompare) {
    eng::Ref<eng::GameObject> a, b(nullptr);
    eng::Ref<eng::GameObject> c(a), d(std::move(b));
    c = d;
    EXPECT_FALSE(c);
    EXPECT_TRUE(a == d);
    EXPECT_EQ(c.Get(), nullptr);
}

}  // namespace
