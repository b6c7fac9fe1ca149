#pragma once
// Base of the per-chapter scripts: the game manager tells it where the chapter starts and each
// time the chapter enters a quest (also again after a revive).
#include "engine/core/Component.h"

class ChapterController : public eng::Behaviour {
public:
    // Once, at scene start, with the quest the chapter starts at.
    virtual void OnInitQuest(int indexQuest);
    // Each time the chapter moves on to quest indexQuest, and for the current quest after a revive.
    virtual void OnQuestInteract(int indexQuest);
};
