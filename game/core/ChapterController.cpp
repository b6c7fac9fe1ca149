#include "game/core/ChapterController.h"

#include "engine/data/TypeRegistry.h"

void ChapterController::OnInitQuest(int) {}

void ChapterController::OnQuestInteract(int) {}

ENG_REGISTER_COMPONENT(ChapterController)
