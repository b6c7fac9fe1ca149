#pragma once
// A collect quest that ends by switching on a machine. Its exit door opens only when the
// quest starts already cleared; in play the machine is what the quest turns on.
#include "engine/core/Object.h"
#include "engine/data/Json.h"
#include "game/core/CollectQuest.h"
#include "game/interaction/IInteractableObject.h"

class ActiveQuest : public CollectQuest {
public:
    eng::Ref<IInteractableObject> machine;  // number -1; may be empty

    static void Describe(eng::TypeBuilder<ActiveQuest>& t);

    void Init(int questIndex, bool isCleared) override;
    void OnComplete() override;
};
