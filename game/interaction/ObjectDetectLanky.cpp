/*
 * Stops a monster that enters the trigger once the tag, _state and quest checks pass. Its agent is
 * switched off, its collider turned into a trigger and its rigidbody handed to physics; only then
 * does a bound trap report through the inherited OnInteract().
 */
#include "game/interaction/ObjectDetectLanky.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/BaseQuest.h"
#include "game/core/GameManager.h"
#include "game/interaction/Fuzzle.h"
#include "game/interaction/Tags.h"

void ObjectDetectLanky::Describe(eng::TypeBuilder<ObjectDetectLanky>& t) { t.Inherit<CollectableObject>(); }

bool ObjectDetectLanky::ArmedNow() const {
    if (!_quest) return true;
    const GameManager* gm = GameManager::Instance.Get();
    // A bound trap with indexQuest 3 fires only while CurrentQuest() is 3; at 2 or 4, or with no
    // GameManager, it stays idle.
    return gm && gm->CurrentQuest() == _quest->indexQuest;
}

void ObjectDetectLanky::OnTriggerEnter(eng::Collider& other) {
    if (!other.CompareTag(Tags::Fuzzle) || _state || !ArmedNow()) return;
    eng::Log::Info("Fuzzle interact---------------");
    eng::GameObject& monster = other.gameObject();
    if (Fuzzle* fuzzle = monster.GetComponent<Fuzzle>()) {
        if (fuzzle->agent) fuzzle->agent->SetEnabled(false);
        if (fuzzle->collider) fuzzle->collider->isTrigger = true;
    }
    if (eng::Rigidbody* body = monster.GetComponent<eng::Rigidbody>()) {
        // Any frozen axis would still hold the body after it stops being kinematic.
        body->constraints = eng::kConstraintsNone;
        // The agent carried the body until now; from here it falls and tumbles.
        body->isKinematic = false;
        body->useGravity = true;
    }
    // An unbound trap only stops the monster: there is no quest to tell.
    if (_quest) OnInteract();
}

ENG_REGISTER_COMPONENT(ObjectDetectLanky)
