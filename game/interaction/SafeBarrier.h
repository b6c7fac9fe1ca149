#pragma once
// A wall only the flying mace can smash. Its fragments hang kinematic with their colliders off
// until it breaks; then the wall's own collider goes, and each fragment drops loose with a
// random kick, to crumbling sounds and a cloud of dust. A quest's barrier reports its step
// (quest gate and done state as for any collectable); a decorative one breaks whenever the
// mace hits it and reports nothing. Either kind breaks once: a broken wall ignores later hits.
// A wall that keeps the mace leaves it in the rubble and gives the right launcher its red hand
// back, whether it breaks in play or is restored broken, so play and a resume agree.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/data/Json.h"
#include "game/interaction/CollectableObject.h"

namespace eng {
class Collider;
class GameObject;
class MeshCollider;
class Rigidbody;
}  // namespace eng
class HandShot;

class SafeBarrier : public CollectableObject {
public:
    bool isDecor = false;
    bool keepsMace = false;                                 // breaking it spends the mace
    eng::Ref<eng::Collider> wallCollider;                   // the intact wall
    std::vector<eng::Ref<eng::Rigidbody>> componentBodies;  // the fragments, kinematic until it breaks
    eng::Ref<eng::GameObject> particleSmoke;                // hidden until it breaks

    static void Describe(eng::TypeBuilder<SafeBarrier>& t);

    void Awake() override;
    void OnTriggerEnter(eng::Collider& other) override;

    bool IsBroken() const { return broken_; }

protected:
    // isInit: restored as already broken, so it collapses without sound or dust.
    void OnCollected(bool isInit) override;

private:
    void TakeFragmentColliders();
    eng::Routine CrumbleIE();
    eng::Routine SpendMaceIE(eng::Ref<HandShot> right);

    // One per fragment, in the order of componentBodies (empty where a fragment has none).
    std::vector<eng::Ref<eng::MeshCollider>> componentColliders;
    bool collidersTaken_ = false;
    bool broken_ = false;
};
