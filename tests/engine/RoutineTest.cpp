/*
 * Checks when coroutines started on a behaviour resume and what ends them. The host's routines add
 * marks, often with the frame number, and the tests step the world by hand and compare the marks.
 * With a fixed step of 0.1 seconds, a wait translates into an exact frame. The later tests stop
 * routines, or disable, deactivate or destroy their owner, and check which routines go on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/core/Routine.h"

namespace {

class Host : public eng::Behaviour {
public:
    std::vector<std::string> marks;
    eng::Routine GameWait(float s) {
        marks.push_back("begin");
        co_await eng::Seconds{s};
        marks.push_back("game:" + std::to_string(eng::Time::frameCount()));
    }
    eng::Routine RealWait(float s) {
        co_await eng::RealSeconds{s};
        marks.push_back("real:" + std::to_string(eng::Time::frameCount()));
    }
    eng::Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await eng::NextFrame{};
            marks.push_back("frame:" + std::to_string(eng::Time::frameCount()));
        }
    }
    eng::Routine Child() {
        marks.push_back("child-begin");
        co_await eng::NextFrame{};
        marks.push_back("child-end");
    }
    eng::Routine Parent() {
        co_await Child();
        marks.push_back("parent-after");
    }
    bool flag = false;
    eng::Routine Until() {
        // The condition reads the host's own flag through `this`, so a test can release the wait
        // between steps.
        co_await eng::WaitUntil{[this] { return flag; }};
        marks.push_back("until");
    }
};

struct RoutineFixture : ::testing::Test {
    test::TestWorld w{0.1};
    // Built in this order: the object needs the world, and the component needs the object.
    eng::GameObject* go = w.Create("host");
    Host* h = go->AddComponent<Host>();
};

TEST_F(RoutineFixture, RunsAtOnceUpToTheFirstWait) {
    h->StartRoutine(h->GameWait(1.f));
    EXPECT_EQ(h->marks, (std::vector<std::string>{"begin"}));
}

TEST_F(RoutineFixture, GameSecondsWaitOnTheScaledClock) {
    w.Step();  // frame 1, time 0.1
    h->StartRoutine(h->GameWait(0.5f));
    w.Step(4);
    // The wait began at 0.1, so it is due at 0.6; four more steps only reach 0.5.
    EXPECT_EQ(h->marks.size(), 1u);
    w.Step();  // frame 6: time 0.6
    EXPECT_EQ(h->marks.back(), "game:6");
}

TEST_F(RoutineFixture, TimeScaleZeroFreezesGameWaitsButNotRealWaits) {
    h->StartRoutine(h->GameWait(0.3f));
    h->StartRoutine(h->RealWait(0.3f));
    eng::Time::SetTimeScale(0);
    w.Step(10);
    // Real time reaches 0.3 on the third step even with the scale at zero.
    EXPECT_EQ(h->marks, (std::vector<std::string>{"begin", "real:3"}));
    eng::Time::SetTimeScale(1);
    w.Step(3);
    // Frames 1 to 10 added no game time, so the 0.3 seconds are made up by frames 11, 12 and 13.
    EXPECT_EQ(h->marks.back(), "game:13");
}

TEST_F(RoutineFixture, NextFrameResumesOncePerFrameNeverTheSameFrame) {
    h->StartRoutine(h->Frames(3));
    w.Step(5);
    EXPECT_EQ(h->marks, (std::vector<std::string>{"frame:1", "frame:2", "frame:3"}));
}

TEST_F(RoutineFixture, NestedRoutineRunsToItsEndBeforeTheCallerGoesOn) {
    h->StartRoutine(h->Parent());
    EXPECT_EQ(h->marks, (std::vector<std::string>{"child-begin"}));
    // One step is enough for both marks: the parent goes on in the frame in which its child ends.
    w.Step();
    EXPECT_EQ(h->marks, (std::vector<std::string>{"child-begin", "child-end", "parent-after"}));
}

TEST_F(RoutineFixture, WaitUntilChecksEachFrame) {
    h->StartRoutine(h->Until());
    w.Step(3);
    EXPECT_TRUE(h->marks.empty());
    h->flag = true;
    w.Step();
    EXPECT_EQ(h->marks, (std::vector<std::string>{"until"}));
}

TEST_F(RoutineFixture, StopOneStopAllAndRunningState) {
    // Each returned id names one routine, so stopping `a` must leave `b` running.
    const auto a = h->StartRoutine(h->Frames(10));
    const auto b = h->StartRoutine(h->RealWait(100));
    EXPECT_TRUE(h->IsRoutineRunning(a));
    h->StopRoutine(a);
    EXPECT_FALSE(h->IsRoutineRunning(a));
    EXPECT_TRUE(h->IsRoutineRunning(b));
    w.Step(2);
    EXPECT_TRUE(h->marks.empty());
    h->StopAllRoutines();
    EXPECT_FALSE(h->IsRoutineRunning(b));
}

TEST_F(RoutineFixture, DeactivationEndsRoutinesButDisablingKeepsThem) {
    h->StartRoutine(h->Frames(10));
    h->SetEnabled(false);
    w.Step();
    EXPECT_EQ(h->marks.size(), 1u);  // a disabled behaviour's routines go on
    go->SetActive(false);
    w.Step(3);
    EXPECT_EQ(h->marks.size(), 1u);
    // Making the object active again does not bring its routine back.
    go->SetActive(true);
    w.Step(3);
    EXPECT_EQ(h->marks.size(), 1u);
}

TEST_F(RoutineFixture, DestroyEndsRoutinesAndStartingOnInactiveObjectFails) {
    h->StartRoutine(h->Frames(10));
    w.engine.Destroy(go);
    w.Step(3);  // the routine's frame is freed with its owner; ASan checks nothing touches it
    auto* other = w.Create("off");
    other->SetActive(false);
    auto* h2 = other->AddComponent<Host>();
    eng::LogCapture log;
    // An id of zero means that nothing was started.
    EXPECT_EQ(h2->StartRoutine(h2->Frames(1)), 0u);
    EXPECT_TRUE(log.ContainsPart("inactive"));
}

TEST_F(RoutineFixture, RoutineThatDestroysItsOwnObjectEndsSafely) {
    struct SelfDestroy : eng::Behaviour {
        eng::Routine Run() {
            co_await eng::NextFrame{};
            // The object is destroyed while its own routine is on the stack. The routine may run
            // on to its next wait, but it must not be resumed after that.
            eng::Engine::Get().DestroyImmediate(&gameObject());
            co_await eng::NextFrame{};
            ADD_FAILURE() << "resumed after its owner was destroyed";
        }
    };
    auto* s = w.Create("s")->AddComponent<SelfDestroy>();
    s->StartRoutine(s->Run());
    w.Step(3);
    EXPECT_EQ(w.engine.Find("s"), nullptr);
}

}  // namespace
