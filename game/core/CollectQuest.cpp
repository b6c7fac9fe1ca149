#include "game/core/CollectQuest.h"

#include <algorithm>

#include "engine/data/TypeRegistry.h"
#include "game/core/GameManager.h"
#include "game/interaction/CollectableObject.h"
#include "game/minigames/Door.h"

void CollectQuest::Describe(eng::TypeBuilder<CollectQuest>& t) {
    t.Inherit<BaseQuest>()
        .Field("collectableObjects", &CollectQuest::collectableObjects)
        .Field("outDoor", &CollectQuest::outDoor);
}

void CollectQuest::Init(int questIndex, bool isCleared) {
    BaseQuest::Init(questIndex, isCleared);
    _completeObjects.clear();
    for (size_t i = 0; i < collectableObjects.size(); ++i)
        if (CollectableObject* c = collectableObjects[i].Get())
            c->SetUp_DefaultState(this, static_cast<int>(i), isCleared);
    if (outDoor) outDoor->SetUp_DefaultState(this, -1, isCleared);
}

void CollectQuest::OnDoStep(int indexInQuest) {
    // The exit door's -1 and repeated reports do not count.
    if (indexInQuest == -1) return;
    const auto at = std::lower_bound(_completeObjects.begin(), _completeObjects.end(), indexInQuest);
    if (at != _completeObjects.end() && *at == indexInQuest) return;
    _completeObjects.insert(at, indexInQuest);
    if (_completeObjects.size() == collectableObjects.size()) {
        OnComplete();
        return;
    }
    if (GameManager* gm = GameManager::Instance.Get(); gm && gm->CurrentQuest() == indexQuest) gm->RefreshHint();
}

void CollectQuest::OnComplete() {
    // A code lock on this exit waits for the collecting: the quest has no key to enter, and
    // interacting with a locked door would only report its -1 back here, so it never opened.
    if (outDoor) outDoor->UnlockPasword();
    AdvanceChapter();
}

ENG_REGISTER_COMPONENT(CollectQuest)
