#pragma once
// A production machine of a chapter. Its quest powers it (or a cleared quest restores it
// powered); a bucket dropped into a powered machine loads its raw material, and its press
// button asks it to make its product. The base machine makes nothing.
#include "engine/core/Object.h"
#include "engine/data/Json.h"
#include "game/interaction/QuestBoundObject.h"

class Machine : public QuestBoundObject {
public:
    bool isActive = false;     // powered
    bool hasMaterial = false;  // raw material loaded

    static void Describe(eng::TypeBuilder<Machine>& t);

    // Called by the quest that owns the machine when it completes: powers it once.
    void OnInteract() override;
    // What the press button asks for; nothing in the base machine.
    virtual void Product();
    // A bucket arrived. An unpowered machine wastes the material.
    void FillMaterial();
    void ActiveMachine();
    // Powers the machine without its quest, for scene events.
    void UnlockMachine();

protected:
    // Restored done: powered at once. The quest binds it as -1; it reports no step.
    void OnRestored(bool done) override;
};
