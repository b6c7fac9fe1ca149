#pragma once
// An object that acts once, when the player's body or a hand touches it: it marks itself done,
// shows itself collected and reports its number to its quest. Objects of a later quest ignore
// the touch until the chapter reaches their quest.
#include "engine/core/Object.h"
#include "engine/data/Json.h"
#include "game/interaction/IInteractableObject.h"

namespace eng {
class Collider;
}

class CollectableObject : public IInteractableObject {
public:
    int indexInQuest = 0;  // the step number reported to the quest; set by the quest

    static void Describe(eng::TypeBuilder<CollectableObject>& t);

    void SetUp_DefaultState(int index, bool defaultState) override;
    void OnInteract() override;
    void OnTriggerEnter(eng::Collider& other) override;
    // Binds it to its quest; with defaultState true it is collected at once, silently.
    void SetUp_DefaultState(BaseQuest* baseQuest, int index, bool defaultState) override;

    bool GetState() const { return _state; }  // collected
    BaseQuest* GetQuest() const { return _quest.Get(); }

protected:
    // Shows the object collected; isInit: restored as already done when the chapter starts.
    // The base logs and hides the object.
    virtual void OnCollected(bool isInit);

    eng::Ref<BaseQuest> _quest;
    bool _state = false;
};
