#pragma once
// A production machine of a chapter. Its quest powers it (or a cleared quest restores it
// powered); a bucket dropped into a powered machine loads its raw material, and its press
// button asks it to make its product. The base machine makes nothing.
#include "engine/core/Object.h"
#include "engine/data/Json.h"
#include "game/interaction/IInteractableObject.h"

class Machine : public IInteractableObject {
public:
    bool isActive = false;     // powered
    bool hasMaterial = false;  // raw material loaded

    static void Describe(eng::TypeBuilder<Machine>& t);

    void SetUp_DefaultState(int index, bool defaultState) override;
    // Called by the quest that owns the machine when it completes: powers it once.
    void OnInteract() override;
    // What the press button asks for; nothing in the base machine.
    virtual void Product();

    void SetUp_DefaultState(BaseQuest* baseQuest, int index, bool defaultState) override;
    // A bucket arrived. An unpowered machine wastes the material.
    void FillMaterial();
    void ActiveMachine();
    // Powers the machine without its quest, for scene events.
    void UnlockMachine();

    bool GetState() const { return _state; }  // its quest has activated it

    BaseQuest* GetQuest() const { return _quest.Get(); }  // the quest that bound it

protected:
    bool _state = false;
    eng::Ref<BaseQuest> _quest;
    int _indexInQuest = -1;  // the quest binds it as -1; no step is reported with it
};
