#pragma once
// The chasing monster: while its agent is enabled it heads for the player every physics step,
// with no sight test and no giving up, and touching the player's body opens the revive panel.
// The body is moved by the agent (a kinematic body), and the player's capsule is kinematic too,
// so the physics solver never pairs them: the chaser looks for the touch itself each physics
// step, and asks for the panel once per new touch.
// A revive puts it back at lastQuestPos, still chasing. The chapter scripts decide when it is
// shown, where it starts (TransportTo) and which sounds go with it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"

namespace eng {
class Animator;
class Collider;
class NavMeshAgent;
class Transform;
}  // namespace eng

class Fuzzle : public eng::Behaviour {
public:
    eng::Ref<eng::Transform> player;   // the chase target
    eng::Ref<eng::Animator> animator;  // switched with this behaviour by the chapter scripts
    eng::Ref<eng::NavMeshAgent> agent;
    eng::Ref<eng::Transform> lastQuestPos;  // where a revive puts it back
    eng::Ref<eng::Collider> collider;       // the catching body; a trap makes it a trigger
    // A footstep every this many seconds while it walks (0: silent); a growl when it catches.
    float footstepInterval = 0.f;

    static void Describe(eng::TypeBuilder<Fuzzle>& t);

    // Places the chaser without the agent fighting the move, then lets the agent drive again.
    void TransportTo(const eng::Vec3& position, const eng::Quat& rotation);
    // Back to lastQuestPos (a revive).
    void Reset();

    void Start() override;  // the first enabled run: from now on every revive resets it
    void OnDestroy() override;
    void FixedUpdate() override;

private:
    bool TouchesPlayer() const;
    void Footsteps();
    bool subscribed_ = false;
    bool touching_ = false;
    float sinceStep_ = 0.f;
};
