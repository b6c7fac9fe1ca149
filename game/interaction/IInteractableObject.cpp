/*
 * The default set-up drops the quest and forwards the remaining two arguments.
 */
#include "game/interaction/IInteractableObject.h"

void IInteractableObject::SetUp_DefaultState(BaseQuest*, int index, bool defaultState) {
    SetUp_DefaultState(index, defaultState);
}
