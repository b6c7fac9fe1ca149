#pragma once
// What the player or a hand can act on, bound to one quest of the chapter.
//
// The three-argument set-up is how a quest binds its objects. It is virtual so that quests can
// bind objects they only know through this interface (an active quest's machine). A class that
// overrides one SetUp_DefaultState overrides both (or adds a using-declaration), since C++
// hides the other overload otherwise.
#include "engine/core/Component.h"

class BaseQuest;

class IInteractableObject : public eng::Behaviour {
public:
    // The start state for a chapter run; defaultState true: the object's quest step is done.
    virtual void SetUp_DefaultState(int index, bool defaultState) = 0;
    // The player or a hand acted on the object.
    virtual void OnInteract() = 0;
    // Binds the object to its quest under its number in that quest, then as above. Objects no
    // quest owns (the code key) keep this default, which leaves the quest out.
    virtual void SetUp_DefaultState(BaseQuest* baseQuest, int index, bool defaultState);
};
