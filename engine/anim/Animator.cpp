/*
 * Plays one state's clip at a time on an object and moves between states on triggers, bools and
 * the clip's end. Each Update runs Advance, which moves the time and fires the events passed,
 * takes at most one transition, then writes the pose to the object and its descendants. Enter
 * resets the playback fields for a new state and raises entries_. An event's method may call Play
 * in the middle of a step, so the code that fires events compares entries_ afterwards and abandons
 * its own step if it changed.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Graphic.h"

namespace eng {
namespace {

// Past this many loop passes in one step the rest are skipped, so a huge step cannot stall a frame.
constexpr int kMaxPassesPerStep = 64;

// Keys store x,y,z,w, while the constructor takes w first.
Quat ToQuat(const Vec4& v) { return Quat(v.w, v.x, v.y, v.z); }

}  // namespace

void AnimatorState::Describe(TypeBuilder<AnimatorState>& t) {
    t.Field("name", &AnimatorState::name).Field("clip", &AnimatorState::clip).Field("speed", &AnimatorState::speed);
}

// The strings are the names used in data; "bool" is a C++ keyword, so its member is called
// boolName.
void AnimatorTransition::Describe(TypeBuilder<AnimatorTransition>& t) {
    t.Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("trigger", &AnimatorTransition::trigger)
        .Field("bool", &AnimatorTransition::boolName)
        .Field("boolValue", &AnimatorTransition::boolValue)
        .Field("atEnd", &AnimatorTransition::atEnd);
}

void Animator::Describe(TypeBuilder<Animator>& t) {
    t.Field("states", &Animator::states)
        .Field("transitions", &Animator::transitions)
        .Field("defaultState", &Animator::defaultState)
        .Field("updateMode", &Animator::updateMode);
}

int Animator::StringToHash(const std::string& name) {
    uint32_t h = 2166136261u;  // FNV-1a
    // The unsigned char keeps bytes above 127 from being sign-extended, and the unsigned multiply
    // wraps by definition, so a name gives the same id on each platform.
    for (const unsigned char c : name) h = (h ^ c) * 16777619u;
    return static_cast<int>(h);
}

// A bool that was never set reads as false, so a transition that wants false passes without anyone
// setting it.
bool Animator::GetBool(int id) const {
    auto it = bools_.find(id);
    return it != bools_.end() && it->second;
}

// With duplicate names the first state in the list wins.
const AnimatorState* Animator::FindState(const std::string& name) const {
    for (const auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

// Overrides the clip the state names in its data. If that state is playing, the new clip takes
// over at the current time instead of starting again.
void Animator::SetClip(const std::string& state, AnimationClipPtr clip) {
    clips_[state] = std::move(clip);
    if (state == current_) clip_ = clips_[state];
}

// Remembers the result per state name, null included, so a state without a usable clip is not
// looked up again and a clip given to SetClip takes precedence.
AnimationClipPtr Animator::ClipOf(const AnimatorState& s) {
    if (auto it = clips_.find(s.name); it != clips_.end()) return it->second;
    AnimationClipPtr clip = s.clip.empty() ? nullptr : AnimationClip::Load(s.clip);
    clips_[s.name] = clip;
    return clip;
}

bool Animator::Play(const std::string& state) {
    const AnimatorState* s = FindState(state);
    if (!s) {
        Log::Errorf("Animator on '{}' has no state '{}'", name(), state);
        return false;
    }
    Enter(*s);
    // Shows the first pose at once instead of at the next Update. Events at time 0 are not fired
    // here; they wait for the next Move.
    ApplyPose();
    return true;
}

void Animator::Enter(const AnimatorState& s) {
    current_ = s.name;
    // Counts up even when the same state is entered again, which comparing state names would miss.
    ++entries_;
    clip_ = ClipOf(s);
    time_ = 0;
    // Lets the first step fire events at exactly 0, which otherwise count as already passed.
    includeStart_ = true;
    endReached_ = false;
}

void Animator::EnterDefault() {
    if (states.empty()) return;
    const std::string& first = defaultState.empty() ? states.front().name : defaultState;
    // A default name that matches no state logs an error in Play, then the first state is used
    // instead.
    if (!Play(first)) Play(states.front().name);
}

void Animator::OnEnable() {
    // A state played before the first activation is kept.
    if (restart_ || current_.empty()) EnterDefault();
    restart_ = false;
}

// The next enable starts from the default state again. Triggers and bools are left as they are.
void Animator::OnDisable() { restart_ = true; }

void Animator::Update() {
    Advance(updateMode == AnimatorUpdateMode::Unscaled ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void Animator::Advance(float dt) {
    const AnimatorState* s = FindState(current_);
    if (!s) return;
    // Clamped at 0, so a negative speed holds the clip still and does not play it backwards.
    Move(std::max(0.f, dt * s->speed));
    // One transition a frame: the state entered shows its first pose now and plays from the next.
    TakeTransition();
    ApplyPose();
}

void Animator::Move(float dt) {
    // Tells TakeTransition whether this step reached the end. Without a clip it stays false, so an
    // atEnd transition out of such a state does not happen.
    endReached_ = false;
    if (!clip_) return;
    const AnimationClip* clip = clip_.get();
    const float len = clip->length;
    // An event may enter a state (even this one again); what it started is left alone.
    const unsigned entry = entries_;
    if (!clip->loop) {
        const float to = std::min(time_ + dt, len);
        FireEvents(time_, to, includeStart_);
        // Returns before touching time_, since Enter has already set it for the new state.
        if (entries_ != entry) return;
        includeStart_ = false;
        time_ = to;
        // Stays true on later steps too, as the time rests at the length; a loop sets it only in a
        // step that wraps. At 1.15 of 1.2, a step of 0.1 stops at 1.2 and sets it.
        endReached_ = time_ >= len;
        return;
    }
    float remaining = dt;
    // Each pass plays to the clip's end or uses up the step. With length 1, time 0.9 and a step of
    // 0.25, the first pass fires events up to 1 and leaves 0.15; the second fires those from 0 to
    // 0.15 and stops there.
    for (int pass = 0;; ++pass) {
        if (time_ + remaining < len) {
            FireEvents(time_, time_ + remaining, includeStart_);
            if (entries_ != entry) return;
            includeStart_ = false;
            time_ += remaining;
            return;
        }
        FireEvents(time_, len, includeStart_);
        if (entries_ != entry) return;
        remaining -= len - time_;
        time_ = 0;
        includeStart_ = true;  // the next pass begins with the events at 0
        endReached_ = true;
        // The remainder is now shorter than the clip, so the next pass is the last and the phase
        // is still right; only the events of the skipped passes are lost.
        if (pass + 1 >= kMaxPassesPerStep) remaining = std::fmod(remaining, len);
        if (remaining <= 0) return;
    }
}

// Fires the events after `from` up to and including `to`, and those at `from` only when asked.
// Steps that share a boundary therefore fire an event on it once: 0 to 0.6 fires one at 0.6, and
// 0.6 to 0.7 does not.
void Animator::FireEvents(float from, float to, bool includeFrom) {
    // Held: a method may enter another state, which drops the clip this loop walks.
    const AnimationClipPtr clip = clip_;
    const unsigned entry = entries_;
    for (const AnimEvent& e : clip->events) {
        if (e.time > to) break;
        if (e.time < from || (e.time == from && !includeFrom)) continue;
        CallEvent(*clip, e);
        if (entries_ != entry) return;
    }
}

// Calls the method on every component that has it, not just the first. Disabled behaviours are
// skipped and do not count as called, so if they are the only ones with the method the error below
// appears, once per clip and method.
void Animator::CallEvent(const AnimationClip& clip, const AnimEvent& e) {
    bool called = false;
    // Copied first: a method may add or remove components.
    std::vector<Ref<Component>> targets;
    for (const auto& c : gameObject().components()) targets.emplace_back(c.get());
    for (const auto& ref : targets) {
        Component* c = ref.Get();
        if (!c || c->TypeName().empty()) continue;
        const TypeInfo* info = TypeRegistry::Find(c->TypeName());
        const MethodInfo* m = info && info->fields ? info->fields->FindMethod(e.method) : nullptr;
        if (!m) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->enabled()) continue;
        m->call(c, e.arg);
        called = true;
    }
    if (!called && reported_.insert("method:" + clip.name + ":" + e.method).second) {
        Log::Errorf("Animation clip '{}' event at {}s calls '{}', which no behaviour on '{}' has", clip.name, e.time,
                    e.method, name());
    }
}

// The first transition in list order whose conditions all hold is taken. A trigger is used up only
// then, so one that matches nothing yet stays set for later frames.
bool Animator::TakeTransition() {
    for (const AnimatorTransition& t : transitions) {
        const bool anyState = t.from.empty() || t.from == "*";
        if (!anyState && t.from != current_) continue;
        // From any state, only a trigger restarts the state already playing.
        if (anyState && t.to == current_ && t.trigger.empty()) continue;
        if (!t.trigger.empty() && !triggers_.count(StringToHash(t.trigger))) continue;
        if (!t.boolName.empty() && GetBool(t.boolName) != t.boolValue) continue;
        if (t.atEnd && !endReached_) continue;
        if (t.trigger.empty() && t.boolName.empty() && !t.atEnd) continue;  // no condition: never
        const AnimatorState* target = FindState(t.to);
        if (!target) {
            if (reported_.insert("state:" + t.to).second)
                Log::Errorf("Animator on '{}' has a transition to an unknown state '{}'", name(), t.to);
            // Goes on before the trigger is reset, so a later transition can still use it.
            continue;
        }
        if (!t.trigger.empty()) ResetTrigger(t.trigger);
        Enter(*target);
        return true;
    }
    return false;
}

// Paths are looked up again on each call, so children added or renamed while playing are picked
// up. A missing one is reported once and the other curves still apply.
void Animator::ApplyPose() {
    if (!clip_) return;
    for (const AnimCurve& curve : clip_->curves) {
        Transform* target = curve.path.empty() ? &transform() : transform().Find(curve.path);
        if (!target) {
            if (reported_.insert("path:" + clip_->name + ":" + curve.path).second)
                Log::Errorf("Animation clip '{}' animates '{}', which '{}' does not have", clip_->name, curve.path,
                            name());
            continue;
        }
        const Vec4 v = curve.Sample(time_);
        GameObject& go = target->gameObject();
        switch (curve.property) {
            case AnimProperty::Position:
                target->SetLocalPosition(Vec3(v));
                break;
            case AnimProperty::Rotation:
                target->SetLocalRotation(ToQuat(v));
                break;
            case AnimProperty::Scale:
                target->SetLocalScale(Vec3(v));
                break;
            case AnimProperty::Color:
                // An object may have a mesh renderer, a UI graphic or both, and each one present
                // takes the colour.
                if (auto* r = go.GetComponent<MeshRenderer>()) r->material()->SetColor(Color(v.x, v.y, v.z, v.w));
                if (auto* g = go.GetComponent<Graphic>()) g->color = Color(v.x, v.y, v.z, v.w);
                break;
            case AnimProperty::Emission:
                if (auto* r = go.GetComponent<MeshRenderer>()) {
                    r->material()->SetColor("_EmissionColor", Color(v.x, v.y, v.z, v.w));
                    r->material()->EnableKeyword("_EMISSION");
                }
                break;
            case AnimProperty::Alpha:
                // Changes only the alpha, so a colour curve on the same graphic should come
                // earlier in the clip: it writes all four parts.
                if (auto* g = go.GetComponent<Graphic>()) g->color.a = v.x;
                break;
        }
    }
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::Animator)
