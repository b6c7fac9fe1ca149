#pragma once
// One chapter's entry in the player record.
#include "engine/data/Json.h"

struct StageData {
    int stage = 0;           // the chapter index, equal to the entry's position
    bool isUnlock = false;   // the chapter may be entered
    bool isCleared = false;  // its last quest was completed once

    static void Describe(eng::TypeBuilder<StageData>& t) {
        t.Field("stage", &StageData::stage)
            .Field("isUnlock", &StageData::isUnlock)
            .Field("isCleared", &StageData::isCleared);
    }
};
