/*
 * Breaks a wall into loose physics fragments when a mace in flight hits it. Decorative walls go
 * straight to OnCollected(), while quest walls go through the inherited OnInteract(). The
 * fragments' colliders are gathered and disabled once, then enabled again by index during the
 * collapse. Sounds and the return of the red hand run as routines, because both spread over
 * several frames.
 */
#include "game/interaction/SafeBarrier.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/interaction/HandShot.h"
#include "game/interaction/StretchHand.h"
#include "game/interaction/Tags.h"
#include "game/ui/SoundManager.h"

void SafeBarrier::Describe(eng::TypeBuilder<SafeBarrier>& t) {
    t.Inherit<CollectableObject>()
        .Field("isDecor", &SafeBarrier::isDecor)
        .Field("keepsMace", &SafeBarrier::keepsMace)
        .Field("wallCollider", &SafeBarrier::wallCollider)
        .Required()
        .Field("componentBodies", &SafeBarrier::componentBodies)
        .Field("particleSmoke", &SafeBarrier::particleSmoke);
}

void SafeBarrier::Awake() { TakeFragmentColliders(); }

// Also called on the way to breaking: a quest may restore the wall broken before it wakes.
void SafeBarrier::TakeFragmentColliders() {
    if (collidersTaken_) return;
    collidersTaken_ = true;
    // An entry is added even for a missing body or collider, so index i means the same fragment in
    // both lists. componentBodies must keep its size and order from here on.
    for (const auto& body : componentBodies) {
        eng::MeshCollider* c = body ? body->GetComponent<eng::MeshCollider>() : nullptr;
        if (c) c->SetEnabled(false);
        componentColliders.emplace_back(c);
    }
}

void SafeBarrier::OnTriggerEnter(eng::Collider& other) {
    if (!other.CompareTag(Tags::RedHand)) return;
    // The tag alone is not enough: the red hand's collider counts only while the launcher above it
    // is firing the mace.
    const HandShot* launcher = other.GetComponentInParent<HandShot>();
    if (!launcher || !launcher->IsMaceShooting()) return;
    if (isDecor)
        OnCollected(false);
    else
        OnInteract();
}

void SafeBarrier::OnCollected(bool isInit) {
    // Guards the whole collapse, so a second hit cannot kick the fragments or start the routines
    // again.
    if (broken_) return;
    broken_ = true;
    // Does nothing if Awake() has already run; otherwise componentColliders would still be empty
    // when the loop below indexes it.
    TakeFragmentColliders();
    if (!isInit) {
        StartRoutine(CrumbleIE());
        if (particleSmoke) particleSmoke->SetActive(true);
    }
    // Goes off before the fragments' colliders come on, so they do not collide with the intact
    // wall they sit in.
    if (wallCollider) wallCollider->SetEnabled(false);
    if (keepsMace) {
        StretchHand* hands = StretchHand::OfPlayer();
        if (!hands || !hands->redHand)
            eng::Log::Errorf("SafeBarrier '{}': no player's right launcher to give the red hand back to", name());
        else if (isInit)
            hands->redHand->ShowRedHand();
        else
            StartRoutine(SpendMaceIE(hands->redHand));
    }
    for (size_t i = 0; i < componentBodies.size(); ++i) {
        eng::Rigidbody* body = componentBodies[i].Get();
        if (!body) continue;
        if (componentColliders[i]) componentColliders[i]->SetEnabled(true);
        // Must come before AddForce(), since a kinematic body ignores forces.
        body->isKinematic = false;
        // Drawn in this order, one axis after the other, so a seeded run breaks the same way.
        const float x = static_cast<float>(eng::Random::Range(0, 10));
        const float y = static_cast<float>(eng::Random::Range(0, 10));
        const float z = static_cast<float>(eng::Random::Range(0, 10));
        // VelocityChange ignores mass, so draws of 3, 7 and 2 add a velocity of (3, 7, 2) to a
        // light or a heavy fragment alike.
        body->AddForce({x, y, z}, eng::ForceMode::VelocityChange);
    }
}

// The flying mace comes home first: a red hand swapped in mid-flight would hold on to the
// falling brick it was aimed at.
eng::Routine SafeBarrier::SpendMaceIE(eng::Ref<HandShot> right) {
    while (right && (right->IsShot() || !right->IsReadyToShot())) co_await eng::NextFrame{};
    // Tested again because the wait also ends when the launcher is destroyed.
    if (right) right->ShowRedHand();
}

// Plays the hit and the first rolling sound at once, then rolling again at about 0.2 s and 0.4 s.
// The lambda looks up SoundManager for each sound, as it may be gone after a wait.
eng::Routine SafeBarrier::CrumbleIE() {
    auto play = [](AudioKey key) {
        if (SoundManager::Instance) SoundManager::Instance->Play_SFXAudio(key);
    };
    play(AudioKey::Mace_Hit);
    play(AudioKey::Brick_Rolling);
    co_await eng::Seconds{0.2f};
    play(AudioKey::Brick_Rolling);
    co_await eng::Seconds{0.2f};
    play(AudioKey::Brick_Rolling);
}

ENG_REGISTER_COMPONENT(SafeBarrier)
