#pragma once
// A collect quest that ends by switching on a machine. Its exit door opens only when the
// quest starts already cleared; in play the machine is what the quest turns on. A production
// line of several machines lists the others in `machines`: one switch powers the whole line.
#include <vector>

#include "engine/core/Object.h"
#include "engine/data/Json.h"
#include "game/core/CollectQuest.h"
#include "game/interaction/IInteractableObject.h"

class ActiveQuest : public CollectQuest {
public:
    eng::Ref<IInteractableObject> machine;                // number -1; may be empty
    std::vector<eng::Ref<IInteractableObject>> machines;  // the rest of the line, each -1 too

    static void Describe(eng::TypeBuilder<ActiveQuest>& t);

    void Init(int questIndex, bool isCleared) override;
    void OnComplete() override;

private:
    template <typename F>
    void ForEachMachine(F&& f);
};
