#include "game/interaction/CollectableObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/core/BaseQuest.h"
#include "game/interaction/Tags.h"

void CollectableObject::Describe(eng::TypeBuilder<CollectableObject>&) {}

void CollectableObject::SetUp_DefaultState(BaseQuest* baseQuest, int index, bool defaultState) {
    _quest = baseQuest;
    SetUp_DefaultState(index, defaultState);
}

void CollectableObject::SetUp_DefaultState(int index, bool defaultState) {
    indexInQuest = index;
    // A false default changes nothing else: an object already collected stays collected.
    if (defaultState) {
        _state = true;
        OnCollected(true);
    }
}

void CollectableObject::OnInteract() {
    if (!_quest) {
        // Without a quest there is nobody to report to; the scene forgot to bind it.
        eng::Log::Errorf("{} '{}' is not bound to a quest", TypeName(), name());
        return;
    }
    if (!_quest->HasStarted() || _state) return;
    _state = true;
    OnCollected(false);
    _quest->OnDoStep(indexInQuest);
}

void CollectableObject::OnTriggerEnter(eng::Collider& other) {
    if (other.CompareTag(Tags::Player) || other.CompareTag(Tags::BlueHand) || other.CompareTag(Tags::RedHand))
        OnInteract();
}

void CollectableObject::OnCollected(bool) {
    eng::Log::Info("Collected item successfully");
    gameObject().SetActive(false);
}

ENG_REGISTER_COMPONENT(CollectableObject)
