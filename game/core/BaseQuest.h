#pragma once
// The quest contract. A quest owns a group of world objects; each reports its number with
// OnDoStep, and the quest decides when it is complete and moves the chapter on.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/data/Json.h"

class BaseQuest : public eng::Behaviour {
public:
    eng::Ref<eng::Transform> startPos;  // where the player starts or revives at this quest
    int indexQuest = 0;                 // position in the chapter's quest list; set by Init

    static void Describe(eng::TypeBuilder<BaseQuest>& t);

    // True when the quest was already complete as the chapter scene started.
    bool IsCleared() const { return isCleared_; }
    void SetIsCleared(bool value) { isCleared_ = value; }

    // Called once per chapter run by the game manager, in list order.
    virtual void Init(int questIndex, bool isCleared);
    // One of the quest's objects has been done; indexInQuest is its number in the quest.
    virtual void OnDoStep(int indexInQuest);
    // The goal is reached: finish the quest's world changes, then advance the chapter.
    virtual void OnComplete();

    // Steps done and steps in all, for the hint's "2/3"; a quest of one step (or none
    // counted) shows no count.
    virtual int StepsDone() const { return 0; }
    virtual int StepCount() const { return 0; }

    // The chapter has reached this quest (current or earlier): only then do its objects react.
    // False with no game manager in the scene.
    bool HasStarted() const;

protected:
    // Moves the chapter on to its next quest (the game manager saves and updates the hint).
    static void AdvanceChapter();

private:
    bool isCleared_ = false;
};
