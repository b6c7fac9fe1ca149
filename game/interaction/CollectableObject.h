#pragma once
// An object that acts once, when the player's body or a hand touches it: it marks itself done,
// shows itself collected and reports its number to its quest. Objects of a later quest ignore
// the touch until the chapter reaches their quest.
#include "engine/core/Object.h"
#include "engine/data/Json.h"
#include "game/interaction/QuestBoundObject.h"

namespace eng {
class Collider;
}

class CollectableObject : public QuestBoundObject {
public:
    static void Describe(eng::TypeBuilder<CollectableObject>& t);

    void OnInteract() override;
    void OnTriggerEnter(eng::Collider& other) override;

protected:
    // Restored done: collected at once, silently.
    void OnRestored(bool done) override;
    // Shows the object collected; isInit: restored as already done when the chapter starts.
    // The base logs and hides the object.
    virtual void OnCollected(bool isInit);
};
