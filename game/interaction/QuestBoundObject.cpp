/*
 * Ties an object to its quest and step number, restores its done state and carries its report
 * back. The quest is stored before the shared set-up runs, so a subclass's OnRestored() can
 * already use it.
 */
#include "game/interaction/QuestBoundObject.h"

#include "engine/core/Log.h"
#include "game/core/BaseQuest.h"

void QuestBoundObject::SetUp_DefaultState(BaseQuest* baseQuest, int index, bool defaultState) {
    _quest = baseQuest;
    SetUp_DefaultState(index, defaultState);
}

// Called directly, this overload leaves _quest as it was.
void QuestBoundObject::SetUp_DefaultState(int index, bool defaultState) {
    indexInQuest = index;
    // A false default leaves _state alone: an object already done stays done.
    if (defaultState) _state = true;
    OnRestored(defaultState);
}

bool QuestBoundObject::IsBound() const {
    if (_quest) return true;
    eng::Log::Errorf("{} '{}' is not bound to a quest", TypeName(), name());
    return false;
}

bool QuestBoundObject::QuestActive() const { return _quest && _quest->HasStarted(); }

void QuestBoundObject::ReportStep() {
    if (_quest) _quest->OnDoStep(indexInQuest);
}
