#pragma once
// Plays clips on its object through a small state machine:
//
//   { "type": "Animator", "defaultState": "Idle", "updateMode": 1,
//     "states": [ { "name": "Idle", "clip": "DoorIdle" }, { "name": "Open", "clip": "DoorOpen", "speed": 1.5 } ],
//     "transitions": [ { "from": "Idle", "to": "Open", "trigger": "open" },
//                      { "from": "*", "to": "Idle", "bool": "closed" },
//                      { "from": "Open", "to": "Idle", "atEnd": true } ] }
//
// A transition needs all the conditions it names: its trigger set, its bool at `boolValue`,
// and with `atEnd` the clip finished (a looping clip: a pass completed). "from" "*" (or empty)
// is any state. A trigger stays set until a transition takes it or ResetTrigger. Unscaled
// mode keeps playing while the game is paused with time scale 0. Activating the object (or
// enabling the animator) again restarts the default state.
//
// Clip events call, on this object, every behaviour whose type table lists the method
// (TypeBuilder::Method); each event fires once as the playhead passes it, once per loop pass.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/data/Json.h"

namespace eng {

enum class AnimatorUpdateMode { Scaled = 0, Unscaled = 1 };

struct AnimatorState {
    std::string name;
    std::string clip;  // assets/anim/<clip>.json
    float speed = 1;
    static void Describe(TypeBuilder<AnimatorState>& t);
};

struct AnimatorTransition {
    std::string from;  // "*" or "" for any state
    std::string to;
    std::string trigger;
    std::string boolName;
    bool boolValue = true;
    bool atEnd = false;
    static void Describe(TypeBuilder<AnimatorTransition>& t);
};

class Animator : public Behaviour {
public:
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  // the first state when empty
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Scaled;

    static void Describe(TypeBuilder<Animator>& t);

    // Parameters by name or by the id StringToHash gives for the name, which scripts compute once.
    static int StringToHash(const std::string& name);
    void SetTrigger(const std::string& name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int id) { triggers_.insert(id); }
    void ResetTrigger(const std::string& name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int id) { triggers_.erase(id); }
    void SetBool(const std::string& name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int id, bool value) { bools_[id] = value; }
    bool GetBool(const std::string& name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int id) const;
    // Starts a state from its beginning; false (with an error line) for an unknown name.
    bool Play(const std::string& state);
    const std::string& currentState() const { return current_; }
    bool IsInState(const std::string& state) const { return current_ == state; }
    float stateTime() const { return time_; }  // seconds into the current state's clip
    // A clip set by code rather than by name, e.g. one built in a test or tool.
    void SetClip(const std::string& state, AnimationClipPtr clip);

    // Each activation starts over in the default state; parameters already set are kept.
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Moves the playhead by `dt` seconds (before the state's speed): events, transitions, pose.
    void Advance(float dt);

private:
    const AnimatorState* FindState(const std::string& name) const;
    AnimationClipPtr ClipOf(const AnimatorState& s);
    void Enter(const AnimatorState& s);
    void EnterDefault();
    void Move(float dt);
    void FireEvents(float from, float to, bool includeFrom);
    void CallEvent(const AnimationClip& clip, const AnimEvent& e);
    bool TakeTransition();
    void ApplyPose();

    std::string current_;
    unsigned entries_ = 0;  // counts state entries, so a step notices one made by an event
    AnimationClipPtr clip_;
    float time_ = 0;
    bool includeStart_ = false;  // events at time_ itself are still due
    bool endReached_ = false;
    bool restart_ = false;  // disabled since the last state entry
    std::set<int> triggers_;
    std::map<int, bool> bools_;
    std::map<std::string, AnimationClipPtr> clips_;
    std::set<std::string> reported_;  // missing paths and methods, logged once each
};

}  // namespace eng
