// The application's pause: window and background events become one OnApplicationPause per
// change, delivered between frames to the behaviours that are active and enabled.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/platform/Window.h"

namespace {

using Calls = std::vector<std::string>;

// Notes each pause call as "<object>:pause" or "<object>:resume"; `onPause` runs after the note.
class PauseProbe : public eng::Behaviour {
public:
    // Borrowed from the test, and may stay null when only `onPause` matters.
    Calls* log = nullptr;
    std::function<void(bool)> onPause;
    void OnApplicationPause(bool paused) override {
        // The note comes before the hook, so the log keeps the order of the calls even when the
        // hook disables, destroys or asks for another change.
        if (log) log->push_back(name() + (paused ? ":pause" : ":resume"));
        if (onPause) onPause(paused);
    }
};

// The object's name becomes the prefix of the notes, so probes sharing one log need different
// names to be told apart.
PauseProbe* AddProbe(test::TestWorld& w, const std::string& name, Calls& log) {
    auto* p = w.Create(name)->AddComponent<PauseProbe>();
    p->log = &log;
    return p;
}

SDL_Event WindowEvent(Uint8 which) {
    // Zeroed first, so the event carries nothing but its type and the window event's kind.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
}

SDL_Event AppEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

struct EventCase {
    const char* name;
    std::vector<SDL_Event> events;  // one frame after each
    Calls expected;
    // GoogleTest finds this friend by the argument's type and prints the case's name instead of
    // its raw bytes.
    friend void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }
};

class PauseEventTest : public ::testing::TestWithParam<EventCase> {};

TEST_P(PauseEventTest, OneCallPerChange) {
    test::TestWorld w;
    Calls log;
    AddProbe(w, "p", log);
    w.Step();
    for (const SDL_Event& e : GetParam().events) {
        // The result has three outcomes: true for a pause, false for a resume, and empty for an
        // event that means neither. The `if` tests only whether there is a value, so a resume's
        // false is still passed on; testing the value itself would lose every resume.
        if (const auto paused = eng::PauseChangeOf(e)) w.engine.SetApplicationPaused(*paused);
        w.Step();
    }
    EXPECT_EQ(log, GetParam().expected);
    // The last note must agree with the state the application reports. An empty log means no pause
    // was ever delivered, so the case has to end unpaused.
    const bool endsPaused = !log.empty() && log.back() == "p:pause";
    EXPECT_EQ(eng::Application::isPaused(), endsPaused);
}

// In MinimiseWithFocusEvents the four events ask for true, true, false, false; the second and
// fourth match the current state, so two calls remain. SDL_APP_DIDENTERBACKGROUND is expected to
// say nothing, as SDL sends SDL_APP_WILLENTERBACKGROUND before it.
INSTANTIATE_TEST_SUITE_P(
    Pause, PauseEventTest,
    ::testing::Values(EventCase{"FocusLostTwice",
                                {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)},
                                {"p:pause"}},
                      EventCase{"MinimiseThenRestore",
                                {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowEvent(SDL_WINDOWEVENT_RESTORED)},
                                {"p:pause", "p:resume"}},
                      EventCase{"BackgroundThenForeground",
                                {AppEvent(SDL_APP_WILLENTERBACKGROUND), AppEvent(SDL_APP_DIDENTERFOREGROUND)},
                                {"p:pause", "p:resume"}},
                      // A minimise brings its own focus loss; a restore its own focus gain.
                      EventCase{"MinimiseWithFocusEvents",
                                {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_MINIMIZED),
                                 WindowEvent(SDL_WINDOWEVENT_RESTORED), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
                                {"p:pause", "p:resume"}},
                      EventCase{"HiddenThenShownTwice",
                                {WindowEvent(SDL_WINDOWEVENT_HIDDEN), WindowEvent(SDL_WINDOWEVENT_SHOWN),
                                 WindowEvent(SDL_WINDOWEVENT_HIDDEN), WindowEvent(SDL_WINDOWEVENT_SHOWN)},
                                {"p:pause", "p:resume", "p:pause", "p:resume"}},
                      EventCase{"ResumeWithoutPauseIsNoChange",
                                {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), WindowEvent(SDL_WINDOWEVENT_SHOWN)},
                                {}},
                      EventCase{"OtherEventsAreNotPauses",
                                {WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), WindowEvent(SDL_WINDOWEVENT_EXPOSED),
                                 WindowEvent(SDL_WINDOWEVENT_LEAVE), AppEvent(SDL_APP_DIDENTERBACKGROUND),
                                 AppEvent(SDL_KEYDOWN)},
                                {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ApplicationPause, OnlyActiveAndEnabledBehavioursHearIt) {
    test::TestWorld w;
    Calls log;
    AddProbe(w, "on", log);
    AddProbe(w, "disabled", log)->SetEnabled(false);
    AddProbe(w, "inactive", log)->gameObject().SetActive(false);
    auto* parent = w.Create("parent");
    // This probe is enabled and its own object is active; only the parent is switched off. The
    // delivery has to look at the whole chain of parents, not just the object's own flag.
    auto* child = w.Create("child", &parent->transform())->AddComponent<PauseProbe>();
    child->log = &log;
    parent->SetActive(false);
    w.Step();
    w.engine.SetApplicationPaused(true);
    // Comparing the whole log also proves the silence of the other three probes.
    EXPECT_EQ(log, (Calls{"on:pause"}));
}

TEST(ApplicationPause, AHandlerThatDisablesOrDestroysAnotherSkipsIt) {
    test::TestWorld w;
    Calls log;
    auto* first = AddProbe(w, "first", log);
    auto* disabled = AddProbe(w, "disabled", log);
    auto* destroyed = AddProbe(w, "destroyed", log);
    AddProbe(w, "last", log);
    // The probes are called in the order they were added, so this hook runs while the other three
    // are still waiting for their call.
    first->onPause = [&](bool) {
        disabled->SetEnabled(false);
        // The object goes in the middle of the round, not at the end of the frame, so the delivery
        // must not call through a pointer it gathered beforehand. "last" in the log shows that the
        // round goes on past the gap.
        w.engine.DestroyImmediate(&destroyed->gameObject());
    };
    w.Step();
    w.engine.SetApplicationPaused(true);
    EXPECT_EQ(log, (Calls{"first:pause", "last:pause"}));
}

TEST(ApplicationPause, AskedDuringAFrameItArrivesAfterTheFrame) {
    test::TestWorld w;
    Calls log;
    auto* p = AddProbe(w, "p", log);
    // Asks from inside the frame, then checks in LateUpdate that nothing arrived yet.
    class Asker : public eng::Behaviour {
    public:
        // Requests to make in the next Update, in this order.
        std::vector<bool> asks;
        Calls* log = nullptr;
        // Starts at a value the test never expects, so a 0 proves that LateUpdate ran and found
        // the log empty.
        size_t seenInLateUpdate = 99;
        void Update() override {
            for (bool a : asks) eng::Engine::Get().SetApplicationPaused(a);
            // Cleared so that the requests are made in one frame and not repeated in the next.
            asks.clear();
        }
        void LateUpdate() override { seenInLateUpdate = log->size(); }
    };
    auto* asker = p->gameObject().AddComponent<Asker>();
    asker->log = &log;
    w.Step();

    asker->asks = {true};
    // Update asks, LateUpdate still sees 0 notes, and the one note is there when Step returns.
    w.Step();
    EXPECT_EQ(asker->seenInLateUpdate, 0u);
    EXPECT_EQ(log, (Calls{"p:pause"}));

    // Resumed and paused again within one frame: back where it was, so nothing is said.
    asker->asks = {false, true};
    w.Step();
    EXPECT_EQ(log, (Calls{"p:pause"}));
    // The last request, true, equals the state already delivered, so the false before it leaves no
    // trace.
    EXPECT_TRUE(eng::Application::isPaused());
}

// Notes its pause calls into the same log as the behaviours.
class PauseSubsystem : public eng::Subsystem {
public:
    explicit PauseSubsystem(Calls* log) : log_(log) {}
    void ApplicationPause(bool paused) override { log_->push_back(paused ? "system:pause" : "system:resume"); }

private:
    Calls* log_;
};

TEST(ApplicationPause, BehavioursSaveBeforeSubsystemsSettleAndResumeAfterThem) {
    test::TestWorld w;
    Calls log;
    // Added before the probe, so "p:pause" coming first cannot be put down to the order of adding.
    w.engine.AddSubsystem<PauseSubsystem>(&log);
    AddProbe(w, "p", log);
    w.Step();
    w.engine.SetApplicationPaused(true);
    // No Step between or after the two calls: outside a frame a change is delivered before
    // SetApplicationPaused returns.
    w.engine.SetApplicationPaused(false);
    EXPECT_EQ(log, (Calls{"p:pause", "system:pause", "system:resume", "p:resume"}));
}

TEST(ApplicationPause, AHandlerThatChangesItAgainIsAnsweredAfterTheRound) {
    test::TestWorld w;
    Calls log;
    auto* first = AddProbe(w, "first", log);
    AddProbe(w, "second", log);
    first->onPause = [&](bool paused) {
        // Asks only on a pause. The resume it causes runs this hook again, and that call must not
        // ask for anything more.
        if (paused) w.engine.SetApplicationPaused(false);
    };
    w.Step();
    w.engine.SetApplicationPaused(true);
    // "second" hears the pause although "first" had already asked to resume: a round is finished
    // before the next begins, so no probe gets a resume without its pause.
    EXPECT_EQ(log, (Calls{"first:pause", "second:pause", "first:resume", "second:resume"}));
    EXPECT_FALSE(eng::Application::isPaused());
}

// Handlers that always flip the state back would never let the delivery end: it gives up after
// a few rounds with an error instead of hanging.
TEST(ApplicationPause, HandlersThatAlwaysFlipItBackDoNotHangTheGame) {
    test::TestWorld w;
    Calls log;
    auto* probe = AddProbe(w, "p", log);
    probe->onPause = [&](bool paused) { w.engine.SetApplicationPaused(!paused); };
    w.Step();
    // Opened before the pause, because the error is logged inside the call that follows.
    eng::LogCapture capture;
    w.engine.SetApplicationPaused(true);
    EXPECT_TRUE(capture.ContainsPart("keep changing the pause state"));
    // One probe leaves one note per round, so the log's size counts the rounds. The test sets only
    // an upper limit, not the exact number.
    EXPECT_LE(log.size(), 9u);
    w.Step();  // the game goes on
}

// A hold (something in front of the game, such as a full-screen ad) pauses as leaving the
// application does (subsystems such as the audio mixer hear it too); the game stays paused
// while any hold or the window's own pause lasts.
TEST(PauseHold, PausedUntilTheLastReasonEnds) {
    test::TestWorld w;
    Calls log;
    w.engine.AddSubsystem<PauseSubsystem>(&log);
    AddProbe(w, "p", log);
    w.Step();
    // Holds are told apart by address, not by value: both are 0, yet they are two holders.
    const int ad = 0, panel = 0;
    w.engine.HoldApplicationPause(&ad, true);
    // A second hold by the same holder adds nothing; the single release of `ad` further down is
    // enough to end it.
    w.engine.HoldApplicationPause(&ad, true);
    w.engine.HoldApplicationPause(&panel, true);
    w.engine.SetApplicationPaused(true);
    w.engine.HoldApplicationPause(&ad, false);
    // The window's own pause and the ad are both over here, which leaves `panel` as the only
    // reason to stay paused.
    w.engine.SetApplicationPaused(false);
    EXPECT_TRUE(eng::Application::isPaused()) << "the panel still holds";
    w.engine.HoldApplicationPause(&panel, false);
    // Releasing a hold that is already gone changes nothing, so no second resume is logged.
    w.engine.HoldApplicationPause(&panel, false);
    EXPECT_EQ(log, (Calls{"p:pause", "system:pause", "system:resume", "p:resume"}));
    EXPECT_FALSE(eng::Application::isPaused());
}

// Paused, the game stands still whatever its time scale: game time, fixed steps, game-time
// routines and tweens wait; real-time routines and unscaled tweens go on.
TEST(PauseHold, GameTimeStandsStillWhileRealTimeGoesOn) {
    test::TestWorld w;
    class Clocks : public eng::Behaviour {
    public:
        int fixedSteps = 0, gameTicks = 0, realTicks = 0;
        void Start() override {
            StartRoutine(Tick(false));
            StartRoutine(Tick(true));
        }
        void FixedUpdate() override { ++fixedSteps; }
        // One loop serves both clocks. Each turn waits 0.1 s before counting, so a count is the
        // number of full waits that have passed on that clock.
        eng::Routine Tick(bool real) {
            for (;;) {
                if (real)
                    co_await eng::RealSeconds{0.1f};
                else
                    co_await eng::Seconds{0.1f};
                // The conditional yields the counter itself, not a copy, so the increment lands in
                // the chosen field.
                ++(real ? realTicks : gameTicks);
            }
        }
    };
    auto* c = w.Create("clocks")->AddComponent<Clocks>();
    float scaled = 0, unscaled = 0;
    eng::Tween::To(
        nullptr, [&] { return scaled; }, [&](float v) { scaled = v; }, 10.f, 10.f);
    eng::Tween::To(
        nullptr, [&] { return unscaled; }, [&](float v) { unscaled = v; }, 10.f, 10.f)
        .SetUpdate(true);
    // Gets every clock moving before the hold, so that standing still afterwards means something.
    w.Run(0.5);
    const int ad = 0;
    w.engine.HoldApplicationPause(&ad, true);
    // Read after the hold, which takes effect at once here, outside a frame; everything below is
    // compared with this moment.
    const double gameTime = w.engine.time().time;
    const int fixedSteps = c->fixedSteps, gameTicks = c->gameTicks, realTicks = c->realTicks;
    const float scaledAt = scaled, unscaledAt = unscaled;
    w.Run(1);
    // Compared exactly: a paused frame must add nothing at all to game time.
    EXPECT_EQ(w.engine.time().time, gameTime);
    EXPECT_EQ(eng::Time::timeScale(), 1.f) << "the game's own time scale is left alone";
    EXPECT_EQ(c->fixedSteps, fixedSteps);
    EXPECT_EQ(c->gameTicks, gameTicks);
    EXPECT_EQ(scaled, scaledAt);
    // One second holds ten waits of 0.1 s; asking for nine allows for the wait that was partly
    // over when the count was read.
    EXPECT_GE(c->realTicks, realTicks + 9);
    EXPECT_GT(unscaled, unscaledAt + 0.9f);
    w.engine.HoldApplicationPause(&ad, false);
    w.Run(0.5);
    // Game time goes on from where it stood. If the paused second were caught up, it would be near
    // gameTime + 1.5 instead.
    EXPECT_NEAR(w.engine.time().time, gameTime + 0.5, 0.02);
    EXPECT_GT(c->fixedSteps, fixedSteps + 25);
    // Half a second holds five waits of 0.1 s; four leaves room for frame rounding.
    EXPECT_GE(c->gameTicks, gameTicks + 4);
}

}  // namespace
