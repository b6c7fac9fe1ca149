#pragma once
// A stretch with no steps and no completion of its own: while it is current the chapter waits
// for scene logic to move it on.
#include "game/core/BaseQuest.h"

class FightQuest : public BaseQuest {
public:
    static void Describe(eng::TypeBuilder<FightQuest>& t);
};
