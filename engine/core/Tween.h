#pragma once
// Tweens: values that move from where they are to an end value over time, driven once a
// frame by the TweenManager (after routines, before LateUpdate).
//
//   eng::TweenHandle t = eng::Tween::Move(&transform(), {0, 2, 0}, 1.f)
//                            .SetEase(eng::Ease::OutCirc).SetDelay(0.5f)
//                            .SetLoops(3, eng::LoopType::Yoyo).OnComplete([] { ... });
//   t.Kill();  // harmless once the tween has ended
//
// A tween reads its start value when it starts (after its delay), so tweens chained in a
// sequence pick up where the previous one left off. A tween whose target is destroyed stops
// quietly, without callbacks. Handles only hold an id: copying, keeping or killing them
// after the tween is gone is safe.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ease.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace eng {

class Object;
class Transform;
struct TweenCore;

enum class LoopType {
    Restart,      // every loop starts again from the start value
    Yoyo,         // every other loop plays backwards
    Incremental,  // every loop goes on from where the last one ended by the same change
};

enum class RotateMode {
    Fast,           // shortest way to the end rotation
    FastBeyond360,  // interpolates the Euler angles as given: (0, 720, 0) turns twice
};

class TweenHandle {
public:
    TweenHandle() = default;

    // Setters do nothing on a tween that has ended. Delay and loops are fixed once the tween
    // has started or was put in a sequence (its place in the sequence depends on them).
    TweenHandle SetEase(Ease ease, float param = 0.f) const;
    TweenHandle SetDelay(float seconds) const;
    TweenHandle SetLoops(int count, LoopType type = LoopType::Restart) const;  // -1: forever
    TweenHandle SetUpdate(bool unscaledTime) const;         // true: runs on while the time scale is 0
    TweenHandle OnStart(std::function<void()> f) const;     // after the delay, on the first update
    TweenHandle OnUpdate(std::function<void()> f) const;    // after every update that moved it
    TweenHandle OnComplete(std::function<void()> f) const;  // after the last loop only

    // complete=true first jumps to the end value (the end of the current loop when looping
    // forever) and fires OnComplete. Does nothing on a tween that has ended.
    void Kill(bool complete = false) const;
    // Still playing or waiting (false once ended, killed or stopped by a destroyed target).
    bool IsActive() const;
    uint64_t id() const { return id_; }
    explicit operator bool() const { return IsActive(); }

protected:
    friend class Tween;
    friend class Sequence;
    friend struct TweenAccess;
    explicit TweenHandle(uint64_t id) : id_(id) {}
    TweenCore* core() const;
    uint64_t id_ = 0;
};

// A timeline of tweens, intervals and callbacks, itself played like one tween. Tweens put in
// a sequence are driven by it (their own update mode is ignored); build the sequence before
// it starts. The ease of a sequence is not used, and Incremental loops play like Restart.
class Sequence : public TweenHandle {
public:
    Sequence() = default;
    static Sequence Create();

    Sequence Append(TweenHandle t) const;                // after everything so far
    Sequence Join(TweenHandle t) const;                  // at the same time as the last tween added
    Sequence Insert(float atTime, TweenHandle t) const;  // at a fixed time
    Sequence AppendInterval(float seconds) const;
    Sequence AppendCallback(std::function<void()> f) const;
    Sequence InsertCallback(float atTime, std::function<void()> f) const;
    float Duration() const;  // length of one loop, without the delay

    Sequence SetDelay(float seconds) const {
        TweenHandle::SetDelay(seconds);
        return *this;
    }
    Sequence SetLoops(int count, LoopType type = LoopType::Restart) const {
        TweenHandle::SetLoops(count, type);
        return *this;
    }
    Sequence SetUpdate(bool unscaledTime) const {
        TweenHandle::SetUpdate(unscaledTime);
        return *this;
    }
    Sequence OnStart(std::function<void()> f) const {
        TweenHandle::OnStart(std::move(f));
        return *this;
    }
    Sequence OnUpdate(std::function<void()> f) const {
        TweenHandle::OnUpdate(std::move(f));
        return *this;
    }
    Sequence OnComplete(std::function<void()> f) const {
        TweenHandle::OnComplete(std::move(f));
        return *this;
    }

private:
    explicit Sequence(uint64_t id) : TweenHandle(id) {}
    Sequence Place(double at, TweenCore* child, bool setsJoinPoint) const;
};

// Factories and target-wide control. The target of a transform tween is the Transform.
class Tween {
public:
    Tween() = delete;

    static TweenHandle Move(Transform* t, const Vec3& end, float duration);
    static TweenHandle LocalMove(Transform* t, const Vec3& end, float duration);
    // End given as Euler degrees.
    static TweenHandle Rotate(Transform* t, const Vec3& endEuler, float duration, RotateMode mode = RotateMode::Fast);
    static TweenHandle LocalRotate(Transform* t, const Vec3& endEuler, float duration,
                                   RotateMode mode = RotateMode::Fast);
    static TweenHandle Scale(Transform* t, const Vec3& end, float duration);
    static TweenHandle Scale(Transform* t, float uniformEnd, float duration);
    // Bounces the scale towards start + punch and back, `vibrato` swings over the duration,
    // shrinking to nothing, so it ends exactly on the original scale. Elasticity 0..1 is how
    // far it swings back past the original (0: never). Plays Linear unless an ease is set.
    static TweenHandle PunchScale(Transform* t, const Vec3& punch, float duration, int vibrato = 10,
                                  float elasticity = 1.f);

    // Any value through a getter and a setter. `target` (may be null) is what Kill(target)
    // matches and what must stay alive: the tween stops quietly once it is destroyed.
    static TweenHandle To(Object* target, std::function<float()> get, std::function<void(float)> set, float end,
                          float duration);
    static TweenHandle To(Object* target, std::function<Color()> get, std::function<void(const Color&)> set,
                          const Color& end, float duration);
    static TweenHandle To(Object* target, std::function<Vec3()> get, std::function<void(const Vec3&)> set,
                          const Vec3& end, float duration);

    // Kills every tween of a target (a GameObject also matches the tweens of its components).
    // complete=true jumps them to their end values and fires their OnComplete. Returns how many.
    static int Kill(Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(Object* target);
};

// Owns and advances every tween. Added to the current Engine on first use.
class TweenManager final : public Subsystem {
public:
    TweenManager();
    ~TweenManager() override;
    static TweenManager& Get();
    static TweenManager* TryGet();  // null until a tween was made in this Engine

    void FrameUpdate(float dt, float unscaledDt) override;
    int ActiveCount() const;  // playing or waiting top-level tweens and sequences

private:
    friend struct TweenAccess;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
