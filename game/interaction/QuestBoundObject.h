#pragma once
// A world object one quest owns: the quest binds it under its step number, restores it done
// or not done when the chapter starts, and hears from it when the player does it. Subclasses
// decide what doing it means; this holds the binding, the gate and the report.
#include "engine/core/Object.h"
#include "game/interaction/IInteractableObject.h"

class QuestBoundObject : public IInteractableObject {
public:
    int indexInQuest = 0;  // the step number reported to the quest; set by the quest

    // Keeps the quest, then as below.
    void SetUp_DefaultState(BaseQuest* baseQuest, int index, bool defaultState) final;
    // Takes the number; defaultState true marks the object done before it is shown restored.
    void SetUp_DefaultState(int index, bool defaultState) final;

    bool GetState() const { return _state; }  // done
    BaseQuest* GetQuest() const { return _quest.Get(); }

protected:
    // Shows the start state after set-up; done: restored as already done (_state is set).
    virtual void OnRestored(bool done) = 0;

    // False, with an error, when the scene forgot to bind the object: nobody would hear it.
    bool IsBound() const;
    // True when the chapter has reached the object's quest (false when unbound, silently).
    bool QuestActive() const;
    // The usual gate for an interaction: bound, quest reached, not done yet.
    bool AcceptsInteraction() const { return IsBound() && QuestActive() && !_state; }
    // Tells the quest this object's step is done.
    void ReportStep();

    eng::Ref<BaseQuest> _quest;
    bool _state = false;
};
