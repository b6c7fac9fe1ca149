/*
 * Each physics step sends the agent to the player's current position, tests the catching body
 * against the player and times the footsteps. A new touch growls and asks for the revive panel;
 * the revive comes back through RevivePanel::OnRevive, and Reset moves the chaser. Both ways of
 * placing it follow one order: the agent's position updates off, transform set, agent warped,
 * updates on.
 */
#include "game/interaction/Fuzzle.h"

#include <algorithm>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/TypeRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/core/IngamePanelManager.h"
#include "game/core/RevivePanel.h"
#include "game/interaction/Tags.h"
#include "game/ui/SoundManager.h"

void Fuzzle::Describe(eng::TypeBuilder<Fuzzle>& t) {
    t.Field("player", &Fuzzle::player)
        .Required()
        .Field("animator", &Fuzzle::animator)
        .Field("agent", &Fuzzle::agent)
        .Required()
        .Field("lastQuestPos", &Fuzzle::lastQuestPos)
        .Required()
        .Field("collider", &Fuzzle::collider)
        .Required()
        .Field("footstepInterval", &Fuzzle::footstepInterval);
}

void Fuzzle::Start() {
    RevivePanel::OnRevive.Add([this] { Reset(); }, this);
    subscribed_ = true;
}

void Fuzzle::OnDestroy() {
    // An object destroyed before its Start has no handler to remove.
    if (subscribed_) RevivePanel::OnRevive.RemoveOwner(this);
}

void Fuzzle::FixedUpdate() {
    // A disabled agent (trapped, or switched off by a script) is given no new orders.
    if (agent && agent->isActiveAndEnabled() && player) agent->SetDestination(player->position());
    const bool touching = TouchesPlayer();
    // Asked again on a new touch while the panel is open: the panel decides what that means.
    if (touching && !touching_) {
        if (SoundManager* sound = SoundManager::Instance.Get())
            sound->Play_SFXAudioAt(AudioKey::Fuzzle_Growl, transform());
        if (IngamePanelManager* panels = IngamePanelManager::Instance()) panels->ActiveRevivePanel(true);
    }
    // Keeping the last result makes a lasting contact ask once: for steps of no, yes, yes, no,
    // yes, the panel is asked for at the second and the fifth.
    touching_ = touching;
    Footsteps();
}

void Fuzzle::Footsteps() {
    constexpr float kWalking = 0.5f;  // metres per second
    const bool walking = agent && agent->isActiveAndEnabled() && glm::length(agent->velocity()) > kWalking;
    if (footstepInterval <= 0.f || !walking) {
        sinceStep_ = footstepInterval;  // the first step sounds as it sets off
        return;
    }
    // With an interval of 0.5 s and steps of 0.02 s, a sound comes about every 25 steps.
    sinceStep_ += eng::Time::fixedDeltaTime();
    if (sinceStep_ < footstepInterval) return;
    sinceStep_ = 0.f;
    if (SoundManager* sound = SoundManager::Instance.Get())
        sound->Play_SFXAudioAt(AudioKey::Fuzzle_Foostep, transform());
}

bool Fuzzle::TouchesPlayer() const {
    // Trapped, the body is a trigger: it passes through the player without harm.
    if (!collider || !collider->isActiveAndEnabled() || collider->isTrigger) return false;
    constexpr float kSkin = 0.05f;  // bodies resting against each other touch
    std::vector<eng::Collider*> hits;
    const eng::Transform& t = collider->transform();
    // The collider's centre is given in its own local space, while the overlap queries work in
    // world space.
    const eng::Vec3 centre = t.TransformPoint(collider->center);
    if (const auto* capsule = dynamic_cast<const eng::CapsuleCollider*>(collider.Get())) {
        eng::Vec3 axis{0, 0, 0};
        // The direction is an index for x, y or z; the clamp keeps it within the vector.
        axis[std::clamp(capsule->direction, 0, 2)] = 1;
        // The height includes the round ends, so the core line reaches height / 2 - radius each
        // way: height 2 and radius 0.5 give 0.5. A capsule shorter than its two ends gives 0, a
        // plain sphere.
        const eng::Vec3 half = t.rotation() * axis * std::max(0.f, capsule->height * 0.5f - capsule->radius);
        hits = eng::Physics::OverlapCapsule(centre - half, centre + half, capsule->radius + kSkin);
    } else {
        eng::Vec3 lo, hi;
        collider->GetWorldBounds(lo, hi);
        const eng::Vec3 size = hi - lo;
        // Other shapes are tested as a sphere at the middle of their world box, sized by its
        // shortest side: a 2 x 1 x 3 box gives radius 0.5 plus the skin.
        hits = eng::Physics::OverlapSphere((lo + hi) * 0.5f, std::min(size.x, std::min(size.y, size.z)) * 0.5f + kSkin);
    }
    // The query is given no filter, so the hits may hold other bodies too; the tag decides.
    for (const eng::Collider* c : hits)
        if (c && c->CompareTag(Tags::Player)) return true;
    return false;
}

void Fuzzle::TransportTo(const eng::Vec3& position, const eng::Quat& rotation) {
    if (!agent) return;
    // While this is on, the agent writes its own position to the transform and would undo the
    // move. Warp brings the agent to the new place before it is switched on again.
    agent->updatePosition = false;
    transform().SetPositionAndRotation(position, rotation);
    agent->Warp(position);
    agent->updatePosition = true;
}

void Fuzzle::Reset() {
    // Without a place to return to, or without an agent, the chaser stays where it stands.
    if (!lastQuestPos || !agent) return;
    agent->updatePosition = false;
    transform().SetRotation(lastQuestPos->rotation());
    transform().SetPosition(lastQuestPos->position());
    agent->Warp(lastQuestPos->position());
    agent->updatePosition = true;
}

ENG_REGISTER_COMPONENT(Fuzzle)
