/*
 * Animates values over time: each step in time becomes a loop number, then an eased progress, then
 * a driver's write to the target. Handles look their core up by id on every call, so a handle to a
 * finished tween does nothing. The manager advances top-level cores once per frame through
 * GotoLocal, and a sequence passes that time down to the children it took from the top list.
 * Killing and completing only set flags; Sweep frees the cores after the frame pass, so core
 * pointers stay valid while callbacks run.
 */
#include "engine/core/Tween.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace eng {

namespace {

// Float frame times summed up land a hair short of a round duration; this much is "there".
constexpr double kTimeEps = 1e-6;

}  // namespace

// Moves one value. Progress p is 0 at the start value and 1 at the end (past 1 for
// incremental loops).
struct TweenDriver {
    virtual ~TweenDriver() = default;
    // Runs once, when the tween first gets past its delay and before any Apply; later loops and
    // rewinds reuse the value it read.
    virtual void Capture() = 0;
    virtual void Apply(float p) = 0;
};

enum class TweenKind { Tweener, Sequence, Callback };

struct SequenceEntry {
    // Seconds on the sequence's timeline; the child's own delay starts counting from here.
    double at;
    // Not owning: the sequence's `owned` list keeps the child alive.
    TweenCore* child;
};

struct TweenCore {
    uint64_t id = 0;
    TweenKind kind = TweenKind::Tweener;
    std::unique_ptr<TweenDriver> driver;
    Ref<Object> target;
    // Tells a tween made without a target from one whose target has gone, which an empty Ref alone
    // could not.
    bool hasTarget = false;

    double duration = 0;  // one loop; for a sequence the length of its timeline
    double delay = 0;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float easeParam = 0;
    bool unscaled = false;
    std::function<void()> onStart, onUpdate, onComplete;

    double time = 0;       // local time, delay included
    bool started = false;  // start value captured
    // Separate from `started`: a silent step captures the start value without calling onStart, and
    // stepping back into the delay clears this flag but keeps the captured value.
    bool startFired = false;
    bool complete = false;
    bool killed = false;
    bool busy = false;  // inside GotoLocal: a Kill(true) from a callback waits for it
    bool pendingComplete = false;
    // Makes a postponed completion end in a kill, for a Kill(true) that arrives in the middle of a
    // step.
    bool killWhenCompleted = false;

    TweenCore* parent = nullptr;
    std::vector<std::unique_ptr<TweenCore>> owned;  // sequence children
    std::vector<SequenceEntry> entries;             // sorted by time, then by insertion
    // Where Join puts its tween: the position of the last tween placed, callbacks not counted.
    double joinAt = 0;
};

struct TweenManager::Impl {
    std::vector<std::unique_ptr<TweenCore>> top;  // null slots: moved into a sequence
    std::unordered_map<uint64_t, TweenCore*> byId;
    bool updating = false;

    // Drops the ids of the whole tree, because children have handles of their own. It must run
    // before the core is freed, since byId holds raw pointers.
    void Forget(const TweenCore& c) {
        byId.erase(c.id);
        for (const auto& ch : c.owned) Forget(*ch);
    }

    // Closes the gaps while keeping the order, which is also the order in which tweens are applied
    // within a frame. It looks at top-level cores only, so a killed child stays in memory until
    // its outermost sequence ends.
    void Sweep() {
        std::vector<std::unique_ptr<TweenCore>> dead;  // freed last: captured state may call back in
        size_t w = 0;
        for (size_t i = 0; i < top.size(); ++i) {
            if (!top[i]) continue;
            if (top[i]->killed || top[i]->complete) {
                Forget(*top[i]);
                dead.push_back(std::move(top[i]));
                continue;
            }
            if (w != i) top[w] = std::move(top[i]);
            ++w;
        }
        top.resize(w);
    }
};

namespace {

// Starts at 1 because Find takes id 0 as "no tween".
uint64_t g_nextTweenId = 1;

// An object being destroyed counts as gone even while the Ref still resolves. Drivers hold raw
// Transform pointers, so this has to be asked before one is applied.
bool TargetGone(const TweenCore& c) {
    if (!c.hasTarget) return false;
    const Object* o = c.target.Get();
    return !o || o->IsDestroying();
}

// Only marks the cores, so it can be called while a sequence is walking its children; those loops
// test the flag and step over them.
void KillTree(TweenCore& c) {
    c.killed = true;
    for (auto& ch : c.owned) KillTree(*ch);
}

// The delay counts once, not per loop: delay 0.5, duration 2 and 3 loops give 6.5. An endless
// tween gives infinity even at zero duration, so its time has no upper bound.
double TotalLength(const TweenCore& c) {
    if (c.loops < 0) return std::numeric_limits<double>::infinity();
    return c.delay + c.duration * c.loops;
}

// Loop holding position p, a loop boundary counting as the end of the loop before it.
long LoopEndingAt(double p, double d) {
    // With d = 2, p = 3 gives ceil(1.5) - 1 = 1, and p = 4 gives ceil(2) - 1 = 1 as well, not 2.
    // The 1e-9 stops a quotient rounded slightly above a whole number from counting as the next
    // loop.
    if (p <= 0 || d <= 0) return 0;
    return std::max(0L, static_cast<long>(std::ceil(p / d - 1e-9)) - 1);
}

// Where Kill(complete=true) jumps: the end, or the end of the current loop when endless.
double CompletionTime(const TweenCore& c) {
    if (c.loops >= 0) return TotalLength(c);
    if (c.duration <= 0) return c.delay;
    // With delay 1, duration 2 and time 4, pos is 3, which lies in loop 1, so the jump goes to 1 +
    // 2 * 2 = 5. During the delay pos is 0 and the end of the first loop is used.
    const double pos = std::max(c.time - c.delay, 0.0);
    return c.delay + static_cast<double>(LoopEndingAt(pos, c.duration) + 1) * c.duration;
}

// Loops count from 0, so the second, fourth and so on run backwards.
bool Backwards(const TweenCore& c, long loop) { return c.loopType == LoopType::Yoyo && (loop % 2) == 1; }

void RenderTweener(TweenCore& c, double pos, bool done) {
    long loop = 0;
    double u = 1;
    if (c.duration <= 0) {
        // Without a duration there is no fraction to compute, so the tween lands at the end of its
        // last loop. With two Yoyo loops that is loop 1, played backwards, which leaves the start
        // value.
        loop = c.loops > 0 ? c.loops - 1 : 0;
    } else if (done) {
        // Keeps u at 1 in the loop that just ended. For duration 2 and pos 4 the floor below would
        // give loop 2 with u = 0, which shows the start value at the very end.
        loop = LoopEndingAt(pos, c.duration);
    } else {
        loop = static_cast<long>(std::floor(pos / c.duration));
        u = pos / c.duration - static_cast<double>(loop);
        // Rounding in the division can reach the loop count just before the end; this holds the
        // tween in its last loop.
        if (c.loops > 0 && loop >= c.loops) {
            loop = c.loops - 1;
            u = 1;
        }
    }
    // Yoyo mirrors the time before easing, so the way back retraces the same curve in reverse.
    const float k = EvaluateEase(c.ease, static_cast<float>(Backwards(c, loop) ? 1.0 - u : u), c.easeParam);
    // Each finished incremental loop adds a whole step: halfway through loop 2 with linear ease p
    // is 2.5, so a value going from 0 to 10 reads 25.
    const float p = c.loopType == LoopType::Incremental ? static_cast<float>(loop) + k : k;
    c.driver->Apply(p);
}

void GotoLocal(TweenCore& c, double t, bool callbacks, bool force = false);

// Puts a sequence's children back at their start, newest first so that children chained on
// the same value unwind to the first one's start.
void RewindChildren(TweenCore& s) {
    for (size_t i = s.entries.size(); i-- > 0;) {
        TweenCore& ch = *s.entries[i].child;
        if (ch.killed) continue;
        RewindChildren(ch);
        if (ch.kind == TweenKind::Tweener && ch.started && !TargetGone(ch)) ch.driver->Apply(0.f);
        // `started` stays set, so the next loop replays from the start value captured the first
        // time instead of reading it again.
        ch.time = 0;
        ch.startFired = false;
        ch.complete = false;
    }
}

// Moves a sequence's timeline (one loop) from s `from` to `to`.
void SetSequenceTime(TweenCore& s, double from, double to, bool callbacks) {
    if (to >= from) {
        // A child whose end was jumped over still gets its last step: one at 1 lasting 0.5, with
        // `to` at 2, is asked for time 1, which GotoLocal clamps to 0.5 and completes. Entry order
        // matters, because a later child captures the value an earlier one has just left.
        for (size_t i = 0; i < s.entries.size(); ++i) {
            // A callback of the previous child may have killed the whole sequence.
            if (s.killed) return;
            const SequenceEntry e = s.entries[i];
            TweenCore& ch = *e.child;
            if (ch.killed || ch.complete || to < e.at) continue;
            GotoLocal(ch, to - e.at, callbacks);
        }
        return;
    }
    // Latest child first, so that where several drive the same value the earliest one writes last.
    for (size_t i = s.entries.size(); i-- > 0;) {
        if (s.killed) return;
        const SequenceEntry e = s.entries[i];
        TweenCore& ch = *e.child;
        if (ch.killed) continue;
        // A child that lies wholly ahead of `to` goes to its local time 0.
        const double local = std::max(to - e.at, 0.0);
        if (TotalLength(ch) <= 0) {
            // Zero-length children (callbacks, instant sets) are passed again on the way back.
            if (to <= e.at && ch.complete) {
                if (ch.kind == TweenKind::Tweener && ch.started && !TargetGone(ch)) ch.driver->Apply(0.f);
                ch.complete = false;
                ch.startFired = false;
            }
            continue;
        }
        // Only children ahead of the new time are pulled back; one that never started has nothing
        // to undo.
        if (ch.started && ch.time > local) GotoLocal(ch, local, false);
    }
}

void RenderSequence(TweenCore& s, double from, double to, bool callbacks) {
    const double d = s.duration;
    if (d <= 0) {
        // A timeline without length has no loops to step through, so its children at 0 run in a
        // single pass whatever the loop count.
        SetSequenceTime(s, 0, 0, callbacks);
        return;
    }
    const bool yoyo = s.loopType == LoopType::Yoyo;
    const long lastLoop = s.loops > 0 ? s.loops - 1 : LONG_MAX;
    // Maps a position over all loops to a point on the timeline. With d = 2, p = 2.5 in loop 1 is
    // a quarter of the way: 0.5, or 1.5 when that loop runs backwards. The clamp makes a boundary
    // read as the end or start of the loop asked about.
    auto timeIn = [&](double p, long loop) {
        const double u = std::clamp(p / d - static_cast<double>(loop), 0.0, 1.0);
        return (Backwards(s, loop) ? 1.0 - u : u) * d;
    };
    if (to >= from) {
        // A long step is cut at the loop boundaries so that no child is skipped. With d = 2, going
        // from 1.5 to 4.5 plays loop 0 from 1.5 to 2, loop 1 from 0 to 2 and loop 2 from 0 to 0.5.
        const long first = std::min(LoopEndingAt(from, d), lastLoop);
        const long last = std::min(LoopEndingAt(to, d), lastLoop);
        for (long loop = first; loop <= last; ++loop) {
            const bool back = Backwards(s, loop);
            // A Yoyo loop begins where the one before it ended; the other loop types must first
            // put their children back at the start.
            if (loop > first && !yoyo) RewindChildren(s);
            const double a = loop == first ? timeIn(from, loop) : (back ? d : 0.0);
            const double b = loop == last ? timeIn(to, loop) : (back ? 0.0 : d);
            // Children stay silent on the backward half of a Yoyo.
            SetSequenceTime(s, a, b, callbacks && !back);
            if (s.killed) return;
        }
        return;
    }
    // Backwards: only when this sequence sits in a parent that plays backwards.
    auto loopStartingAt = [&](double p) {
        // The mirror of LoopEndingAt: a boundary belongs to the loop that starts there, so p = 4
        // with d = 2 gives loop 2 unless the loop count ends sooner.
        return std::clamp(static_cast<long>(std::floor(p / d + 1e-9)), 0L, lastLoop);
    };
    const long first = loopStartingAt(from);
    const long last = loopStartingAt(to);
    for (long loop = first; loop >= last; --loop) {
        const bool back = Backwards(s, loop);
        // An earlier loop is entered from its end, but the children stand at their start. They are
        // run silently through to d, which gives the pass below something to play back from.
        if (loop < first && !yoyo) {
            RewindChildren(s);
            SetSequenceTime(s, 0, d, false);
        }
        const double a = loop == first ? timeIn(from, loop) : (back ? 0.0 : d);
        const double b = loop == last ? timeIn(to, loop) : (back ? d : 0.0);
        SetSequenceTime(s, a, b, false);
        if (s.killed) return;
    }
}

// Moves a tween to local time t (delay included), applying its value and, when asked, firing
// its callbacks. Everything a callback may do (kill, start, complete tweens) is re-checked.
void GotoLocal(TweenCore& c, double t, bool callbacks, bool force) {
    if (c.killed) return;
    // Reached when a callback of this tween moves the same tween again. The nested step is
    // dropped, and only a forced completion is remembered for `leave` to carry out.
    if (c.busy) {
        if (force) c.pendingComplete = true;
        return;
    }
    if (TargetGone(c)) {
        // The children go too, since nothing will advance them once their parent is dead.
        KillTree(c);
        return;
    }
    const double total = TotalLength(c);
    if (force) t = CompletionTime(c);
    t = std::clamp(t, 0.0, total);
    // With a total of 1, a time of 0.9999995 counts as done and is then snapped to exactly 1. An
    // endless tween gets here only by force, and keeps the finite time from CompletionTime.
    const bool done = force || t >= total - kTimeEps;
    if (done && std::isfinite(total)) t = total;
    // Nothing moved. A zero-length tween also has t equal to its time of 0, so one that is done
    // but not yet marked complete must go on.
    if (c.started && t == c.time && (!done || c.complete)) return;

    const double prev = c.time;
    const bool forward = t >= prev;
    c.time = t;
    if (t < c.delay) {
        // Moved back to before its start: the value returns to the captured start, but a tween
        // that never started leaves its target alone.
        if (!forward && c.started) {
            if (c.kind == TweenKind::Sequence)
                RenderSequence(c, std::max(prev - c.delay, 0.0), 0, false);
            else if (c.kind == TweenKind::Tweener)
                c.driver->Apply(0.f);
        }
        c.startFired = false;
        c.complete = false;
        return;
    }

    c.busy = true;
    // Ends a step. `busy` has to be cleared first, or the forced GotoLocal would only postpone
    // itself again.
    auto leave = [&c] {
        c.busy = false;
        if (!c.pendingComplete) return;
        c.pendingComplete = false;
        if (!c.killed && !c.complete) GotoLocal(c, c.time, true, true);
        if (c.killWhenCompleted) KillTree(c);
    };
    // Capturing here, after the delay, makes the tween start from whatever value the target has by
    // now. In a sequence that is where the previous tween left it.
    if (!c.started) {
        c.started = true;
        if (c.driver) c.driver->Capture();
    }
    if (callbacks && forward && !c.startFired) {
        c.startFired = true;
        if (c.onStart) {
            auto f = c.onStart;  // the callback may replace it
            f();
            // The callback may have destroyed the target, and the render below would write through
            // the driver's pointer to it.
            if (c.killed || TargetGone(c)) {
                if (!c.killed) KillTree(c);
                c.busy = false;
                return;
            }
        }
    }

    const double pos = t - c.delay;
    switch (c.kind) {
        case TweenKind::Tweener:
            RenderTweener(c, pos, done);
            break;
        case TweenKind::Sequence:
            // `prev` was taken before c.time changed, so the sequence knows which stretch of its
            // timeline, and how many loops, this step covers. A step that leaves the delay starts
            // from 0.
            RenderSequence(c, std::max(prev - c.delay, 0.0), pos, callbacks && forward);
            break;
        case TweenKind::Callback:
            break;
    }
    // A kill during the render ends the step here, without onUpdate, onComplete or a postponed
    // completion.
    if (c.killed) {
        c.busy = false;
        return;
    }
    const bool wasComplete = c.complete;
    // Set before the callbacks, so inside onComplete a top-level tween's own handle already reads
    // as inactive and killing it does nothing.
    c.complete = done;
    if (callbacks && forward && c.onUpdate) {
        auto f = c.onUpdate;
        f();
        if (c.killed) {
            c.busy = false;
            return;
        }
    }
    // `wasComplete` keeps a tween that is moved to its end twice from reporting it twice; a rewind
    // clears the flag, so a looping sequence reports its children once per loop.
    if (callbacks && done && !wasComplete && c.onComplete) {
        auto f = c.onComplete;
        f();
    }
    leave();
}

template <typename T>
T LerpValue(const T& a, const T& b, float p) {
    // Returns the end value itself at p = 1, free of rounding from the subtraction and addition.
    // Other values of p extrapolate without a clamp.
    return p == 1.f ? b : a + (b - a) * p;
}

Color LerpValue(const Color& a, const Color& b, float p) { return p == 1.f ? b : Color::Lerp(a, b, p); }

template <typename T, typename Arg>
struct ValueDriver final : TweenDriver {
    ValueDriver(std::function<T()> g, std::function<void(Arg)> s, const T& e)
        : get(std::move(g)), set(std::move(s)), end(e) {}
    void Capture() override { start = get(); }
    void Apply(float p) override { set(LerpValue(start, end, p)); }
    std::function<T()> get;
    std::function<void(Arg)> set;
    T start{};
    T end;
};

// Shortest way: the start-to-end turn as one axis and angle, so p past 1 (incremental loops)
// keeps turning the same way.
struct RotateDriver final : TweenDriver {
    RotateDriver(Transform* tr, bool isLocal, const Quat& e) : t(tr), local(isLocal), end(e) {}
    void Capture() override {
        // The turn is applied on the left of `start`, so Apply has to multiply in that same order
        // to arrive at `end`.
        start = local ? t->localRotation() : t->rotation();
        Quat d = end * glm::inverse(start);
        // A quaternion and its negative are the same rotation; the one with positive w turns by at
        // most 180 degrees. A turn of 270 degrees has w of about -0.71 and becomes 90 degrees the
        // other way.
        if (d.w < 0) d = -d;
        const Vec3 v(d.x, d.y, d.z);
        const float len = glm::length(v);
        // With almost no turn the axis cannot be normalized, so any axis with angle 0 serves.
        angle = len > 1e-6f ? 2.f * std::atan2(len, d.w) : 0.f;
        axis = len > 1e-6f ? v / len : math::kUp;
    }
    void Apply(float p) override {
        const Quat q = p == 1.f ? end : glm::angleAxis(angle * p, axis) * start;
        if (local)
            t->SetLocalRotation(q);
        else
            t->SetRotation(q);
    }
    Transform* t;
    bool local;
    Quat end;
    Quat start{1, 0, 0, 0};
    Vec3 axis{0, 1, 0};
    float angle = 0;
};

struct PunchDriver final : TweenDriver {
    PunchDriver(Transform* tr, const Vec3& p, int v, float e)
        : t(tr), punch(p), vibrato(std::max(1, v)), elasticity(std::clamp(e, 0.f, 1.f)) {}
    void Capture() override { start = t->localScale(); }
    void Apply(float p) override {
        // Whole values of p, the end included, give u = 0 and restore the captured scale exactly.
        const float u = p - std::floor(p);
        if (u <= 0.f) {
            t->SetLocalScale(start);
            return;
        }
        // A sine with `vibrato` full swings that fades out linearly. With vibrato 2 and elasticity
        // 0.5, u = 0.125 gives 1 * 0.875 of the punch, and u = 0.375 gives -0.5 * 0.625, about
        // -0.31.
        float s = std::sin(2.f * 3.14159265f * static_cast<float>(vibrato) * u);
        if (s < 0) s *= elasticity;
        t->SetLocalScale(start + punch * (s * (1.f - u)));
    }
    Transform* t;
    Vec3 punch;
    int vibrato;
    float elasticity;
    Vec3 start{1, 1, 1};
};

}  // namespace

// Reaches into handles and the manager for the factories and the handle methods.
struct TweenAccess {
    // Adds the manager if the engine has none yet, so it serves creation; lookups and kills go
    // through TryMgr, which leaves the engine as it is.
    static TweenManager::Impl& Mgr() { return *TweenManager::Get().impl_; }
    static TweenManager::Impl* TryMgr() {
        TweenManager* m = TweenManager::TryGet();
        return m ? m->impl_.get() : nullptr;
    }

    // The new core goes straight onto the top list, so it plays by itself from a coming frame
    // unless Place moves it into a sequence first.
    static TweenCore* NewCore(TweenKind kind) {
        auto& m = Mgr();
        auto c = std::make_unique<TweenCore>();
        c->id = g_nextTweenId++;
        c->kind = kind;
        TweenCore* raw = c.get();
        m.byId[raw->id] = raw;
        m.top.push_back(std::move(c));
        return raw;
    }

    static TweenCore* Find(uint64_t id) {
        if (id == 0) return nullptr;
        auto* m = TryMgr();
        if (!m) return nullptr;
        auto it = m->byId.find(id);
        if (it == m->byId.end()) return nullptr;
        TweenCore* c = it->second;
        // A tween is dead to its handle when it or any parent was killed, or when its outermost
        // parent completed. A completed child of a running sequence is still found, because
        // another loop may play it again.
        for (const TweenCore* p = c; p; p = p->parent)
            if (p->killed || (p->complete && !p->parent)) return nullptr;
        return c;
    }

    static TweenHandle Make(Object* target, std::unique_ptr<TweenDriver> driver, float duration) {
        TweenCore* c = NewCore(TweenKind::Tweener);
        c->driver = std::move(driver);
        c->duration = std::max(0.f, duration);
        // Without a target the tween is not ended by an object's destruction and cannot be found
        // by Tween::Kill(target).
        if (target) {
            c->target = Ref<Object>(target);
            c->hasTarget = true;
        }
        return TweenHandle(c->id);
    }

    static void KillCore(TweenCore& c, bool complete) {
        if (c.killed || (c.complete && !c.parent)) return;
        if (complete) {
            // Called from one of the tween's own callbacks: completing now would re-enter the
            // running step, so `leave` does it afterwards.
            if (c.busy) {
                c.pendingComplete = true;
                c.killWhenCompleted = true;
                return;
            }
            GotoLocal(c, c.time, true, true);
        }
        KillTree(c);
    }

    // Given a GameObject, tweens on its components match too; given a component, only tweens made
    // for that very component do.
    static bool Matches(const TweenCore& c, const Object* target, const GameObject* go) {
        if (!c.hasTarget) return false;
        Object* o = c.target.Get();
        if (!o) return false;
        if (o == target) return true;
        if (!go) return false;
        auto* comp = dynamic_cast<Component*>(o);
        return comp && &comp->gameObject() == go;
    }

    // Sequences have no target themselves, so it is their children that get listed. Killing those
    // leaves the sequence running with its timeline length unchanged.
    static void Collect(TweenCore& c, const Object* target, const GameObject* go, std::vector<TweenCore*>& out) {
        if (c.killed) return;
        if (Matches(c, target, go)) out.push_back(&c);
        for (auto& ch : c.owned) Collect(*ch, target, go, out);
    }

    // Returns a snapshot, so callers may run callbacks that add tweens to the top list while they
    // go through it.
    static std::vector<TweenCore*> Of(Object* target) {
        std::vector<TweenCore*> out;
        auto* m = TryMgr();
        if (!m || !target) return out;
        const auto* go = dynamic_cast<const GameObject*>(target);
        for (auto& c : m->top)
            if (c && !c->complete) Collect(*c, target, go, out);
        return out;
    }
};

// ---------------------------------------------------------------- handle

TweenCore* TweenHandle::core() const { return TweenAccess::Find(id_); }

TweenHandle TweenHandle::SetEase(Ease ease, float param) const {
    if (TweenCore* c = core()) {
        c->ease = ease;
        c->easeParam = param;
    }
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    TweenCore* c = core();
    if (!c) return *this;
    // Place works out the sequence's length from the child's delay and loops, so both are fixed
    // once it has joined.
    if (c->started || c->parent) {
        Log::Warning("Tween delay can only be set before the tween starts and before it joins a sequence");
        return *this;
    }
    c->delay = std::max(0.f, seconds);
    return *this;
}

TweenHandle TweenHandle::SetLoops(int count, LoopType type) const {
    TweenCore* c = core();
    if (!c) return *this;
    if (c->started || c->parent) {
        Log::Warning("Tween loops can only be set before the tween starts and before it joins a sequence");
        return *this;
    }
    // A count of 0 becomes 1, and any negative count means forever.
    c->loops = count < 0 ? -1 : std::max(1, count);
    c->loopType = type;
    return *this;
}

// FrameUpdate reads this on top-level cores only; a child runs on the clock of its outermost
// sequence.
TweenHandle TweenHandle::SetUpdate(bool unscaledTime) const {
    if (TweenCore* c = core()) c->unscaled = unscaledTime;
    return *this;
}

// Each of these setters holds one callback, so a second call replaces the first.
TweenHandle TweenHandle::OnStart(std::function<void()> f) const {
    if (TweenCore* c = core()) c->onStart = std::move(f);
    return *this;
}

TweenHandle TweenHandle::OnUpdate(std::function<void()> f) const {
    if (TweenCore* c = core()) c->onUpdate = std::move(f);
    return *this;
}

// An endless tween gets here only through Kill(true); a plain Kill does not call it.
TweenHandle TweenHandle::OnComplete(std::function<void()> f) const {
    if (TweenCore* c = core()) c->onComplete = std::move(f);
    return *this;
}

void TweenHandle::Kill(bool complete) const {
    if (TweenCore* c = core()) TweenAccess::KillCore(*c, complete);
}

bool TweenHandle::IsActive() const { return core() != nullptr; }

// ---------------------------------------------------------------- sequence

Sequence Sequence::Create() {
    TweenCore* c = TweenAccess::NewCore(TweenKind::Sequence);
    c->ease = Ease::Linear;
    return Sequence(c->id);
}

Sequence Sequence::Place(double at, TweenCore* child, bool setsJoinPoint) const {
    TweenCore* s = core();
    if (!s || !child) return *this;
    if (s->started) {
        Log::Error("A sequence cannot take new tweens once it has started");
        return *this;
    }
    for (TweenCore* p = s; p; p = p->parent) {
        if (p == child) {
            Log::Error("A sequence cannot contain itself");
            return *this;
        }
    }
    // The time test catches a tween that is already counting down its delay, which has not set
    // `started` yet.
    if (child->parent || child->started || child->time > 0) {
        Log::Error("Only a tween that has not started and is in no sequence can be added to a sequence");
        return *this;
    }
    if (child->loops < 0) {
        Log::Warning("A tween looping forever was added to a sequence; it plays once there");
        // An endless child would make the sequence's length infinite, and nothing could be
        // appended after it.
        child->loops = 1;
    }
    std::unique_ptr<TweenCore> owned;
    auto& top = TweenAccess::Mgr().top;
    for (auto& slot : top) {
        if (slot.get() == child) {
            // Erasing the slot would shift the others under FrameUpdate, which walks the list by
            // index and may be running the callback that called this.
            owned = std::move(slot);  // the slot stays null until the next sweep
            break;
        }
    }
    if (!owned) return *this;
    child->parent = s;
    const double len = TotalLength(*child);
    // upper_bound puts the entry after those with the same time, so children placed at one moment
    // run in the order they were added.
    auto pos = std::upper_bound(s->entries.begin(), s->entries.end(), at,
                                [](double v, const SequenceEntry& e) { return v < e.at; });
    s->entries.insert(pos, SequenceEntry{at, child});
    s->owned.push_back(std::move(owned));
    // A child may overlap or fit inside what is there: in a 2 second sequence, one at 1.5 lasting
    // 1 extends it to 2.5, while one at 0.5 lasting 1 leaves it at 2.
    s->duration = std::max(s->duration, at + len);
    if (setsJoinPoint) s->joinAt = at;
    return *this;
}

Sequence Sequence::Append(TweenHandle t) const {
    const TweenCore* s = core();
    return s ? Place(s->duration, t.core(), true) : *this;
}

// After appending A (1 second) and B, the join point is 1, so a joined tween starts together with
// B.
Sequence Sequence::Join(TweenHandle t) const {
    const TweenCore* s = core();
    return s ? Place(s->joinAt, t.core(), true) : *this;
}

Sequence Sequence::Insert(float atTime, TweenHandle t) const { return Place(std::max(0.f, atTime), t.core(), true); }

Sequence Sequence::AppendInterval(float seconds) const {
    TweenCore* s = core();
    // No entry is needed: the next Append starts at the longer duration, and an interval at the
    // end becomes a pause before the next loop.
    if (s && !s->started) s->duration += std::max(0.f, seconds);
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> f) const {
    const TweenCore* s = core();
    return s ? InsertCallback(static_cast<float>(s->duration), std::move(f)) : *this;
}

Sequence Sequence::InsertCallback(float atTime, std::function<void()> f) const {
    TweenCore* s = core();
    if (!s || s->started) return *this;  // checked first: a stray callback would run on its own
    TweenCore* c = TweenAccess::NewCore(TweenKind::Callback);
    // With zero length the core is done the first time the timeline reaches it, so onComplete is
    // where the callback fires.
    c->onComplete = std::move(f);
    return Place(std::max(0.f, atTime), c, false);
}

// One pass of the timeline, without the sequence's own delay or loops.
float Sequence::Duration() const {
    const TweenCore* s = core();
    return s ? static_cast<float>(s->duration) : 0.f;
}

// ---------------------------------------------------------------- factories

TweenHandle Tween::Move(Transform* t, const Vec3& end, float duration) {
    if (!t) return {};
    return TweenAccess::Make(t,
                             std::make_unique<ValueDriver<Vec3, const Vec3&>>(
                                 [t] { return t->position(); }, [t](const Vec3& v) { t->SetPosition(v); }, end),
                             duration);
}

TweenHandle Tween::LocalMove(Transform* t, const Vec3& end, float duration) {
    if (!t) return {};
    return TweenAccess::Make(
        t,
        std::make_unique<ValueDriver<Vec3, const Vec3&>>([t] { return t->localPosition(); },
                                                         [t](const Vec3& v) { t->SetLocalPosition(v); }, end),
        duration);
}

TweenHandle Tween::Rotate(Transform* t, const Vec3& endEuler, float duration, RotateMode mode) {
    if (!t) return {};
    if (mode == RotateMode::Fast)
        return TweenAccess::Make(t, std::make_unique<RotateDriver>(t, false, math::FromEulerDegrees(endEuler)),
                                 duration);
    // Blends the angles one by one instead of taking the shortest way. Going from 0 to 360 on one
    // axis makes a full turn here, while RotateMode::Fast sees equal rotations and does not move.
    return TweenAccess::Make(
        t,
        std::make_unique<ValueDriver<Vec3, const Vec3&>>([t] { return t->eulerAngles(); },
                                                         [t](const Vec3& v) { t->SetEulerAngles(v); }, endEuler),
        duration);
}

TweenHandle Tween::LocalRotate(Transform* t, const Vec3& endEuler, float duration, RotateMode mode) {
    if (!t) return {};
    if (mode == RotateMode::Fast)
        return TweenAccess::Make(t, std::make_unique<RotateDriver>(t, true, math::FromEulerDegrees(endEuler)),
                                 duration);
    return TweenAccess::Make(
        t,
        std::make_unique<ValueDriver<Vec3, const Vec3&>>([t] { return t->localEulerAngles(); },
                                                         [t](const Vec3& v) { t->SetLocalEulerAngles(v); }, endEuler),
        duration);
}

TweenHandle Tween::Scale(Transform* t, const Vec3& end, float duration) {
    if (!t) return {};
    return TweenAccess::Make(t,
                             std::make_unique<ValueDriver<Vec3, const Vec3&>>(
                                 [t] { return t->localScale(); }, [t](const Vec3& v) { t->SetLocalScale(v); }, end),
                             duration);
}

TweenHandle Tween::Scale(Transform* t, float uniformEnd, float duration) {
    return Scale(t, Vec3(uniformEnd), duration);
}

TweenHandle Tween::PunchScale(Transform* t, const Vec3& punch, float duration, int vibrato, float elasticity) {
    if (!t) return {};
    // Linear replaces the default ease, so the swings are evenly spaced in time.
    return TweenAccess::Make(t, std::make_unique<PunchDriver>(t, punch, vibrato, elasticity), duration)
        .SetEase(Ease::Linear);
}

// With a null target, the caller must kill the tween before anything the two functions captured
// goes away.
TweenHandle Tween::To(Object* target, std::function<float()> get, std::function<void(float)> set, float end,
                      float duration) {
    if (!get || !set) return {};
    return TweenAccess::Make(target, std::make_unique<ValueDriver<float, float>>(std::move(get), std::move(set), end),
                             duration);
}

TweenHandle Tween::To(Object* target, std::function<Color()> get, std::function<void(const Color&)> set,
                      const Color& end, float duration) {
    if (!get || !set) return {};
    return TweenAccess::Make(
        target, std::make_unique<ValueDriver<Color, const Color&>>(std::move(get), std::move(set), end), duration);
}

TweenHandle Tween::To(Object* target, std::function<Vec3()> get, std::function<void(const Vec3&)> set, const Vec3& end,
                      float duration) {
    if (!get || !set) return {};
    return TweenAccess::Make(
        target, std::make_unique<ValueDriver<Vec3, const Vec3&>>(std::move(get), std::move(set), end), duration);
}

int Tween::Kill(Object* target, bool complete) {
    int n = 0;
    for (TweenCore* c : TweenAccess::Of(target)) {
        if (c->killed) continue;  // an earlier completion callback got there first
        TweenAccess::KillCore(*c, complete);
        // A completion postponed by a running step is counted as well.
        ++n;
    }
    return n;
}

int Tween::KillAll(bool complete) {
    auto* m = TweenAccess::TryMgr();
    if (!m) return 0;
    // Copied first, because completion callbacks may add tweens and reallocate the list; tweens
    // added that way are left running. Children are not counted apart from their sequence.
    std::vector<TweenCore*> live;
    for (auto& c : m->top)
        if (c && !c->killed && !c->complete) live.push_back(c.get());
    int n = 0;
    for (TweenCore* c : live) {
        if (c->killed || c->complete) continue;
        TweenAccess::KillCore(*c, complete);
        ++n;
    }
    return n;
}

// Also true while a tween waits out its delay, and for a finished child as long as its sequence
// runs.
bool Tween::IsTweening(Object* target) { return !TweenAccess::Of(target).empty(); }

// ---------------------------------------------------------------- manager

TweenManager::TweenManager() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the full Impl type to delete it.
TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Get() {
    Engine& e = Engine::Get();
    if (auto* m = e.GetSubsystem<TweenManager>()) return *m;
    return *e.AddSubsystem<TweenManager>();
}

TweenManager* TweenManager::TryGet() {
    Engine* e = Engine::TryGet();
    return e ? e->GetSubsystem<TweenManager>() : nullptr;
}

void TweenManager::FrameUpdate(float dt, float unscaledDt) {
    auto& m = *impl_;
    m.updating = true;
    // Tweens made by callbacks during this pass wait for the next frame.
    const size_t n = m.top.size();
    for (size_t i = 0; i < n; ++i) {
        // Looked up by index each time, since a callback may grow the list and move its storage;
        // the cores themselves stay put.
        TweenCore* c = m.top[i].get();
        if (!c || c->killed || c->complete) continue;
        // Comes before the step test, so tweens of destroyed objects are dropped even while time
        // stands still.
        if (TargetGone(*c)) {
            KillTree(*c);
            continue;
        }
        const double step = c->unscaled ? unscaledDt : dt;
        // At dt 0 scaled tweens hold still, and new ones do not start, while unscaled ones go on.
        if (step <= 0) continue;
        GotoLocal(*c, c->time + step, true);
    }
    m.updating = false;
    m.Sweep();
}

// Counts a sequence as one, however many children it has, and includes tweens still in their
// delay.
int TweenManager::ActiveCount() const {
    int n = 0;
    for (const auto& c : impl_->top)
        if (c && !c->killed && !c->complete) ++n;
    return n;
}

}  // namespace eng
