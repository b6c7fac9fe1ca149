/*
 * Exercises tweens and sequences in a stepped test world: curves, timing, loops, kills, lost
 * targets and callbacks that change tweens while they run. Many tests drive a plain float, so the
 * effect of a tween can be read straight from a variable, and stop at moments where linear easing
 * gives a round number. The default world runs 60 frames a second, which the frame counts rely on.
 * Callbacks add to local counters or an event list, which shows whether something fired once, not
 * at all or in the right order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/core/Tween.h"

using eng::Ease;
using eng::LoopType;
using eng::RotateMode;
using eng::Sequence;
using eng::Transform;
using eng::Tween;
using eng::TweenHandle;
using eng::Vec3;

namespace {

// Runs a world to absolute times, so checkpoints read as seconds since the tween was made.
struct Clock {
    test::TestWorld& w;
    // Counts the frames stepped through this clock; a direct step of the world in the same test
    // would not be included.
    long frames = 0;
    // Works from the rounded frame number of the target, so rounding doesn't pile up over several
    // checkpoints. To(0.5) stops at frame 30, and To(1.25) then aims for frame 75 and steps 45
    // more. A time already reached steps nothing.
    void To(double seconds) {
        const long target = std::lround(seconds / w.dt);
        if (target > frames) w.Step(static_cast<int>(target - frames));
        frames = std::max(frames, target);
    }
};

// A plain float driven by Tween::To.
struct Value {
    float v = 0;
    // Both lambdas hold this object's address, so it must stay in place for as long as the tween
    // runs. Without a target the tween belongs to no object and can't be killed through one.
    TweenHandle To(float end, float duration, eng::Object* target = nullptr) {
        return Tween::To(
            target, [this] { return v; }, [this](float x) { v = x; }, end, duration);
    }
};

// Taken from the forward vector because one rotation can be written as several sets of Euler
// angles. A forward of (1, 0, 0) gives 90. The result lies between -180 and 180, so callers
// compare it through DeltaAngle.
float YawOf(const eng::Transform& t) {
    const Vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace

// ---------------------------------------------------------------- eases

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // The list is kept by hand: a new curve is not checked until it is added here.
    const Ease all[] = {Ease::Linear,  Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad,
                        Ease::InCubic, Ease::OutCubic,  Ease::InOutCubic, Ease::InSine,
                        Ease::OutSine, Ease::InOutSine, Ease::InCirc,     Ease::OutCirc,
                        Ease::InBack,  Ease::OutBack,   Ease::OutBounce,  Ease::Flash};
    for (Ease e : all) {
        SCOPED_TRACE(static_cast<int>(e));
        // Both ends are compared exactly, since a curve that ended slightly off 1 would leave a
        // tween slightly off its end value.
        EXPECT_EQ(eng::EvaluateEase(e, 0.f), 0.f);
        EXPECT_EQ(eng::EvaluateEase(e, 1.f), 1.f);
    }
}

TEST(Ease, MidValuesFollowTheCurves) {
    struct Case {
        Ease ease;
        float t;
        float expected;
        // Zero selects the curve's own default, such as three flashes for Flash.
        float param = 0.f;
    };
    // The numbers follow from the formulas. InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and at
    // 0.75 it mirrors that as 1 - 0.125 = 0.875. InSine at 0.5 is 1 - cos(45 degrees) = 0.29289,
    // and InCirc at 0.5 is 1 - sqrt(1 - 0.25) = 0.13397.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InSine, 0.5f, 0.29289f},
        {Ease::OutSine, 0.5f, 0.70711f},
        {Ease::InOutSine, 0.25f, 0.14645f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InCirc, 0.5f, 0.13397f},
        {Ease::OutCirc, 0.5f, 0.86603f},
        {Ease::OutBack, 0.5f, 1.08770f},  // past the end before settling
        {Ease::InBack, 0.5f, -0.08770f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 1.f / 2.75f, 1.f},  // first landing
        {Ease::Flash, 0.2f, 1.f},             // three flashes by default: up at 1/5, 3/5, 1
        {Ease::Flash, 0.4f, 0.f},
        {Ease::Flash, 0.6f, 1.f},
        {Ease::Flash, 1.f / 3.f, 1.f, 2.f},  // two flashes: up at 1/3 and 1, down at 2/3
        {Ease::Flash, 2.f / 3.f, 0.f, 2.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(c.ease) << " t " << c.t);
        EXPECT_NEAR(eng::EvaluateEase(c.ease, c.t, c.param), c.expected, 1e-4f);
    }
}

// OutBack may pass 1 on its way, OutBounce may not. The 201 samples, both ends included, also
// cover the stretches around the landings that the few mid values skip.
TEST(Ease, BounceNeverLeavesTheRange) {
    for (int i = 0; i <= 200; ++i) {
        const float v = eng::EvaluateEase(Ease::OutBounce, static_cast<float>(i) / 200.f);
        EXPECT_GE(v, 0.f);
        EXPECT_LE(v, 1.f);
    }
}

// ---------------------------------------------------------------- timing

TEST(Tween, LinearIsHalfwayAtHalfTimeAndExactlyAtTheEndOnTime) {
    test::TestWorld w;
    Value x;
    int completes = 0;
    TweenHandle t = x.To(10, 1).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
    w.Run(0.5);
    EXPECT_NEAR(x.v, 5.f, 1e-3f);
    w.Step(29);  // one frame short of the duration
    EXPECT_LT(x.v, 10.f);
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(t.IsActive());
    w.Step(1);
    // Frame 60 is exactly one second. Summed frame times can fall a hair short of it, yet the
    // tween must finish on this frame and land on 10 without a remainder.
    EXPECT_EQ(x.v, 10.f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
    w.Step(10);
    EXPECT_EQ(completes, 1);
}

TEST(Tween, DefaultEaseIsOutQuad) {
    test::TestWorld w;
    Value x;
    x.To(10, 1);
    // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75, so 7.5 of the way to 10.
    w.Run(0.5);
    EXPECT_NEAR(x.v, 7.5f, 1e-3f);
}

TEST(Tween, DelayHoldsTheStartAndTheStartValueIsReadAfterIt) {
    test::TestWorld w;
    Clock clock{w};
    Value x;
    int starts = 0;
    x.To(10, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++starts; });
    clock.To(0.25);
    x.v = 4;  // changed during the delay: the tween must start from here
    clock.To(0.45);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(x.v, 4.f);
    // Half a second past the delay the tween is halfway from 4 to 10, which is 7. Had it read its
    // start when it was made, it would show 5.
    clock.To(1.0);
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(x.v, 7.f, 1e-3f);
    clock.To(1.5);
    EXPECT_EQ(x.v, 10.f);
    EXPECT_EQ(starts, 1);
}

TEST(Tween, ColorAndVectorTweensInterpolateEveryComponent) {
    test::TestWorld w;
    eng::Color c{0, 0, 0, 1};
    Vec3 v{0, 0, 0};
    Tween::To(
        nullptr, [&] { return c; }, [&](const eng::Color& x) { c = x; }, eng::Color{1, 0.5f, 0, 0}, 1)
        .SetEase(Ease::Linear);
    Tween::To(
        nullptr, [&] { return v; }, [&](const Vec3& x) { v = x; }, Vec3{2, -4, 6}, 1)
        .SetEase(Ease::Linear);
    // Alpha runs down while red and green run up, so a component that was skipped or swapped
    // shows: halfway is (0.5, 0.25, 0, 0.5).
    w.Run(0.5);
    EXPECT_NEAR(c.r, 0.5f, 1e-3f);
    EXPECT_NEAR(c.g, 0.25f, 1e-3f);
    EXPECT_NEAR(c.b, 0.f, 1e-3f);
    EXPECT_NEAR(c.a, 0.5f, 1e-3f);
    EXPECT_NEAR(v.x, 1.f, 1e-3f);
    EXPECT_NEAR(v.y, -2.f, 1e-3f);
    EXPECT_NEAR(v.z, 3.f, 1e-3f);
    w.Run(0.5);
    EXPECT_EQ(c, (eng::Color{1, 0.5f, 0, 0}));
    EXPECT_EQ(v, (Vec3{2, -4, 6}));
}

TEST(Tween, MoveIsInWorldSpaceAndLocalMoveInParentSpace) {
    struct Case {
        bool local;
        Vec3 expectedLocal;
        Vec3 expectedWorld;
    };
    // The parent stands at x = 10, so world x is local x plus 10. Reaching world 1 needs local 1 -
    // 10 = -9, while reaching local 1 puts the child at world 11.
    const Case cases[] = {
        {false, {-9, 0, 0}, {1, 0, 0}},
        {true, {1, 0, 0}, {11, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.local ? "local" : "world");
        test::TestWorld w;
        auto* parent = w.Create("parent");
        parent->transform().SetPosition({10, 0, 0});
        auto* child = w.Create("child", &parent->transform());
        Transform* t = &child->transform();
        if (c.local)
            Tween::LocalMove(t, {1, 0, 0}, 0.5f);
        else
            Tween::Move(t, {1, 0, 0}, 0.5f);
        w.Run(0.5);
        EXPECT_NEAR(glm::length(t->localPosition() - c.expectedLocal), 0.f, 1e-4f);
        EXPECT_NEAR(glm::length(t->position() - c.expectedWorld), 0.f, 1e-4f);
    }
}

TEST(Tween, ScaleReachesItsEnd) {
    test::TestWorld w;
    auto* go = w.Create("box");
    // A new object has scale 1, so halfway to 3 is 2. The single number applies to all three axes.
    Tween::Scale(&go->transform(), 3.f, 1).SetEase(Ease::Linear);
    w.Run(0.5);
    EXPECT_NEAR(go->transform().localScale().y, 2.f, 1e-3f);
    w.Run(0.5);
    EXPECT_EQ(go->transform().localScale(), Vec3(3.f));
}

// ---------------------------------------------------------------- loops

TEST(Tween, LoopsRestartYoyoAndIncrement) {
    struct Check {
        double at;
        float value;
    };
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        std::vector<Check> checks;
        double end;
        float endValue;
    };
    // Restart at 2.25 is a quarter into the third loop, giving 2.5. Yoyo at 1.25 is a quarter into
    // the way back, giving 7.5, so an even number of loops ends at the start value and an odd one
    // at the end value. Incremental begins a loop where the last one ended: at 2.5 that is 20 + 5
    // = 25, and three loops end at 30.
    const std::vector<Case> cases = {
        {"restart x3", 3, LoopType::Restart, {{0.5, 5}, {1.5, 5}, {2.25, 2.5f}}, 3, 10},
        {"yoyo x2", 2, LoopType::Yoyo, {{0.5, 5}, {1.25, 7.5f}, {1.75, 2.5f}}, 2, 0},
        {"yoyo x3", 3, LoopType::Yoyo, {{1.5, 5}, {2.5, 5}}, 3, 10},
        {"incremental x3", 3, LoopType::Incremental, {{0.5, 5}, {1.5, 15}, {2.5, 25}}, 3, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld w;
        Clock clock{w};
        Value x;
        int completes = 0;
        x.To(10, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++completes; });
        for (const Check& k : c.checks) {
            clock.To(k.at);
            EXPECT_NEAR(x.v, k.value, 1e-3f) << "at " << k.at;
        }
        // By now the earlier loop ends have passed, so a count of zero shows that completion
        // belongs to the whole run and not to a single loop.
        clock.To(c.end - 2 * w.dt);
        EXPECT_EQ(completes, 0);
        clock.To(c.end);
        EXPECT_NEAR(x.v, c.endValue, 1e-4f);
        EXPECT_EQ(completes, 1);
        clock.To(c.end + 1);
        EXPECT_NEAR(x.v, c.endValue, 1e-4f);
        EXPECT_EQ(completes, 1);
    }
}

TEST(Tween, InfiniteLoopsNeverCompleteOnTheirOwn) {
    struct Case {
        LoopType type;
        double at;
        float value;
    };
    // Restart at 10.25 is a quarter into the eleventh loop, giving 2.5. Yoyo at 11.25 is a quarter
    // into the twelfth, which runs backwards, giving 10 - 2.5 = 7.5.
    const Case cases[] = {{LoopType::Restart, 10.25, 2.5f}, {LoopType::Yoyo, 11.25, 7.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        test::TestWorld w;
        Clock clock{w};
        Value x;
        int completes = 0;
        TweenHandle t = x.To(10, 1).SetEase(Ease::Linear).SetLoops(-1, c.type).OnComplete([&] { ++completes; });
        clock.To(c.at);
        EXPECT_NEAR(x.v, c.value, 1e-3f);
        EXPECT_TRUE(t.IsActive());
        t.Kill();
        const float frozen = x.v;
        clock.To(c.at + 1);
        EXPECT_EQ(x.v, frozen);
        EXPECT_EQ(completes, 0);
        EXPECT_FALSE(t.IsActive());
    }
}

// ---------------------------------------------------------------- kill

TEST(Tween, KillWithAndWithoutCompleting) {
    struct Case {
        const char* name;
        bool complete;
        int loops;
        LoopType type;
        float delay;
        bool expectUnchanged;  // value stays where the kill left it
        // Not looked at when expectUnchanged is set.
        float expected;
        int starts;
        int completes;
    };
    // The kill comes at 0.5 s, halfway through an undelayed tween and still inside a delay of 1.
    // Completing jumps to where the last loop would end, which for two yoyo loops is the start
    // value 0. An endless tween has no last loop, so it takes the end of the current one.
    // Completing during the delay also fires the start callback, while a plain kill there fires
    // neither callback.
    const Case cases[] = {
        {"kill", false, 1, LoopType::Restart, 0, true, 0, 1, 0},
        {"complete", true, 1, LoopType::Restart, 0, false, 10, 1, 1},
        {"complete yoyo ends where the last loop ends", true, 2, LoopType::Yoyo, 0, false, 0, 1, 1},
        {"complete endless ends the current loop", true, -1, LoopType::Restart, 0, false, 10, 1, 1},
        {"kill during the delay", false, 1, LoopType::Restart, 1, true, 0, 0, 0},
        {"complete during the delay", true, 1, LoopType::Restart, 1, false, 10, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld w;
        auto* owner = w.Create("owner");
        Value x;
        int starts = 0, completes = 0;
        TweenHandle t = x.To(10, 1, owner)
                            .SetEase(Ease::Linear)
                            .SetLoops(c.loops, c.type)
                            .SetDelay(c.delay)
                            .OnStart([&] { ++starts; })
                            .OnComplete([&] { ++completes; });
        w.Run(0.5);
        const float before = x.v;
        EXPECT_EQ(Tween::Kill(owner, c.complete), 1);
        EXPECT_FALSE(t.IsActive());
        EXPECT_FALSE(Tween::IsTweening(owner));
        if (c.expectUnchanged)
            EXPECT_EQ(x.v, before);
        else
            EXPECT_NEAR(x.v, c.expected, 1e-5f);
        // Two more seconds would outlast both the delay and the tween, so one that was still alive
        // would show here.
        const float after = x.v;
        w.Run(2);
        EXPECT_EQ(x.v, after);
        EXPECT_EQ(starts, c.starts);
        EXPECT_EQ(completes, c.completes);
    }
}

TEST(Tween, KillingAGameObjectKillsItsTransformTweens) {
    test::TestWorld w;
    auto* go = w.Create("door");
    auto* other = w.Create("other");
    Tween::Move(&go->transform(), {0, 5, 0}, 1);
    Tween::Rotate(&go->transform(), {0, 90, 0}, 1);
    TweenHandle keep = Tween::Move(&other->transform(), {0, 5, 0}, 1);
    EXPECT_TRUE(Tween::IsTweening(go));
    // Killing through the object finds tweens whose target is its transform; the result counts the
    // move and the rotation.
    EXPECT_EQ(Tween::Kill(go), 2);
    EXPECT_FALSE(Tween::IsTweening(&go->transform()));
    EXPECT_TRUE(keep.IsActive());
    w.Run(1);
    // No frame ran between making the tweens and killing them, so the door has not moved at all.
    EXPECT_EQ(go->transform().position(), Vec3(0));
    EXPECT_EQ(other->transform().position(), Vec3(0, 5, 0));
}

TEST(Tween, OldHandlesAreHarmless) {
    test::TestWorld w;
    Value x;
    TweenHandle empty;
    empty.Kill(true);
    // An empty handle accepts the whole chain of setters, so callers need no check before
    // chaining.
    empty.SetEase(Ease::InQuad).SetDelay(1).OnComplete([] {});
    EXPECT_FALSE(empty.IsActive());

    TweenHandle first = x.To(1, 0.2f);
    w.Run(0.5);
    EXPECT_FALSE(first.IsActive());
    TweenHandle second = x.To(5, 1);
    // If the old handle matched the new tween, completing it would put x at 5 at once and leave
    // second inactive.
    first.Kill(true);  // must not reach the newer tween
    first.Kill();
    EXPECT_TRUE(second.IsActive());
    w.Run(1);
    EXPECT_EQ(x.v, 5.f);
}

TEST(Tween, KillAllStopsEverything) {
    test::TestWorld w;
    Value a, b;
    int completes = 0;
    a.To(10, 1).OnComplete([&] { ++completes; });
    b.To(10, 1).SetLoops(-1);
    Sequence::Create().Append(b.To(3, 1));
    w.Run(0.25);
    // Three are a's tween, b's endless one and the sequence; the tween inside the sequence is not
    // counted by itself.
    EXPECT_EQ(Tween::KillAll(), 3);
    EXPECT_EQ(eng::TweenManager::Get().ActiveCount(), 0);
    const float av = a.v, bv = b.v;
    w.Run(2);
    EXPECT_EQ(a.v, av);
    EXPECT_EQ(b.v, bv);
    EXPECT_EQ(completes, 0);
}

// ---------------------------------------------------------------- targets and time

TEST(Tween, DestroyedTargetStopsQuietly) {
    test::TestWorld w;
    auto* go = w.Create("lamp");
    Value x;
    int sets = 0, completes = 0;
    TweenHandle t = Tween::To(
                        go, [&] { return x.v; },
                        [&](float v) {
                            x.v = v;
                            ++sets;
                        },
                        10, 1)
                        .OnComplete([&] { ++completes; });
    Tween::Move(&go->transform(), {0, 3, 0}, 1);
    Tween::PunchScale(&go->transform(), Vec3(1), 1);
    w.Run(0.5);
    const int setsBefore = sets;
    // The object is only marked here, but its tweens must already stop in the next frame, without
    // another set and without completing.
    w.engine.Destroy(go);
    w.Step(1);  // the tweens run before the object is gone at the end of the frame
    EXPECT_EQ(sets, setsBefore);
    EXPECT_FALSE(t.IsActive());
    w.Run(1);
    EXPECT_EQ(sets, setsBefore);
    EXPECT_EQ(completes, 0);
    // Zero also covers the move and the punch, whose handles were not kept.
    EXPECT_EQ(eng::TweenManager::Get().ActiveCount(), 0);
}

TEST(Tween, TimeScaleZeroFreezesScaledTweensOnly) {
    test::TestWorld w;
    Value scaled, unscaled;
    int scaledStarts = 0;
    scaled.To(10, 1).SetEase(Ease::Linear).OnStart([&] { ++scaledStarts; });
    // Makes this tween follow unscaled time, so a time scale of zero doesn't hold it.
    unscaled.To(10, 1).SetEase(Ease::Linear).SetUpdate(true);
    eng::Time::SetTimeScale(0);
    w.Run(0.5);
    EXPECT_EQ(scaled.v, 0.f);
    // Frames that add no scaled time don't start a tween either.
    EXPECT_EQ(scaledStarts, 0);
    EXPECT_NEAR(unscaled.v, 5.f, 1e-3f);
    eng::Time::SetTimeScale(0.5f);
    // At half speed one second adds 0.5 s to the scaled tween, which brings it to 5. The unscaled
    // one has had 1.5 s by now and ended at 10.
    w.Run(1);
    EXPECT_NEAR(scaled.v, 5.f, 1e-3f);
    EXPECT_EQ(unscaled.v, 10.f);
}

// ---------------------------------------------------------------- rotation and punch

TEST(Tween, RotateShortestWayOrBeyond360) {
    struct Case {
        const char* name;
        RotateMode mode;
        float startYaw, endYaw;
        double at;
        float expectedYaw;
    };
    // Fast takes the short way: 350 to 10 is 20 degrees up, so halfway is 360, the same as 0. For
    // Fast a turn of 720 ends where it began, so nothing moves. FastBeyond360 runs through the
    // plain numbers: 350 down to 10 is at 180 halfway, 720 * 0.2 is 144, and 720 * 0.75 = 540
    // points the same way as 180.
    const Case cases[] = {
        {"fast crosses north", RotateMode::Fast, 350, 10, 0.5, 0},
        {"fast plain", RotateMode::Fast, 0, 90, 0.5, 45},
        {"fast ignores whole turns", RotateMode::Fast, 0, 720, 0.5, 0},
        {"beyond goes the long way", RotateMode::FastBeyond360, 350, 10, 0.5, 180},
        {"beyond turns twice", RotateMode::FastBeyond360, 0, 720, 0.2, 144},
        {"beyond turns twice, late", RotateMode::FastBeyond360, 0, 720, 0.75, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld w;
        auto* go = w.Create("valve");
        go->transform().SetEulerAngles({0, c.startYaw, 0});
        Tween::Rotate(&go->transform(), {0, c.endYaw, 0}, 1, c.mode).SetEase(Ease::Linear);
        Clock clock{w};
        clock.To(c.at);
        // DeltaAngle measures round the circle, so 359.99 and 0 count as close; a plain difference
        // would fail there.
        EXPECT_NEAR(eng::math::DeltaAngle(YawOf(go->transform()), c.expectedYaw), 0.f, 0.05f);
        clock.To(1);
        EXPECT_NEAR(eng::math::DeltaAngle(YawOf(go->transform()), c.endYaw), 0.f, 0.01f);
    }
}

TEST(Tween, LocalRotateTurnsInParentSpace) {
    test::TestWorld w;
    auto* parent = w.Create("parent");
    parent->transform().SetEulerAngles({0, 90, 0});
    auto* child = w.Create("child", &parent->transform());
    Tween::LocalRotate(&child->transform(), {0, 45, 0}, 0.5f);
    w.Run(0.5);
    EXPECT_NEAR(eng::math::DeltaAngle(child->transform().localEulerAngles().y, 45), 0.f, 0.01f);
    // The parent's 90 degrees and the local 45 add up to a world yaw of 135.
    EXPECT_NEAR(eng::math::DeltaAngle(YawOf(child->transform()), 135), 0.f, 0.01f);
}

TEST(Tween, PunchScaleSwingsAndReturnsToTheOriginal) {
    struct Case {
        float elasticity;
        bool dipsBelow;
    };
    const Case cases[] = {{1.f, true}, {0.f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elasticity);
        test::TestWorld w;
        auto* go = w.Create("button");
        Transform& t = go->transform();
        t.SetLocalScale(Vec3(2));
        int completes = 0;
        Tween::PunchScale(&t, Vec3(0.5f), 1, 5, c.elasticity).OnComplete([&] { ++completes; });
        float lo = 2, hi = 2;
        // Stops at frame 59 of 60, which leaves the exact return and the completion to the last
        // step.
        for (int i = 0; i < 59; ++i) {
            w.Step();
            lo = std::min(lo, t.localScale().x);
            hi = std::max(hi, t.localScale().x);
            EXPECT_EQ(t.localScale().x, t.localScale().z);
        }
        // The swing peaks near the full punch, 2 + 0.5 = 2.5, and may not pass it. With elasticity
        // 1 it also swings below the original scale, with 0 it stays at or above it.
        EXPECT_GT(hi, 2.4f);
        EXPECT_LE(hi, 2.5f);
        if (c.dipsBelow)
            EXPECT_LT(lo, 1.7f);
        else
            EXPECT_GE(lo, 2.f);
        w.Step();
        // Compared exactly: a small remainder would add up over repeated punches and slowly change
        // the object's size.
        EXPECT_EQ(t.localScale(), Vec3(2));
        EXPECT_EQ(completes, 1);
    }
}

// ---------------------------------------------------------------- callbacks that change tweens

TEST(Tween, CompletionCanChainAndKillItself) {
    test::TestWorld w;
    auto* owner = w.Create("owner");
    Value x;
    int completes = 0;
    TweenHandle next;
    TweenHandle first;
    // Both handles are declared beforehand because the callback captures them by reference; by the
    // time it runs, first has been assigned.
    first = x.To(10, 0.5f, owner).OnComplete([&] {
        ++completes;
        first.Kill(true);             // already done: nothing
        // Must not find the tween that is completing right now, or it would complete a second time
        // from inside its own callback.
        Tween::Kill(owner, true);     // nothing else of the owner is running yet
        next = x.To(0, 0.5f, owner);  // chained back down
    });
    w.Run(0.5);
    EXPECT_EQ(x.v, 10.f);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(next.IsActive());
    w.Run(0.5);
    EXPECT_EQ(x.v, 0.f);
    EXPECT_FALSE(next.IsActive());
    EXPECT_EQ(completes, 1);
}

TEST(Tween, UpdateCallbackCanKillItsTween) {
    test::TestWorld w;
    Value x;
    int completes = 0;
    TweenHandle t;
    t = x.To(10, 1)
            .SetEase(Ease::Linear)
            .OnUpdate([&] {
                if (x.v >= 5) t.Kill();
            })
            .OnComplete([&] { ++completes; });
    w.Run(2);
    // One frame moves the value by 10 / 60, about 0.17, so the first update at or past 5 stays
    // within 0.2 of it.
    EXPECT_NEAR(x.v, 5.f, 0.2f);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(t.IsActive());
}

TEST(Tween, StartCallbackCanCompleteItsTween) {
    test::TestWorld w;
    Value x;
    int starts = 0, completes = 0;
    TweenHandle t;
    t = x.To(10, 1)
            .OnStart([&] {
                ++starts;
                t.Kill(true);
            })
            .OnComplete([&] { ++completes; });
    // The start callback fires in the first frame and completes the tween from inside its own
    // update. The rest of that update must neither write an eased value over the 10 nor complete
    // again.
    w.Step();
    EXPECT_EQ(x.v, 10.f);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
    w.Run(1);
    EXPECT_EQ(completes, 1);
}

TEST(Tween, CompletionThatKillsAllStopsTweensEndingInTheSameFrame) {
    test::TestWorld w;
    Value a, b;
    int aDone = 0, bDone = 0;
    // Both tweens are due in the same frame and a's is handled first. Killing all from its
    // callback, in the middle of the update, has to stop b before it takes its last step.
    a.To(10, 0.5f).OnComplete([&] {
        ++aDone;
        Tween::KillAll();
    });
    b.To(10, 0.5f).OnComplete([&] { ++bDone; });
    w.Run(1);
    EXPECT_EQ(aDone, 1);
    EXPECT_EQ(bDone, 0);
    EXPECT_LT(b.v, 10.f);
}

TEST(Tween, ManagerIsAddedOnFirstUse) {
    test::TestWorld w;
    // TryGet only looks and makes nothing, so it can show whether a manager exists yet; making the
    // first tween is what adds one.
    EXPECT_EQ(eng::TweenManager::TryGet(), nullptr);
    EXPECT_EQ(Tween::KillAll(), 0);  // nothing to kill and no manager made for it
    EXPECT_EQ(eng::TweenManager::TryGet(), nullptr);
    Value x;
    x.To(1, 1);
    ASSERT_NE(eng::TweenManager::TryGet(), nullptr);
    EXPECT_EQ(w.engine.GetSubsystem<eng::TweenManager>(), eng::TweenManager::TryGet());
    EXPECT_EQ(eng::TweenManager::Get().ActiveCount(), 1);
}

// ---------------------------------------------------------------- sequences

TEST(Sequence, AppendJoinInsertTimingAndCompletionOrder) {
    test::TestWorld w;
    Clock clock{w};
    Value x, y, z;
    std::vector<std::string> events;
    // The callbacks run after this lambda has returned, so they copy the name; the event list
    // outlives them and is held by reference.
    auto track = [&](TweenHandle t, const std::string& name) {
        return t.SetEase(Ease::Linear)
            .OnStart([&events, name] { events.push_back(name + " start"); })
            .OnComplete([&events, name] { events.push_back(name + " done"); });
    };
    // The timeline is a from 0 to 1, b from 1 to 2, c from 1 to 1.5 as it joins b's start, and d
    // from 0.25 to 0.75. The interval runs from 2 to 2.5, with the callback at its end.
    Sequence s = Sequence::Create()
                     .Append(track(x.To(1, 1), "a"))
                     .Append(track(x.To(3, 1), "b"))  // starts from where a ended
                     .Join(track(y.To(1, 0.5f), "c"))
                     .Insert(0.25f, track(z.To(1, 0.5f), "d"))
                     .AppendInterval(0.5f)
                     .AppendCallback([&] { events.push_back("callback"); })
                     .OnComplete([&] { events.push_back("sequence done"); });
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);

    clock.To(0.5);
    EXPECT_NEAR(x.v, 0.5f, 1e-3f);
    EXPECT_EQ(y.v, 0.f);
    EXPECT_NEAR(z.v, 0.5f, 1e-3f);
    // A quarter into b the value is 1 + 2 * 0.25 = 1.5; c lasts half as long, so it is already
    // halfway.
    clock.To(1.25);
    EXPECT_NEAR(x.v, 1.5f, 1e-3f);
    EXPECT_NEAR(y.v, 0.5f, 1e-3f);
    EXPECT_EQ(z.v, 1.f);
    clock.To(2.25);
    EXPECT_EQ(x.v, 3.f);
    EXPECT_EQ(y.v, 1.f);
    EXPECT_TRUE(s.IsActive());
    EXPECT_EQ(std::count(events.begin(), events.end(), "callback"), 0);
    clock.To(2.5);
    // Where events share a moment the order still holds: a is done before b starts at 1 s, and the
    // callback comes before the sequence's own completion at 2.5 s.
    const std::vector<std::string> expected = {"a start", "d start", "d done", "a done",   "b start",
                                               "c start", "c done",  "b done", "callback", "sequence done"};
    EXPECT_EQ(events, expected);
    EXPECT_FALSE(s.IsActive());
}

TEST(Sequence, LoopsRewindOrPlayBackwards) {
    struct Check {
        double at;
        float value;
    };
    struct Case {
        const char* name;
        LoopType type;
        std::vector<Check> checks;
        float endValue;
        int callbacks;
    };
    // One pass takes 2 s. On the way back yoyo reads the timeline in reverse, so 2.5 s stands at
    // 1.5 and 3.5 s at 0.5. The callback fires on a forward pass: twice for restart, once for
    // yoyo.
    const std::vector<Case> cases = {
        // The second loop starts again from a's start, not from where b left the value.
        {"restart", LoopType::Restart, {{0.5, 0.5f}, {1.5, 1.5f}, {2.5, 0.5f}, {3.5, 1.5f}}, 2, 2},
        {"yoyo", LoopType::Yoyo, {{1.5, 1.5f}, {2.5, 1.5f}, {3.5, 0.5f}}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld w;
        Clock clock{w};
        Value x;
        int callbacks = 0, completes = 0;
        Sequence::Create()
            .Append(x.To(1, 1).SetEase(Ease::Linear))
            .Append(x.To(2, 1).SetEase(Ease::Linear))
            .AppendCallback([&] { ++callbacks; })
            .SetLoops(2, c.type)
            .OnComplete([&] { ++completes; });
        for (const Check& k : c.checks) {
            clock.To(k.at);
            EXPECT_NEAR(x.v, k.value, 1e-3f) << "at " << k.at;
        }
        clock.To(3.9);
        EXPECT_EQ(completes, 0);
        clock.To(4);
        EXPECT_NEAR(x.v, c.endValue, 1e-5f);
        EXPECT_EQ(callbacks, c.callbacks);
        EXPECT_EQ(completes, 1);
        clock.To(5);
        EXPECT_EQ(completes, 1);
    }
}

TEST(Sequence, ChildDelayTakesItsPlaceInTheTimeline) {
    test::TestWorld w;
    Value x;
    Sequence s = Sequence::Create().Append(x.To(1, 1).SetDelay(0.5f)).Append(x.To(0, 0.5f));
    // The delay counts towards the length: 0.5 + 1 + 0.5 = 2.
    EXPECT_FLOAT_EQ(s.Duration(), 2.f);
    w.Run(0.4);
    EXPECT_EQ(x.v, 0.f);
    // At 1.5 s the first child has just ended and the second is about to lead back to 0.
    w.Run(1.1);
    EXPECT_NEAR(x.v, 1.f, 1e-3f);
    w.Run(0.5);
    EXPECT_EQ(x.v, 0.f);
    EXPECT_FALSE(s.IsActive());
}

TEST(Sequence, KillWithCompleteFiresTheRestInOrder) {
    test::TestWorld w;
    Value x;
    std::vector<std::string> events;
    Sequence s = Sequence::Create()
                     .Append(x.To(1, 1).OnComplete([&] { events.push_back("a"); }))
                     .AppendCallback([&] { events.push_back("callback"); })
                     .Append(x.To(5, 1).OnComplete([&] { events.push_back("b"); }))
                     .OnComplete([&] { events.push_back("sequence"); });
    w.Run(0.5);
    // The sequence is still inside its first child here. Completing plays out the remaining
    // timeline in order, including children that had not started, and ends with the sequence's own
    // callback.
    s.Kill(true);
    EXPECT_EQ(x.v, 5.f);
    EXPECT_EQ(events, (std::vector<std::string>{"a", "callback", "b", "sequence"}));
    w.Run(2);
    EXPECT_EQ(events.size(), 4u);
}

TEST(Sequence, UnscaledSequenceDrivesItsChildrenWhilePaused) {
    test::TestWorld w;
    Value x;
    // The setting is made on the sequence and not on the child: a child follows the clock of the
    // sequence it is in.
    Sequence::Create().Append(x.To(1, 1).SetEase(Ease::Linear)).SetUpdate(true);
    eng::Time::SetTimeScale(0);
    w.Run(0.5);
    EXPECT_NEAR(x.v, 0.5f, 1e-3f);
}

TEST(Sequence, LosingOneChildLeavesTheRestPlaying) {
    for (bool destroy : {true, false}) {
        SCOPED_TRACE(destroy ? "target destroyed" : "target's tweens killed");
        test::TestWorld w;
        auto* go = w.Create("prop");
        Value other;
        int completes = 0;
        Sequence s = Sequence::Create()
                         .Append(Tween::Move(&go->transform(), {0, 4, 0}, 1))
                         .Join(other.To(2, 1))
                         .Append(Tween::Scale(&go->transform(), 2.f, 1))
                         .OnComplete([&] { ++completes; });
        w.Run(0.5);
        // Read before the object may be destroyed; in that case go is not used again below.
        const Vec3 stopped = go->transform().position();
        if (destroy)
            w.engine.Destroy(go);
        else
            EXPECT_EQ(Tween::Kill(go), 2);
        // Brings the total to 2.5 s, past the 2 s timeline. The sequence completes once even
        // though two of its three children were lost.
        w.Run(2);
        EXPECT_EQ(other.v, 2.f);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(s.IsActive());
        if (!destroy) {
            EXPECT_EQ(go->transform().position(), stopped);
            // The scale tween was killed before its turn came, so the scale is still the initial
            // 1.
            EXPECT_EQ(go->transform().localScale(), Vec3(1));
        }
    }
}

TEST(Sequence, NestedSequencePlaysBackwardsInsideAYoyo) {
    test::TestWorld w;
    Clock clock{w};
    Value x, y;
    int innerDone = 0, outerDone = 0;
    Sequence inner = Sequence::Create()
                         .Append(x.To(1, 1).SetEase(Ease::Linear))
                         .Append(x.To(2, 1).SetEase(Ease::Linear))
                         .OnComplete([&] { ++innerDone; });
    Sequence::Create()
        .Append(inner)
        .Append(y.To(1, 1).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([&] { ++outerDone; });
    // The inner sequence fills 0 to 2 s and y 2 to 3 s, then the whole plays backwards from 3 to 6
    // s. A time on the way back stands at 6 minus that time: 3.5 is at 2.5, where y is half done,
    // and 4.5 is at 1.5, inside the inner sequence again.
    const struct {
        double at;
        float x, y;
    } checks[] = {{0.5, 0.5f, 0}, {2.5, 2, 0.5f}, {3.5, 2, 0.5f}, {4.5, 1.5f, 0}, {5.5, 0.5f, 0}};
    for (const auto& k : checks) {
        clock.To(k.at);
        EXPECT_NEAR(x.v, k.x, 1e-3f) << "at " << k.at;
        EXPECT_NEAR(y.v, k.y, 1e-3f) << "at " << k.at;
    }
    clock.To(6);
    EXPECT_NEAR(x.v, 0.f, 1e-5f);
    EXPECT_NEAR(y.v, 0.f, 1e-5f);
    EXPECT_EQ(innerDone, 1);  // only on the way forward
    EXPECT_EQ(outerDone, 1);
}

TEST(Sequence, CallbackCanKillItsSequence) {
    test::TestWorld w;
    Value x;
    int bStarts = 0, completes = 0;
    Sequence s;
    // The callback holds s by reference, so it sees the sequence assigned here once the world
    // steps.
    s = Sequence::Create()
            .Append(x.To(1, 0.5f))
            .AppendCallback([&] { s.Kill(); })
            .Append(x.To(5, 0.5f).OnStart([&] { ++bStarts; }))
            .OnComplete([&] { ++completes; });
    w.Run(2);
    EXPECT_EQ(x.v, 1.f);
    // The second tween is due at the same moment as the callback, so the kill has to take effect
    // at once, before the rest of the timeline is looked at.
    EXPECT_EQ(bStarts, 0);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(s.IsActive());
}

TEST(Sequence, RefusesTweensThatAlreadyRun) {
    test::TestWorld w;
    eng::LogCapture log;
    Value x, y;
    TweenHandle running = x.To(1, 1).SetEase(Ease::Linear);
    w.Run(0.25);
    Sequence s = Sequence::Create().AppendInterval(5).Append(running);
    EXPECT_TRUE(log.ContainsPart("has not started"));
    // The refused tween adds nothing, so the interval alone makes up the length.
    EXPECT_FLOAT_EQ(s.Duration(), 5.f);
    // A single frame is enough to start the sequence and close it to further children.
    w.Step();
    s.Append(y.To(1, 1));  // too late: the sequence has started
    EXPECT_TRUE(log.ContainsPart("once it has started"));
    w.Run(0.75);
    EXPECT_EQ(x.v, 1.f);  // kept running on its own
}
